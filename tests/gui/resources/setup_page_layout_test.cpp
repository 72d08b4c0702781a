// The setup wizard's pages laid out where the wizard shows them: each page is added to the notebook of the
// wizard frame (with the tab image the wizard gives every tab) and the frame is shown at its own size.
// In every state the page code puts it in, a page must need no more room than the notebook gives it, and
// no text or control may be cut: each lies inside the page and is at least as large as its text needs.
// With SETROVA_SCREENSHOT_DIR set, each state's picture of the frame is saved there.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/imaglist.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "resources/embedded_resources.h"
#include "tests/gui/resources/resource_test_support.h"
#include "tests/gui/support/gui_pump.h"
#include "tests/gui/support/window_picture.h"

namespace {

// A page in one of the states its code puts it in: controls hidden and shown after loading.
struct PageStateCase {
    const char* panel;
    const char* picture; // file name of the screenshot, without ".png"
    std::vector<const char*> hide;
    std::vector<const char*> show;
};

const PageStateCase kPageStates[] = {
    {"pnlSystem", "setup_pnlSystem", {}, {}},
    {"pnlSystem", "setup_pnlSystem_smart", {"m_pnlDateTime"}, {}},
    {"pnlNetwork_LAN", "setup_pnlNetwork_LAN", {}, {}},
    {"pnlNetwork_PPPoE", "setup_pnlNetwork_PPPoE", {}, {}},
    {"pnlNetwork_UPnP", "setup_pnlNetwork_UPnP", {"m_staticNotSupportIGDInfo"}, {}},
    {"pnlNetwork_UPnP", "setup_pnlNetwork_UPnP_noigd", {"m_staticSupportIGDInfo"}, {}},
    {"pnlNetwork_DDNS", "setup_pnlNetwork_DDNS", {"m_pnlAdvSetting"}, {"m_staticTextDDNSHint1"}},
    {"pnlNetwork_DDNS", "setup_pnlNetwork_DDNS_advanced", {}, {}},
    {"pnlNetwork_Wireless", "setup_pnlNetwork_Wireless", {}, {}},
    {"pnlNetwork_WirelessUnplug", "setup_pnlNetwork_WirelessUnplug", {}, {}},
    {"pnlNetwork_WirelessUnplug",
     "setup_pnlNetwork_WirelessUnplug_failed",
     {"m_staticTextWirelessConnectSuccess"},
     {"m_staticTextWirelessConnectFailed"}},
    {"pnlNetwork_WirelessUnplug",
     "setup_pnlNetwork_WirelessUnplug_noap",
     {"m_staticTextWirelessConnectSuccess"},
     {"m_staticTextWirelessNoSelected"}},
    {"pnlNetwork_WirelessClassic", "setup_pnlNetwork_WirelessClassic", {"m_pnlWPA"}, {}},
    {"pnlNetwork_WirelessClassic", "setup_pnlNetwork_WirelessClassic_wpa", {"m_pnlWEP"}, {}},
    {"pnlApply", "setup_pnlApply", {}, {}},
};

void PrintTo(const PageStateCase& c, std::ostream* out) {
    *out << c.picture;
}

// The wizard frame with one page, shown; destroyed with the test.
class SetupFrameWithPage {
  public:
    explicit SetupFrameWithPage(const PageStateCase& state) {
        m_frame = wxXmlResource::Get()->LoadDialog(nullptr, "dlgSetup");
        if (!m_frame)
            return;
        auto* notebook = XRCCTRL(*m_frame, "m_nbSetup", wxNotebook);
        if (!notebook)
            return;
        // The wizard's tab image: 32 pixels high, it makes the tabs taller than text alone.
        auto* images = new wxImageList(32, 32);
        images->Add(EmbeddedResources_Bitmap("setup2_32"), *wxWHITE);
        notebook->AssignImageList(images);
        m_page = wxXmlResource::Get()->LoadPanel(notebook, state.panel);
        if (!m_page)
            return;
        for (const char* name : state.hide)
            m_page->FindWindow(name)->Hide();
        for (const char* name : state.show)
            m_page->FindWindow(name)->Show();
        notebook->AddPage(m_page, "Step1>> Page", true, 0);
        m_frame->Show();
        m_frame->Layout();
        PumpEventsFor(300);
    }
    ~SetupFrameWithPage() {
        if (m_frame)
            m_frame->Destroy();
    }
    SetupFrameWithPage(const SetupFrameWithPage&) = delete;
    SetupFrameWithPage& operator=(const SetupFrameWithPage&) = delete;

    wxDialog* Frame() const { return m_frame; }
    wxWindow* Page() const { return m_page; }

  private:
    wxDialog* m_frame = nullptr;
    wxWindow* m_page = nullptr;
};

// Every control of `window`'s subtree that the user sees.
void CollectVisible(wxWindow* window, std::vector<wxWindow*>& found) {
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsShown())
            continue;
        found.push_back(child);
        CollectVisible(child, found);
    }
}

// Controls whose text is cut when they get less room than they ask for.
bool ShowsItsOwnText(wxWindow* control) {
    return control->IsKindOf(wxCLASSINFO(wxStaticText)) || control->IsKindOf(wxCLASSINFO(wxButton)) ||
           control->IsKindOf(wxCLASSINFO(wxCheckBox)) || control->IsKindOf(wxCLASSINFO(wxRadioButton));
}

std::string Describe(wxWindow* control) {
    const wxString name = control->GetName();
    return wxString(control->GetClassInfo()->GetClassName()).ToStdString() + " " + name.ToStdString() + " \"" +
           control->GetLabel().Left(40).ToStdString() + "\"";
}

class SetupPageLayoutTest : public EmbeddedResourcesTest, public testing::WithParamInterface<PageStateCase> {};

TEST_P(SetupPageLayoutTest, FitsTheWizardFrameWithNothingCut) {
    const PageStateCase& state = GetParam();
    SetupFrameWithPage shown(state);
    ASSERT_NE(shown.Frame(), nullptr);
    ASSERT_NE(shown.Page(), nullptr);
    wxWindow* page = shown.Page();
    const wxSize room = page->GetClientSize();
    const wxSize needed = page->GetSizer()->GetMinSize();
    EXPECT_LE(needed.x, room.x) << "the page needs " << needed.x << " pixels of width, the notebook gives "
                                << room.x;
    EXPECT_LE(needed.y, room.y) << "the page needs " << needed.y << " pixels of height, the notebook gives "
                                << room.y;

    std::vector<wxWindow*> controls;
    CollectVisible(page, controls);
    const wxRect pageArea(wxPoint(0, 0), room);
    for (wxWindow* control : controls) {
        const wxRect onPage(page->ScreenToClient(control->GetScreenPosition()), control->GetSize());
        EXPECT_TRUE(pageArea.Contains(onPage))
            << Describe(control) << " at " << onPage.x << "," << onPage.y << " size " << onPage.width << "x"
            << onPage.height << " leaves the page of " << room.x << "x" << room.y;
        if (ShowsItsOwnText(control)) {
            const wxSize best = control->GetBestSize();
            EXPECT_GE(onPage.width, best.x) << Describe(control) << " is narrower than its text";
            EXPECT_GE(onPage.height, best.y) << Describe(control) << " is lower than its text";
        }
    }

    if (const char* directory = std::getenv("SETROVA_SCREENSHOT_DIR")) {
        const std::string path = std::string(directory) + "/" + state.picture + ".png";
        EXPECT_TRUE(SaveWindowPicture(*shown.Frame(), path)) << "cannot save " << path;
    }
}

INSTANTIATE_TEST_SUITE_P(SetupDocument, SetupPageLayoutTest, testing::ValuesIn(kPageStates),
                         [](const testing::TestParamInfo<PageStateCase>& info) { return info.param.picture; });

// The key dialogs are fitted to their content; their texts must not be cut either.
class SetupKeyDialogLayoutTest : public EmbeddedResourcesTest, public testing::WithParamInterface<const char*> {};

TEST_P(SetupKeyDialogLayoutTest, ShowsEveryControlWhole) {
    LoadedObject loaded(GetParam(), false);
    ASSERT_NE(loaded.Get(), nullptr);
    wxWindow* dialog = loaded.Get();
    dialog->Show();
    PumpEventsFor(200);
    const wxSize room = dialog->GetClientSize();
    const wxSize needed = dialog->GetSizer()->GetMinSize();
    EXPECT_LE(needed.x, room.x);
    EXPECT_LE(needed.y, room.y);
    std::vector<wxWindow*> controls;
    CollectVisible(dialog, controls);
    for (wxWindow* control : controls) {
        if (ShowsItsOwnText(control)) {
            EXPECT_GE(control->GetSize().x, control->GetBestSize().x) << Describe(control);
        }
    }
    if (const char* directory = std::getenv("SETROVA_SCREENSHOT_DIR")) {
        const std::string path = std::string(directory) + "/setup_" + GetParam() + ".png";
        EXPECT_TRUE(SaveWindowPicture(*dialog, path)) << "cannot save " << path;
    }
}

INSTANTIATE_TEST_SUITE_P(SetupDocument, SetupKeyDialogLayoutTest,
                         testing::Values("dlgNetwork_WEP2", "dlgNetwork_WPA"),
                         [](const testing::TestParamInfo<const char*>& info) { return info.param; });

} // namespace
