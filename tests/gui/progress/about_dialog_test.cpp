// The About box: its texts and fonts, the OK button that ends it, and the link that opens the maker's web
// site with the user's browser (a stand-in xdg-open in a private PATH writes down what it was given).
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/about_dialog.h"
#include "brand/brand.h"
#include "resources/embedded_resources.h"
#include "tests/gui/support/gui_pump.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a new dialog, built once the embedded resources have registered, and TearDown
// ends it with Destroy.
class AboutBox : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(EmbeddedResources_Register());
        about_ = new CDlg_CustomAbout(nullptr, wxID_ANY, "About Setrova");
    }
    void TearDown() override { about_->Destroy(); }

    // Looks only at the dialog's direct children, in their order, so a control inside a nested
    // panel would not be found.
    template <typename Control> std::vector<Control*> Controls() const {
        std::vector<Control*> found;
        for (wxWindow* child : about_->GetChildren()) {
            if (auto* control = dynamic_cast<Control*>(child))
                found.push_back(control);
        }
        return found;
    }

    // Gives the first static text whose label matches exactly, or nullptr. Blanks count, so
    // "Setrova" would not find the "Setrova " label used below.
    wxStaticText* TextLabelled(const wxString& label) const {
        for (wxStaticText* text : Controls<wxStaticText>()) {
            if (text->GetLabel() == label)
                return text;
        }
        return nullptr;
    }

    CDlg_CustomAbout* about_ = nullptr;
};

TEST_F(AboutBox, ShowsNameVersionRightsAndLinkInTheirFonts) {
    EXPECT_EQ("About Setrova", about_->GetTitle());
    const long frame = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
    // Masking checks only that all three frame bits are set; the style may carry other bits as
    // well.
    EXPECT_EQ(frame, about_->GetWindowStyleFlag() & frame);

    struct Case {
        wxString label;
        int points;
        wxFontWeight weight;
    };
    // The version label is built from the expected major and minor numbers, so 2 and 7 give "2.7".
    const Case cases[] = {
        {"Setrova ", 11, wxFONTWEIGHT_BOLD},
        {wxString::Format("%d.%d", SETROVA_EXPECTED_VERSION_MAJOR, SETROVA_EXPECTED_VERSION_MINOR), 11,
         wxFONTWEIGHT_BOLD},
        {wxString::FromUTF8(brand::kRightsText), 9, wxFONTWEIGHT_NORMAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        wxStaticText* text = TextLabelled(c.label);
        ASSERT_NE(nullptr, text);
        EXPECT_EQ(c.points, text->GetFont().GetPointSize());
        EXPECT_EQ(c.weight, text->GetFont().GetWeight());
        EXPECT_EQ(wxFONTSTYLE_NORMAL, text->GetFont().GetStyle());
    }

    const std::vector<wxHyperlinkCtrl*> links = Controls<wxHyperlinkCtrl>();
    // Exactly one hyperlink is expected, with the web address as both its URL and its label.
    ASSERT_EQ(1u, links.size());
    EXPECT_EQ(brand::kWebAddress, links[0]->GetURL());
    EXPECT_EQ(brand::kWebAddress, links[0]->GetLabel());
    EXPECT_EQ(9, links[0]->GetFont().GetPointSize());
    EXPECT_TRUE(links[0]->GetFont().GetUnderlined());

    const std::vector<wxStaticBitmap*> pictures = Controls<wxStaticBitmap>();
    ASSERT_EQ(1u, pictures.size());
    EXPECT_TRUE(pictures[0]->GetBitmap().IsOk()) << "the program's icon";
}

TEST_F(AboutBox, OkButtonEndsTheBoxWithOk) {
    wxWindow* ok = wxWindow::FindWindowByName("m_btnOK", about_);
    ASSERT_NE(nullptr, ok);
    EXPECT_EQ("OK", ok->GetLabel());
    // CallAfter queues the press so that it runs inside ShowModal's event loop. ShowModal blocks,
    // and a press sent before it would have no modal loop to end.
    about_->CallAfter([ok] {
        wxCommandEvent press(wxEVT_BUTTON, ok->GetId());
        press.SetEventObject(ok);
        ok->GetEventHandler()->ProcessEvent(press);
    });
    // Should the press go astray, the box still ends instead of hanging the test.
    wxTimer guard;
    // If the press goes astray, the timer ends the box with wxID_ABORT, so the EXPECT_EQ below
    // fails instead of waiting forever.
    guard.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { about_->EndModal(wxID_ABORT); });
    guard.StartOnce(10000);
    EXPECT_EQ(wxID_OK, about_->ShowModal());
}

TEST_F(AboutBox, TheLinkOpensTheWebAddressWithTheUsersBrowser) {
    const ScopedTempDir folder("setrova-about");
    const fs::path dir = folder.path();
    const fs::path arguments = dir / "arguments";
    {
        // The script writes each argument with a NUL after it into a .part file and then renames
        // that file. The arguments file only appears once it is complete, so the poll below never
        // reads half of it.
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" << arguments.string() << ".part'\n"
               << "/bin/mv '" << arguments.string() << ".part' '" << arguments.string() << "'\n";
    }
    // owner_all includes the execute bit, so the script can be run as xdg-open.
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    bool started = false;
    {
        // While `path` lives, PATH holds only the temporary folder, so xdg-open resolves to the
        // script. The wait for its output happens inside the same scope.
        const ScopedEnv path("PATH", dir.string());
        wxHyperlinkCtrl* link = Controls<wxHyperlinkCtrl>().at(0);
        wxHyperlinkEvent click(link, link->GetId(), link->GetURL());
        link->GetEventHandler()->ProcessEvent(click);
        started = PumpEventsUntil([&] { return fs::exists(arguments); }, 10000);
    }

    ASSERT_TRUE(started) << "no browser was started";
    std::ifstream in(arguments, std::ios::binary);
    const std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // One recorded argument, the web address followed by its NUL, shows that the browser was given
    // that address and nothing else.
    EXPECT_EQ(std::string(brand::kWebAddress) + '\0', recorded);
    fs::remove_all(dir);
}

} // namespace
