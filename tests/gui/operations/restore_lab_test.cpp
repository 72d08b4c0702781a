// Restore to default from the main dialog against simulated devices that really reboot: the device's
// address goes away for a few seconds and comes back. While the worker restores and waits, the progress
// dialog shows with its title and text and the main dialog takes no input; then the result is shown, the
// main dialog is enabled again and the list refreshed. A device that never comes back gives the failure.
// With SETROVA_SCREENSHOT_DIR set, the progress dialog's picture is saved there as restore_progress.png.
#include <wx/stattext.h>

#include <cstdlib>

#include "app/progress_dialog.h"
#include "lab/labkit/device_lab.h"
#include "tests/gui/operations/operations_in_lab.h"
#include "tests/gui/support/gui_pump.h"
#include "tests/gui/support/window_picture.h"
#include "tests/support/lab_current.h"

namespace {

const char* const kRestoreTitle = "Restore to default Setting";
const char* const kProgressText = "Restoring to default setting is in progress.";
const char* const kRestoreQuestion =
    "Restore to default Setting|Your device will be restored to default settings and the settings you made "
    "will be lost. Click on the \"Yes\" button to proceed.";
// Bounds for the test only: the keeper's lab waits give up on a device after about 30 seconds.
constexpr int kResultWithinMs = 90000;
constexpr int kPaintedAfterMs = 500;

const char* const kComesBackMac = "025E7A610102";
const char* const kComesBackIp = "10.61.1.2";
const char* const kNeverBackMac = "025E7A610103";
const char* const kNeverBackIp = "10.61.1.3";

// Whether `window` holds a static text showing exactly `text`.
bool ShowsText(const wxWindow& window, const wxString& text) {
    for (const wxWindow* child : window.GetChildren()) {
        const auto* label = dynamic_cast<const wxStaticText*>(child);
        if ((label && label->GetLabel() == text) || ShowsText(*child, text))
            return true;
    }
    return false;
}

// The identity line of a simulated device at `ipText` with the lab's ordinary parameter list.
std::string DeviceLine(const char* macHex, const char* ipText, const char* rebootWords) {
    return std::string("mac=") + macHex + " address=" + ipText + " name=PN2100-SETR-" +
           std::string(macHex).substr(6) + " model=PN2100 params=" + lab::FixturePath("gen2-general.params") +
           " " + rebootWords;
}

class RestoreInTheLab : public OperationsInLab {
  protected:
    static void SetUpTestSuite() {
        devices_ = lab::DeviceSimulator::Start(lab::Current(), lab::Current().nsDev1,
                                               {{DeviceLine(kComesBackMac, kComesBackIp, "reboot-ms=3000"),
                                                 DeviceLine(kNeverBackMac, kNeverBackIp, "never-back")},
                                                {}},
                                               &suiteError_);
    }
    static void TearDownTestSuite() { devices_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(devices_) << suiteError_;
        OperationsInLab::SetUp();
    }

    // Whether the simulator logged a restore command for the device.
    static bool Restored(const char* macHex) {
        for (const lab::DeviceSimulator::Event& event : devices_->Events()) {
            if (event.device == macHex && event.kind == "restore")
                return true;
        }
        return false;
    }

    static std::unique_ptr<lab::DeviceSimulator> devices_;
    static std::string suiteError_;
};

std::unique_ptr<lab::DeviceSimulator> RestoreInTheLab::devices_;
std::string RestoreInTheLab::suiteError_;

struct RestoreCase {
    const char* macHex;
    const char* ipText;
    const char* result;
    const char* pictureName; // nullptr: no picture
};

TEST_F(RestoreInTheLab, TheProgressShowsWhileTheDeviceRebootsThenTheResult) {
    const RestoreCase cases[] = {
        {kComesBackMac, kComesBackIp, "Restore to default Setting|Restore to default setting succeeded!",
         "restore_progress.png"},
        {kNeverBackMac, kNeverBackIp, "Restore to default Setting|Restore to default setting failed!", nullptr},
    };
    const char* pictureDirectory = std::getenv("SETROVA_SCREENSHOT_DIR");
    for (const RestoreCase& testCase : cases) {
        SCOPED_TRACE(testCase.ipText);
        // The previous case's refresh has its five-second wait window: it ends first.
        ASSERT_TRUE(NoSearchWaitShown());
        ListAndSelect(testCase.macHex, testCase.ipText);
        Prompter().QueueAnswer(PromptAnswer::kYes);

        Click("m_btnRestore"); // returns once the worker runs

        auto* progress = dynamic_cast<CDlg_ProgressImp*>(ShownWindowTitled(kRestoreTitle));
        ASSERT_NE(progress, nullptr) << "no progress dialog titled " << kRestoreTitle;
        EXPECT_TRUE(ShowsText(*progress, kProgressText));
        EXPECT_FALSE(dialog_->IsEnabled()) << "the main dialog takes input during the restore";
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{kRestoreQuestion});
        PumpEventsFor(kPaintedAfterMs);
        if (pictureDirectory && testCase.pictureName && ShownWindowTitled(kRestoreTitle) == progress) {
            EXPECT_TRUE(SaveWindowPicture(*progress, std::string(pictureDirectory) + "/" + testCase.pictureName))
                << "cannot save the picture into " << pictureDirectory;
        }

        // As the result is shown, the progress has gone and the main dialog takes input again (until the
        // refresh's own wait window).
        bool progressGoneAtResult = false;
        bool enabledAtResult = false;
        Prompter().onShow = [&](const PromptMessage&) {
            progressGoneAtResult = ShownWindowTitled(kRestoreTitle) == nullptr;
            enabledAtResult = dialog_->IsEnabled();
        };
        const size_t shown = Prompter().Lines().size();
        ASSERT_TRUE(PumpEventsUntil([&] { return Prompter().Lines().size() > shown; }, kResultWithinMs))
            << "no result was shown";
        Prompter().onShow = nullptr;
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{testCase.result});
        EXPECT_TRUE(progressGoneAtResult) << "the progress outlived the restore";
        EXPECT_TRUE(enabledAtResult);
        EXPECT_NE(App().SearchController()->IsSearching(), 0u) << "the list was not refreshed";
        EXPECT_TRUE(Restored(testCase.macHex)) << "the device got no restore command";
    }
}

} // namespace
