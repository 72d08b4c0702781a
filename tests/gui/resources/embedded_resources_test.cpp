// The embedded resources as the program uses them: every dialog and panel loads from memory with no file on
// disk, the controls the code looks up exist with their kind, label and visibility, the memory file system
// works with or without a handler installed beforehand, and every bitmap loads.
#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/xrc/xmlres.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "resources/embedded_resources.h"
#include "tests/gui/resources/resource_test_support.h"

namespace {

// Memory file names of the two resource documents. MemoryFileOpens looks them up under
// "memory:XRC_resource/", so they must match the names the registration adds byte for byte.
const char kMainDocument[] = "KX2Res.h$._kx2.xrc";
const char kSetupDocument[] = "KX2Res.h$._kx2_setup.xrc";

// --- Every top-level object loads from memory ---------------------------------------------------------

struct TopObjectCase {
    // The resource name passed to the loader. It is also the test's name suffix, so each name may
    // appear only once in the table.
    const char* name;
    // Chooses how LoadedObject loads the object: a panel goes into a host frame, and anything else
    // loads as a top-level dialog.
    bool isPanel;
    // Null for panels, which makes the test skip the cast to wxDialog and the title check.
    const char* title; // of a dialog
};

// One case per top-level object. A panel passes only by loading, while a dialog must also cast to
// wxDialog and carry exactly this title.
const TopObjectCase kTopObjects[] = {
    {"dlgMain", false, "Setrova"},
    {"dlgPasswordAndPort", false, "Connecting to the device"},
    {"dlgAuthenticationError", false, "Authentication error"},
    {"dlgAccessInfo", false, "Setrova - Access Information"},
    {"dlgUpgrade", false, "Setrova - Firmware Upgrade"},
    {"pnlFirmwareInfo", true, nullptr},
    {"dlgSetup", false, "Setrova - Setup Your Device"},
    {"pnlSystem", true, nullptr},
    {"pnlNetwork_LAN", true, nullptr},
    {"pnlNetwork_PPPoE", true, nullptr},
    {"pnlNetwork_UPnP", true, nullptr},
    {"pnlNetwork_DDNS", true, nullptr},
    {"pnlNetwork_Wireless", true, nullptr},
    {"pnlNetwork_WirelessUnplug", true, nullptr},
    {"pnlNetwork_WirelessClassic", true, nullptr},
    {"pnlApply", true, nullptr},
    {"dlgNetwork_WEP2", false, "WEP Authentication"},
    {"dlgNetwork_WPA", false, "WPA Authentication"},
    // Kept in the main document though the program does not load them; they must stay valid.
    {"dlgDetectNetwork", false, "Detecting network"},
    {"dlgDeviceConnect", false, "Connecting to the device"},
    {"pnlAccessInfo", true, nullptr},
    {"dlgAbout", false, "About Setrova"},
    {"dlgDummy", false, "Setrova"},
};

// Lets googletest print a case by its object name in failure messages rather than as raw bytes.
void PrintTo(const TopObjectCase& object, std::ostream* out) {
    *out << object.name;
}

// Adds a parameter to the shared fixture, whose SetUp enters an empty folder and registers the
// resources. Anything that loads can therefore only have come from memory.
class TopObjectTest : public EmbeddedResourcesTest, public testing::WithParamInterface<TopObjectCase> {};

// The loaded window is destroyed when `loaded` leaves scope, even after a failed assertion, so one
// case leaves nothing behind for the next.
TEST_P(TopObjectTest, LoadsFromMemory) {
    const TopObjectCase& object = GetParam();
    LoadedObject loaded(object.name, object.isPanel);
    ASSERT_NE(loaded.Get(), nullptr);
    if (object.title) {
        // A null result here means the object loaded but is not a dialog, which fails the case
        // before the title is read.
        auto* dialog = dynamic_cast<wxDialog*>(loaded.Get());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetTitle(), object.title);
    }
}

// Names each instance after its object, such as Documents/TopObjectTest.LoadsFromMemory/dlgMain.
// Object names may therefore hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Documents, TopObjectTest, testing::ValuesIn(kTopObjects),
                         [](const testing::TestParamInfo<TopObjectCase>& info) { return info.param.name; });

// --- The controls the code looks up by name -----------------------------------------------------------

const ControlCase kControls[] = {
    {"dlgMain", false, "m_bmpTitle", "wxPanel", nullptr, Shown::kYes},
    {"dlgMain", false, "m_pnlLeftBtn", "wxPanel", nullptr, Shown::kYes},
    {"dlgMain", false, "m_btnSmartSetup", "wxButton", "Smart\nSetup", Shown::kNo},
    {"dlgMain", false, "m_btnSetup", "wxButton", "Manual\nSetup", Shown::kYes},
    {"dlgMain", false, "m_btnSearch", "wxButton", "Refresh\nDevices", Shown::kYes},
    {"dlgMain", false, "m_btnMoreOptions", "wxBitmapButton", nullptr, Shown::kYes},
    {"dlgMain", false, "m_panelAdvanceOption", "wxPanel", nullptr, Shown::kYes},
    {"dlgMain", false, "m_btnAccessInfo", "wxButton", nullptr, Shown::kNo},
    {"dlgMain", false, "m_btnUpgrade", "wxButton", "Upgrade\nFirmware(s)", Shown::kYes},
    {"dlgMain", false, "m_btnRestore", "wxButton", "Restore\nDefault", Shown::kYes},
    {"dlgMain", false, "m_btnAbout", "wxButton", "About", Shown::kYes},
    {"dlgMain", false, "m_staticTextNetworkType", "wxStaticText", nullptr, Shown::kNo},
    {"dlgMain", false, "m_choiceNetworkType", "wxChoice", nullptr, Shown::kNo},
    {"dlgMain", false, "m_listCtrlDevice", "wxListCtrl", nullptr, Shown::kYes},

    {"dlgPasswordAndPort", false, "m_staticTextPasswordInfo", "wxStaticText",
     "Please enter the administrator password:", Shown::kYes},
    {"dlgPasswordAndPort", false, "m_staticTextUserName", "wxStaticText", "User name:", Shown::kYes},
    {"dlgPasswordAndPort", false, "m_textCtrlUserName", "wxTextCtrl", nullptr, Shown::kYes},
    {"dlgPasswordAndPort", false, "m_staticTextPassword", "wxStaticText", "Password:", Shown::kYes},
    {"dlgPasswordAndPort", false, "m_textCtrlPassword", "wxTextCtrl", nullptr, Shown::kYes},

    {"dlgAuthenticationError", false, "m_staticTextAuthErrorWrongPassword", "wxStaticText",
     "You have entered wrong password three times.\nAbort the connection to the device.", Shown::kYes},
    {"dlgAuthenticationError", false, "m_staticTextAuthErrorResetAdvice", "wxStaticText",
     "If you forget your root password, you could reset\nthe device to factory default setting.",
     Shown::kYes},
    {"dlgAuthenticationError", false, "m_bitmapReset", "wxStaticBitmap", nullptr, Shown::kYes},

    {"dlgAccessInfo", false, "m_bitmapAccessInfoTitle", "wxPanel", nullptr, Shown::kYes},
    {"dlgAccessInfo", false, "m_staticTextAccessInfo_Info1", "wxStaticText",
     "Click the links below to access the device.", Shown::kYes},
    {"dlgAccessInfo", false, "m_staticTextAccessFromHome", "wxStaticText", "Access from Home:", Shown::kYes},
    {"dlgAccessInfo", false, "m_staticTextAccessFromInternet", "wxStaticText",
     "Access from Internet:", Shown::kYes},
    {"dlgAccessInfo", false, "m_staticTextAcCellphone", "wxStaticText",
     "Access from Cellphone:", Shown::kYes},
    {"dlgAccessInfo", false, "m_wxlinkHome", "wxHyperlinkCtrl", nullptr, Shown::kNo},
    {"dlgAccessInfo", false, "m_wxlinkInternet", "wxHyperlinkCtrl", nullptr, Shown::kNo},
    {"dlgAccessInfo", false, "m_wxlinkMobile", "wxHyperlinkCtrl", nullptr, Shown::kNo},
    {"dlgAccessInfo", false, "m_bbtnWarnHome", "wxBitmapButton", nullptr, Shown::kNo},
    {"dlgAccessInfo", false, "m_bbtnWarnInternet", "wxBitmapButton", nullptr, Shown::kNo},
    {"dlgAccessInfo", false, "m_bbtnWarnMobile", "wxBitmapButton", nullptr, Shown::kNo},
    {"dlgAccessInfo", false, "m_btnAddToFavorite", "wxButton", "Add to my favorite", Shown::kYes},
    {"dlgAccessInfo", false, "m_btnExportDesktop", "wxButton", "Export to desktop", Shown::kYes},
    {"dlgAccessInfo", false, "m_btnAdvInfo", "wxButton", "Advanced information", Shown::kYes},
    {"dlgAccessInfo", false, "m_btnAccessInfoExit", "wxButton", "Exit", Shown::kYes},
    {"dlgAccessInfo", false, "m_pnlAccessInfoAdv", "wxPanel", nullptr, Shown::kNo},
    {"dlgAccessInfo", false, "m_staticStatus_NetworkType", "wxStaticText", "-", Shown::kYes},
    {"dlgAccessInfo", false, "m_staticTextStatus_UPnP", "wxStaticText", "-", Shown::kYes},
    {"dlgAccessInfo", false, "m_staticTextStatus_UPnPPort", "wxStaticText", "-", Shown::kYes},
    {"dlgAccessInfo", false, "m_staticTextStatus_DDNS", "wxStaticText", "-", Shown::kYes},
    {"dlgAccessInfo", false, "m_staticTextStatus_PPPoE", "wxStaticText", "-", Shown::kYes},
    {"dlgAccessInfo", false, "m_staticTextStatus_Wireless", "wxStaticText", "-", Shown::kYes},

    {"dlgUpgrade", false, "m_bitmapUpgradeTitle", "wxPanel", nullptr, Shown::kYes},
    {"dlgUpgrade", false, "m_staticTextModelNameLabel", "wxStaticText", "Selected model:", Shown::kYes},
    {"dlgUpgrade", false, "m_staticTextModelName", "wxStaticText", nullptr, Shown::kYes},
    {"dlgUpgrade", false, "m_nbUpdateDeviceList", "wxNotebook", nullptr, Shown::kYes},
    {"dlgUpgrade", false, "m_staticTextSelFirmwareVersionLabel", "wxStaticText",
     "Firmware version:", Shown::kYes},
    {"dlgUpgrade", false, "m_staticTextSelFirmwareVersion", "wxStaticText", "(unspecified)", Shown::kYes},
    {"dlgUpgrade", false, "m_btnSelectFirmware", "wxButton", "Select firmware", Shown::kYes},
    {"dlgUpgrade", false, "m_textCtrlFirmwarePath", "wxTextCtrl", nullptr, Shown::kYes},
    {"dlgUpgrade", false, "m_btnUpgrade", "wxButton", "Start upgrade", Shown::kYes},
    {"dlgUpgrade", false, "m_btnUpgradeCancel", "wxButton", "Cancel", Shown::kYes},

    {"pnlFirmwareInfo", true, "m_staticTextMACLabel", "wxStaticText", "MAC address:", Shown::kYes},
    {"pnlFirmwareInfo", true, "m_staticTextMAC", "wxStaticText", nullptr, Shown::kYes},
    {"pnlFirmwareInfo", true, "m_staticTextServerFirmwareVerLabel", "wxStaticText",
     "Firmware version:", Shown::kYes},
    {"pnlFirmwareInfo", true, "m_staticTextServerFirmwareVer", "wxStaticText", nullptr, Shown::kYes},
    {"pnlFirmwareInfo", true, "m_staticTextWebpageVersion", "wxStaticText", "MyLabel", Shown::kNo},

    {"dlgSetup", false, "m_bmpSetupTitle", "wxPanel", nullptr, Shown::kYes},
    {"dlgSetup", false, "m_nbSetup", "wxNotebook", nullptr, Shown::kYes},
};

// Each case loads its object afresh, so cases are independent and can run in any order.
TEST_P(ControlTest, ExistsWithItsKindLabelAndVisibility) {
    const ControlCase& c = GetParam();
    LoadedObject loaded(c.object, c.isPanel);
    ASSERT_NE(loaded.Get(), nullptr);
    wxWindow* control = loaded.Find(c.control);
    ASSERT_NE(control, nullptr) << c.control << " is missing from " << c.object;
    // The class is looked up by its toolkit type name. IsKindOf accepts derived classes, so a
    // wxBitmapButton would also pass as a wxButton.
    EXPECT_TRUE(control->IsKindOf(wxClassInfo::FindClass(c.kind)))
        << c.control << " is a " << control->GetClassInfo()->GetClassName() << ", not a " << c.kind;
    // A null label skips the label check, which the table uses for controls whose text is set at
    // run time.
    if (c.label) {
        const wxString expected = wxString::FromUTF8(c.label);
        // Static texts compare after ReadableText, so line breaks and runs of blanks do not count.
        // "three times.\nAbort" matches "three times. Abort". Other controls compare exactly, so
        // "Refresh\nDevices" must keep its line break.
        if (control->IsKindOf(wxCLASSINFO(wxStaticText)))
            EXPECT_EQ(ReadableText(control->GetLabel()), ReadableText(expected));
        else
            EXPECT_EQ(control->GetLabel(), expected);
    }
    // Compares the control's own shown flag as the document leaves it. kNo means the document
    // hides the control.
    EXPECT_EQ(control->IsShown(), c.shown == Shown::kYes);
}

// ControlCaseName joins object and control, for example dlgMain_m_btnSearch, so each pair may
// appear only once.
INSTANTIATE_TEST_SUITE_P(Documents, ControlTest, testing::ValuesIn(kControls), ControlCaseName);

// --- Details the code relies on -----------------------------------------------------------------------

TEST_F(EmbeddedResourcesTest, DeviceListIsAReportWithItsTooltipAndNoPresetColumns) {
    // The checks are on the list as loaded, before any code has added columns or rows.
    LoadedObject main("dlgMain", false);
    auto* list = dynamic_cast<wxListCtrl*>(main.Find("m_listCtrlDevice"));
    ASSERT_NE(list, nullptr);
    // Report view is required because the list is filled as columns of rows.
    EXPECT_TRUE(list->InReportView());
    EXPECT_FALSE(list->HasFlag(wxLC_SINGLE_SEL)) << "several devices are selected for an upgrade";
    EXPECT_EQ(list->GetColumnCount(), 0) << "the device list adds its three columns itself";
    ASSERT_NE(list->GetToolTip(), nullptr);
    EXPECT_EQ(list->GetToolTip()->GetTip(), "Double click to link to the selected device.");
}

// The whole vector is compared, so a reordered, added or missing item fails the test.
TEST_F(EmbeddedResourcesTest, NetworkTypeChoiceListsTheSixNetworkTypesInTheirNumberOrder) {
    LoadedObject main("dlgMain", false);
    auto* choice = dynamic_cast<wxChoice*>(main.Find("m_choiceNetworkType"));
    ASSERT_NE(choice, nullptr);
    const std::vector<wxString> expected = {"Unconnected",     "PPPoE",        "Public DHCP",
                                            "Public Fixed IP", "Private DHCP", "Private Fixed IP"};
    const wxArrayString items = choice->GetStrings();
    EXPECT_EQ(std::vector<wxString>(items.begin(), items.end()), expected);
}

// The button's starting bitmap is compared pixel by pixel with the embedded "arrowdown" image,
// rather than by name.
TEST_F(EmbeddedResourcesTest, MoreOptionsButtonStartsWithTheDownArrow) {
    LoadedObject main("dlgMain", false);
    auto* button = dynamic_cast<wxBitmapButton*>(main.Find("m_btnMoreOptions"));
    ASSERT_NE(button, nullptr);
    const wxBitmap shown = button->GetBitmapLabel();
    const wxBitmap arrowDown = EmbeddedResources_Bitmap("arrowdown");
    ASSERT_TRUE(shown.IsOk());
    ASSERT_TRUE(arrowDown.IsOk());
    const wxImage shownImage = shown.ConvertToImage(), arrowImage = arrowDown.ConvertToImage();
    // The sizes are checked before memcmp so it never reads past the end of the smaller buffer.
    ASSERT_EQ(shownImage.GetSize(), arrowImage.GetSize());
    // wxImage data holds three bytes per pixel (red, green, blue). A 16 x 16 image therefore
    // compares 768 bytes. Alpha is not part of the comparison.
    const std::size_t bytes = std::size_t(shownImage.GetWidth()) * shownImage.GetHeight() * 3;
    EXPECT_EQ(std::memcmp(shownImage.GetData(), arrowImage.GetData(), bytes), 0);
}

// The user name is fixed and not editable, and the password field starts empty and masked.
TEST_F(EmbeddedResourcesTest, PasswordPromptMasksThePasswordAndShowsTheFixedUserName) {
    LoadedObject prompt("dlgPasswordAndPort", false);
    auto* user = dynamic_cast<wxTextCtrl*>(prompt.Find("m_textCtrlUserName"));
    auto* password = dynamic_cast<wxTextCtrl*>(prompt.Find("m_textCtrlPassword"));
    ASSERT_NE(user, nullptr);
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(user->GetValue(), "root");
    EXPECT_FALSE(user->IsEnabled());
    EXPECT_TRUE(password->HasFlag(wxTE_PASSWORD));
    EXPECT_TRUE(password->IsEmpty());
}

// OK and Cancel end the dialogs with their codes by themselves when they carry the stock identifiers.
struct StockButtonCase {
    // The dialog that holds the button.
    const char* object;
    // The stock identifier the button must carry.
    wxWindowID id;
    // The expected label. It confirms which button was found and names the test case.
    const char* label;
};

// One entry per stock button.
const StockButtonCase kStockButtons[] = {
    {"dlgPasswordAndPort", wxID_OK, "OK"},
    {"dlgPasswordAndPort", wxID_CANCEL, "Cancel"},
    {"dlgAuthenticationError", wxID_OK, "OK"},
};

// Prints a case as object/label in failure messages.
void PrintTo(const StockButtonCase& c, std::ostream* out) {
    *out << c.object << "/" << c.label;
}

// Parameterised over the stock-button table on top of the shared fixture.
class StockButtonTest : public EmbeddedResourcesTest, public testing::WithParamInterface<StockButtonCase> {};

// FindWindow with an identifier searches the dialog and its children and returns the first match.
// The label then shows whether the right button was found.
TEST_P(StockButtonTest, CarriesTheStockIdentifier) {
    LoadedObject dialog(GetParam().object, false);
    ASSERT_NE(dialog.Get(), nullptr);
    auto* button = dynamic_cast<wxButton*>(dialog.Get()->FindWindow(GetParam().id));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetLabel(), GetParam().label);
}

// Gives names such as dlgPasswordAndPort_OK.
INSTANTIATE_TEST_SUITE_P(Dialogs, StockButtonTest, testing::ValuesIn(kStockButtons),
                         [](const testing::TestParamInfo<StockButtonCase>& info) {
                             return std::string(info.param.object) + "_" + info.param.label;
                         });

// The colours are exact RGB values, so a slightly different red or blue fails the test.
TEST_F(EmbeddedResourcesTest, AuthenticationErrorWarnsInRedAndAdvisesInBlue) {
    LoadedObject dialog("dlgAuthenticationError", false);
    wxWindow* warning = dialog.Find("m_staticTextAuthErrorWrongPassword");
    wxWindow* advice = dialog.Find("m_staticTextAuthErrorResetAdvice");
    ASSERT_NE(warning, nullptr);
    ASSERT_NE(advice, nullptr);
    EXPECT_EQ(warning->GetForegroundColour(), wxColour(255, 0, 0));
    EXPECT_EQ(advice->GetForegroundColour(), wxColour(0, 0, 255));
}

// The code paints the banner at (0, 0) of each title panel: the panel must be as large as the banner.
struct TitlePanelCase {
    // The dialog to load.
    const char* object;
    // The title panel looked up by name inside it.
    const char* panel;
};

// One entry per title panel the code paints on.
const TitlePanelCase kTitlePanels[] = {
    {"dlgMain", "m_bmpTitle"},
    {"dlgAccessInfo", "m_bitmapAccessInfoTitle"},
    {"dlgUpgrade", "m_bitmapUpgradeTitle"},
    {"dlgSetup", "m_bmpSetupTitle"},
};

// Prints a case as object/panel.
void PrintTo(const TitlePanelCase& c, std::ostream* out) {
    *out << c.object << "/" << c.panel;
}

// Parameterised over the title-panel table.
class TitlePanelTest : public EmbeddedResourcesTest, public testing::WithParamInterface<TitlePanelCase> {};

// Only banner1 is measured. The equal-size check further down carries the result over to banner2.
TEST_P(TitlePanelTest, HoldsTheWholeBanner) {
    LoadedObject dialog(GetParam().object, false);
    wxWindow* panel = dialog.Find(GetParam().panel);
    ASSERT_NE(panel, nullptr);
    // Sizers set child sizes only when the layout runs. Without this call the panel could still
    // report its initial size.
    dialog.Get()->Layout();
    const wxSize banner = EmbeddedResources_Bitmap("banner1").GetSize();
    EXPECT_GE(panel->GetSize().GetWidth(), banner.GetWidth());
    EXPECT_GE(panel->GetSize().GetHeight(), banner.GetHeight());
}

// Named by the dialog alone, which works because each dialog appears once in the table.
INSTANTIATE_TEST_SUITE_P(Dialogs, TitlePanelTest, testing::ValuesIn(kTitlePanels),
                         [](const testing::TestParamInfo<TitlePanelCase>& info) {
                             return info.param.object;
                         });

// A page here would appear before the pages the wizard adds.
TEST_F(EmbeddedResourcesTest, SetupNotebookStartsWithoutPages) {
    LoadedObject setup("dlgSetup", false);
    auto* notebook = dynamic_cast<wxNotebook*>(setup.Find("m_nbSetup"));
    ASSERT_NE(notebook, nullptr);
    EXPECT_EQ(notebook->GetPageCount(), 0u) << "the wizard appends its pages one by one";
}

// --- The memory file system, with and without a handler installed beforehand --------------------------

class MemoryFileSystemTest : public testing::Test {
  protected:
    // XRC handlers must exist before any load. The empty folder ensures no file on disk can answer
    // for a memory file.
    void SetUp() override {
        InitialiseResourceHandlersOnce();
        ASSERT_TRUE(m_folder.Entered());
        // Start from a toolkit without any memory handler (deleting one also empties the memory files).
        MemoryHandlers::DeleteAll();
        // Each test then starts from zero handlers, so its counts of one reflect only what
        // registration did.
        ASSERT_TRUE(MemoryHandlers::Installed().empty());
    }

    // Every warning or error the toolkit logged during the test becomes a failure, including one
    // for a memory file added twice.
    void TearDown() override {
        for (const wxString& line : m_problems.Lines())
            ADD_FAILURE() << "the toolkit logged: " << line;
    }

    // Both documents and a bitmap must open from memory, and a full dialog must load through the
    // XRC loader.
    static void ExpectEverythingReadable() {
        EXPECT_TRUE(MemoryFileOpens(kMainDocument));
        EXPECT_TRUE(MemoryFileOpens(kSetupDocument));
        EXPECT_TRUE(MemoryFileOpens("KX2Res.h$bitmap_banner1.bmp"));
        EXPECT_FALSE(MemoryFileOpens("dummy_file")) << "the placeholder is removed after the test open";
        LoadedObject main("dlgMain", false);
        EXPECT_NE(main.Get(), nullptr);
    }

    // Members are built in declaration order when the fixture is created, and destroyed in
    // reverse. Log capture therefore ends before the folder is left.
    EmptyWorkingFolder m_folder;
    ToolkitProblems m_problems;
};

// With no handler present, registration must add exactly one.
TEST_F(MemoryFileSystemTest, RegistrationInstallsTheHandlerWhenTheToolkitHasNone) {
    ASSERT_TRUE(EmbeddedResources_Register());
    EXPECT_EQ(MemoryHandlers::Installed().size(), 1u);
    ExpectEverythingReadable();
}

// The file system takes ownership of the added handler. The next test's SetUp deletes it through
// MemoryHandlers::DeleteAll.
TEST_F(MemoryFileSystemTest, RegistrationKeepsAHandlerInstalledBeforeItAndAddsNoSecond) {
    auto* installedBefore = new wxMemoryFSHandler;
    wxFileSystem::AddHandler(installedBefore);
    ASSERT_TRUE(EmbeddedResources_Register());
    ASSERT_EQ(MemoryHandlers::Installed().size(), 1u);
    // The handler added before registration must be the one still in use, not a replacement.
    EXPECT_EQ(MemoryHandlers::Installed().front(), installedBefore);
    ExpectEverythingReadable();
}

// A file added twice would be logged as an error by the memory file system.
TEST_F(MemoryFileSystemTest, RegisteringAgainAddsNoFileTwiceAndKeepsOneHandler) {
    ASSERT_TRUE(EmbeddedResources_Register());
    ASSERT_TRUE(EmbeddedResources_Register());
    EXPECT_EQ(MemoryHandlers::Installed().size(), 1u);
    ExpectEverythingReadable();
}

// --- The bitmaps ------------------------------------------------------------------------------------------

const char* const kBitmapNames[] = {
    "banner1",
    "banner2",
    "analyzing",
    "privateIP",
    "publicIP",
    "UNPrivateIP",
    "UNPublicIP",
    "logo",
    "logo-norvale",
    "arrowup",
    "arrowdown",
    "mac_no",
    "reset",
    "accessWarning",
    "check_48",
    "unplugethernet",
    "setup2_32",
    "leftside_accessinfo",
    "leftside_firmwareupgrade",
    "leftside_manualsetup",
    "leftside_smartsetup",
};

// Parameterised over the bitmap names.
class BitmapTest : public EmbeddedResourcesTest, public testing::WithParamInterface<const char*> {};

// A missing or undecodable picture gives an invalid bitmap, which this catches. The size checks
// catch an empty one.
TEST_P(BitmapTest, LoadsAsAValidBitmap) {
    const wxBitmap bitmap = EmbeddedResources_Bitmap(GetParam());
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_GT(bitmap.GetWidth(), 0);
    EXPECT_GT(bitmap.GetHeight(), 0);
}

INSTANTIATE_TEST_SUITE_P(AllBitmaps, BitmapTest, testing::ValuesIn(kBitmapNames),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Test names allow only letters, digits and underscores, so each
                             // hyphen becomes an underscore. "leftside_accessinfo" stays as it is.
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

// Checks the bitmap sizes the code relies on.
TEST_F(EmbeddedResourcesTest, BitmapSizesTheCodeDependsOn) {
    // The setup wizard's tab images form a 32 x 32 image list.
    EXPECT_EQ(EmbeddedResources_Bitmap("setup2_32").GetSize(), wxSize(32, 32));
    // The more-options button swaps the two arrows in place.
    EXPECT_EQ(EmbeddedResources_Bitmap("arrowup").GetSize(), EmbeddedResources_Bitmap("arrowdown").GetSize());
    // Equal banner sizes let the title-panel check, which measures only banner1, hold for banner2
    // as well.
    EXPECT_EQ(EmbeddedResources_Bitmap("banner1").GetSize(), EmbeddedResources_Bitmap("banner2").GetSize());
}

// Looking up a name that is not embedded must return an invalid bitmap rather than fail some other
// way.
TEST_F(EmbeddedResourcesTest, UnknownBitmapNameGivesAnInvalidBitmap) {
    EXPECT_FALSE(EmbeddedResources_Bitmap("no_such_picture").IsOk());
}

// Only the sizes are compared with the logo, not the pixels.
TEST_F(EmbeddedResourcesTest, ProgramIconIsTheLogo) {
    const wxIcon icon = EmbeddedResources_ProgramIcon();
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetWidth(), EmbeddedResources_Bitmap("logo").GetWidth());
    EXPECT_EQ(icon.GetHeight(), EmbeddedResources_Bitmap("logo").GetHeight());
}

} // namespace
