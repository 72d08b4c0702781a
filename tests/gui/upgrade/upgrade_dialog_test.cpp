// The upgrade dialog before a run: its pages and labels, and the checks of a chosen firmware file against the
// first device (generated files; the file dialog's choice stood in for, the questions answered by the
// scripted prompter). A refused file leaves no file chosen and "Start upgrade" disabled. With
// SETROVA_SCREENSHOT_DIR set, the dialog with a file chosen is saved there as upgrade_dialog.png.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/upgrade_dialog.h"
#include "lab/labkit/firmware_fixtures.h"
#include "resources/embedded_resources.h"
#include "tests/gui/support/gui_driver.h"
#include "tests/gui/support/gui_pump.h"
#include "tests/gui/support/window_picture.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/scripted_prompter.h"

namespace {

constexpr int kPaintedAfterMs = 300;
const char* const kUnmatched = "Invalid Firmware|The model is unmatched.";
const char* const kInvalid = "Invalid Firmware|Invalid firmware, please choose another one";
const char* const kMajorOlder =
    "Invalid Firmware|The selected firmware major number is older than the current one, camera cannot be "
    "upgraded use this firmware.";
const char* const kOlderQuestion = "Upgrade to older firmware|The firmware you selected is older than the "
                                   "current one, do you really want to "
                                   "select this firmware?";

DeviceRecord Device(const char* name, const char* model, const char* ipText, uint8_t lastMacByte) {
    DeviceRecord device{};
    std::strncpy(device.deviceName, name, sizeof device.deviceName - 1);
    std::strncpy(device.modelName, model, sizeof device.modelName - 1);
    std::strncpy(device.ipText, ipText, sizeof device.ipText - 1);
    const uint8_t mac[6] = {0x02, 0x5E, 0x7A, 0x61, 0x0D, lastMacByte};
    std::memcpy(device.mac, mac, sizeof mac);
    device.httpPort = 80;
    return device;
}

class UpgradeDialogChecks : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        wxInitAllImageHandlers();
        wxXmlResource::Get()->InitAllHandlers();
        ASSERT_TRUE(EmbeddedResources_Register());
    }

    // A dialog for devices running "PN2100-SETR-0104a" (the first) and "PN2100-SETR-0102b".
    // Each dialog has a prompter of its own, with no answers left over from another.
    void Open(bool derivativeBrand, const char* firstModel = "PN2100") {
        prompter_ = std::make_unique<CScriptedPrompter>();
        messagesSeen_ = 0;
        UpgradeDialogEnvironment environment;
        environment.prompter = prompter_.get();
        environment.banner.titleFont = *wxNORMAL_FONT;
        environment.banner.textFont = *wxNORMAL_FONT;
        environment.chooseFirmwareFile = [this](wxWindow*) { return wxString::FromUTF8(nextFile_); };
        dialog_ = new CKX2DlgUpgrade(nullptr, environment, derivativeBrand);
        dialog_->SetDevices({Device("PN2100-SETR-0104a", firstModel, "10.61.13.1", 0x01),
                             Device("PN2100-SETR-0102b", "PN2100", "10.61.13.2", 0x02)});
        ASSERT_EQ(dialog_->Initialise(), 0);
        dialog_->Show();
    }
    void TearDown() override {
        if (dialog_)
            dialog_->Destroy();
        PumpEventsFor(kPaintedAfterMs);
    }

    // Writes a package carrying `version` and chooses it with "Select firmware".
    void Choose(const std::string& version, const std::string& folder = "") {
        devsim::FirmwareRecipe recipe;
        recipe.version = version;
        nextFile_ = lab::MakeFirmwareFile(folder.empty() ? files_.path() : folder, "fw.pkg", recipe);
        ASSERT_TRUE(ClickButton(*dialog_, "m_btnSelectFirmware"));
    }

    wxString Label(const char* name) const { return XRCCTRL(*dialog_, name, wxStaticText)->GetLabel(); }
    wxString PageLabel(size_t page, const char* name) const {
        return XRCCTRL(*Pages()->GetPage(page), name, wxStaticText)->GetLabel();
    }
    wxNotebook* Pages() const { return XRCCTRL(*dialog_, "m_nbUpdateDeviceList", wxNotebook); }
    wxString ChosenPath() const {
        return XRCCTRL(*dialog_, "m_textCtrlFirmwarePath", wxTextCtrl)->GetValue();
    }
    bool StartEnabled() const { return XRCCTRL(*dialog_, "m_btnUpgrade", wxButton)->IsEnabled(); }
    std::vector<std::string> TakeMessages() {
        std::vector<std::string> lines = prompter_->Lines();
        std::vector<std::string> taken(lines.begin() + static_cast<long>(messagesSeen_), lines.end());
        messagesSeen_ = lines.size();
        return taken;
    }

    std::unique_ptr<CScriptedPrompter> prompter_;
    CKX2DlgUpgrade* dialog_ = nullptr;
    ScopedTempDir files_{"upgrade-dialog"};
    std::string nextFile_;
    size_t messagesSeen_ = 0;
};

// The dialog as the main dialog opens it: its title, one page per device titled with its address, the first
// device's MAC and version, the model, no firmware chosen; another page shows its own device.
TEST_F(UpgradeDialogChecks, OpensWithAPagePerDeviceAndNoFirmwareChosen) {
    Open(false);
    EXPECT_EQ(dialog_->GetTitle(), "Setrova - Firmware Upgrade");
    ASSERT_EQ(Pages()->GetPageCount(), 2u);
    EXPECT_EQ(Pages()->GetPageText(0), "10.61.13.1");
    EXPECT_EQ(Pages()->GetPageText(1), "10.61.13.2");
    EXPECT_EQ(PageLabel(0, "m_staticTextMAC"), "02-5E-7A-61-0D-01");
    EXPECT_EQ(PageLabel(0, "m_staticTextServerFirmwareVer"), "PN2100-SETR-0104a");
    EXPECT_EQ(Label("m_staticTextModelName"), "PN2100");
    EXPECT_EQ(Label("m_staticTextSelFirmwareVersion"), "(unspecified)");
    EXPECT_FALSE(StartEnabled());
    EXPECT_FALSE(XRCCTRL(*dialog_, "m_textCtrlFirmwarePath", wxTextCtrl)->IsEnabled());

    Pages()->SetSelection(1); // sends the page-changed event, as a click on the tab does
    EXPECT_EQ(PageLabel(1, "m_staticTextMAC"), "02-5E-7A-61-0D-02");
    EXPECT_EQ(PageLabel(1, "m_staticTextServerFirmwareVer"), "PN2100-SETR-0102b");
}

// A device without a model name shows its name up to the first "-".
TEST_F(UpgradeDialogChecks, TheModelFallsBackToTheNamesFirstSegment) {
    Open(false, "");
    EXPECT_EQ(Label("m_staticTextModelName"), "PN2100");
}

struct ChoiceCase {
    const char* name;
    bool derivativeBrand;
    const char* version;            // of the chosen file; nullptr: a file that is no firmware
    PromptAnswer answer;            // to a question, if one is asked
    std::vector<std::string> shown; // the messages, in order
    bool accepted;
};

// The first device runs PN2100-SETR-0104a: the model's six characters and its product code (four
// characters, two for the derivative brand) must match; an older major number is refused without asking; an
// older version with the same major number is asked about.
TEST_F(UpgradeDialogChecks, TheFirmwareIsCheckedAgainstTheFirstDevice) {
    const ChoiceCase cases[] = {
        {"newer", false, "PN2100-SETR-0105a", PromptAnswer::kNo, {}, true},
        {"same version", false, "PN2100-SETR-0104a", PromptAnswer::kNo, {}, true},
        {"another model", false, "PN2200-SETR-0105a", PromptAnswer::kNo, {kUnmatched}, false},
        {"another product code", false, "PN2100-SEXX-0105a", PromptAnswer::kNo, {kUnmatched}, false},
        {"derivative: two characters agree", true, "PN2100-SEXX-0105a", PromptAnswer::kNo, {}, true},
        {"derivative: two characters differ",
         true,
         "PN2100-SXTR-0105a",
         PromptAnswer::kNo,
         {kUnmatched},
         false},
        {"no dash", false, "PN2100SETR0105a", PromptAnswer::kNo, {kInvalid}, false},
        {"older major", false, "PN2100-SETR-0009a", PromptAnswer::kYes, {kMajorOlder}, false},
        {"older, kept", false, "PN2100-SETR-0103z", PromptAnswer::kYes, {kOlderQuestion}, true},
        {"older, declined", false, "PN2100-SETR-0103z", PromptAnswer::kNo, {kOlderQuestion}, false},
        {"not firmware", false, nullptr, PromptAnswer::kNo, {kInvalid}, false},
    };
    for (const ChoiceCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Open(testCase.derivativeBrand);
        prompter_->QueueAnswer(testCase.answer);
        if (testCase.version) {
            Choose(testCase.version);
        } else {
            nextFile_ = files_.path() + "/notes.bin";
            FILE* file = std::fopen(nextFile_.c_str(), "w");
            ASSERT_NE(file, nullptr);
            std::fputs("these are release notes, not firmware\n", file);
            std::fclose(file);
            ASSERT_TRUE(ClickButton(*dialog_, "m_btnSelectFirmware"));
        }
        EXPECT_EQ(TakeMessages(), testCase.shown);
        EXPECT_EQ(StartEnabled(), testCase.accepted);
        if (testCase.accepted) {
            EXPECT_EQ(ChosenPath(), wxString::FromUTF8(nextFile_));
            EXPECT_EQ(Label("m_staticTextSelFirmwareVersion"), testCase.version);
            EXPECT_EQ(dialog_->SelectedVersion(), testCase.version);
        } else {
            EXPECT_EQ(ChosenPath(), "");
            EXPECT_EQ(Label("m_staticTextSelFirmwareVersion"), "(unspecified)");
            EXPECT_EQ(dialog_->SelectedVersion(), "");
        }
        dialog_->Destroy();
        dialog_ = nullptr;
    }
}

// A refused file after an accepted one takes the choice back; a cancelled file dialog changes nothing.
TEST_F(UpgradeDialogChecks, ARefusalTakesBackAnEarlierChoiceAndCancelKeepsIt) {
    Open(false);
    Choose("PN2100-SETR-0105a");
    ASSERT_TRUE(StartEnabled());
    nextFile_.clear();
    ASSERT_TRUE(ClickButton(*dialog_, "m_btnSelectFirmware")); // the user cancels the file dialog
    EXPECT_TRUE(StartEnabled());
    EXPECT_EQ(Label("m_staticTextSelFirmwareVersion"), "PN2100-SETR-0105a");

    Choose("PN2200-SETR-0105a");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{kUnmatched});
    EXPECT_FALSE(StartEnabled());
    EXPECT_EQ(ChosenPath(), "");
    EXPECT_EQ(Label("m_staticTextSelFirmwareVersion"), "(unspecified)");
}

// A file deep in folders with long names, its path far over 256 characters, is taken whole.
TEST_F(UpgradeDialogChecks, AnyPathLengthIsTaken) {
    Open(false);
    std::string folder = files_.path();
    while (folder.size() < 600) {
        folder += "/" + std::string(100, 'f');
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0) << folder;
    }
    Choose("PN2100-SETR-0105a", folder);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    EXPECT_TRUE(StartEnabled());
    EXPECT_EQ(ChosenPath(), wxString::FromUTF8(nextFile_));
    EXPECT_GT(ChosenPath().length(), 600u);

    if (const char* pictureDirectory = std::getenv("SETROVA_SCREENSHOT_DIR")) {
        // The picture shows a short path: the long one would only show its start.
        Choose("PN2100-SETR-0105a");
        PumpEventsFor(kPaintedAfterMs);
        EXPECT_TRUE(SaveWindowPicture(*dialog_, std::string(pictureDirectory) + "/upgrade_dialog.png"));
    }
}

// The file dialog offers packages and raw images whatever the case of their extension.
TEST(UpgradeFileDialog, TheFiltersMatchBothCasesOfTheExtensions) {
    const wxArrayString parts = wxSplit(FirmwareFileWildcard(), '|');
    ASSERT_EQ(parts.size(), 4u);
    const struct {
        size_t patterns;
        std::vector<const char*> names;
    } filters[] = {{1, {"fw.pkg", "FW.PKG"}}, {3, {"fw.bin", "FW.BIN"}}};
    for (const auto& filter : filters) {
        const wxArrayString patterns = wxSplit(parts[filter.patterns], ';');
        for (const char* name : filter.names) {
            bool matched = false;
            for (const wxString& pattern : patterns)
                matched = matched || wxMatchWild(pattern, name, false);
            EXPECT_TRUE(matched) << name << " in " << parts[filter.patterns];
        }
    }
}

} // namespace
