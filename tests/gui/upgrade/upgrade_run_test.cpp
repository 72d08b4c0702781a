// A run of the upgrade dialog with stand-in devices whose upgrades end when the test says: the busy notice
// per device, the progress counting only the connected devices (0/2, then 1/2 after the first ends; the last
// closes it before the summary), the pages afterwards, and a run in which no device could be connected.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/upgrade_dialog.h"
#include "lab/labkit/firmware_fixtures.h"
#include "resources/embedded_resources.h"
#include "tests/gui/support/gui_driver.h"
#include "tests/gui/support/gui_pump.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/scripted_prompter.h"

namespace {

const char* const kProgressTitle = "Firmware upgrade";
const char* const kOldVersion = "PN2100-SETR-0104a";
const char* const kNewVersion = "PN2100-SETR-0105a";
constexpr int32_t kConnectRefused = -1;
// This is the upper bound in milliseconds for each PumpEventsUntil wait. A wait that runs out
// returns false, and the EXPECT or ASSERT around it fails.
constexpr int kEventsWithinMs = 10000;

// A device whose upgrade waits until the test gives its result.
class HeldTarget : public upgrade::IUpgradeTarget {
  public:
    explicit HeldTarget(std::shared_future<int32_t> result) : result_(std::move(result)) {}
    int32_t Upgrade(const std::string&, UpgradeProgressCallback, void*) override { return result_.get(); }

  private:
    std::shared_future<int32_t> result_;
};

DeviceRecord Device(uint8_t lastMacByte) {
    // The record is value-initialised, so every array starts zero-filled. Each strncpy copies at
    // most size - 1 bytes, so the last byte stays zero and the names stay terminated even when
    // they are cut short.
    DeviceRecord device{};
    std::strncpy(device.deviceName, kOldVersion, sizeof device.deviceName - 1);
    std::strncpy(device.modelName, "PN2100", sizeof device.modelName - 1);
    std::snprintf(device.ipText, sizeof device.ipText, "10.61.13.%u", lastMacByte);
    const uint8_t mac[6] = {0x02, 0x5E, 0x7A, 0x61, 0x0D, lastMacByte};
    std::memcpy(device.mac, mac, sizeof mac);
    return device;
}

// Returns the label of the first static text among the progress window's children. It returns an
// empty string when no window with that title is shown or when the window holds no static text, so
// a search for "1/2" simply fails until the window appears.
std::string ProgressMessage() {
    wxWindow* progress = ShownWindowTitled(kProgressTitle);
    if (progress == nullptr)
        return "";
    for (const wxWindow* child : progress->GetChildren()) {
        if (const auto* label = dynamic_cast<const wxStaticText*>(child))
            return label->GetLabel().utf8_string();
    }
    return "";
}

class UpgradeRun : public ::testing::Test {
  protected:
    // Runs once per suite, before any test opens the dialog. The image and XRC handlers must exist
    // before resources load, and the embedded resources must be registered for the dialog to find
    // its layout. A failed registration stops the suite's setup.
    static void SetUpTestSuite() {
        wxInitAllImageHandlers();
        wxXmlResource::Get()->InitAllHandlers();
        ASSERT_TRUE(EmbeddedResources_Register());
    }

    // Opens the dialog for devices ...0D-01 to ...0D-03, of which those in `refused` cannot be connected, and
    // chooses a newer firmware.
    void Open(const std::vector<uint8_t>& refused) {
        // Writes a firmware package carrying kNewVersion into the temporary directory.
        // chooseFirmwareFile returns its path, so Select Firmware picks it without a file dialog.
        devsim::FirmwareRecipe recipe;
        recipe.version = kNewVersion;
        firmware_ = lab::MakeFirmwareFile(files_.path(), "fw.pkg", recipe);
        UpgradeDialogEnvironment environment;
        environment.prompter = &prompter_;
        environment.banner.titleFont = *wxNORMAL_FONT;
        environment.banner.textFont = *wxNORMAL_FONT;
        environment.chooseFirmwareFile = [this](wxWindow*) { return wxString::FromUTF8(firmware_); };
        // `refused` is captured by value because the dialog calls this lambda after Open has
        // returned. A connected device gets a HeldTarget tied to results_[mac[5]]; operator[]
        // creates that promise on first use. Because of this, results_[3].set_value releases only
        // device ...0D-03, and refused devices never get an entry.
        environment.connect = [this, refused](const DeviceRecord& device,
                                              std::unique_ptr<upgrade::IUpgradeTarget>* target) {
            for (uint8_t byte : refused) {
                if (device.mac[5] == byte)
                    return kConnectRefused;
            }
            *target = std::make_unique<HeldTarget>(results_[device.mac[5]].get_future().share());
            return 0;
        };
        dialog_ = new CKX2DlgUpgrade(nullptr, environment, false);
        // The devices are listed in the order 1, 2, 3. This is the order of the busy notices and
        // of the notebook pages that the tests compare against.
        dialog_->SetDevices({Device(1), Device(2), Device(3)});
        ASSERT_EQ(dialog_->Initialise(), 0);
        dialog_->Show();
        // This click runs chooseFirmwareFile, which hands the dialog firmware_.
        ASSERT_TRUE(ClickButton(*dialog_, "m_btnSelectFirmware"));
    }
    void TearDown() override {
        // A device still held would keep the run's workers, which the dialog waits for, from ending.
        for (auto& [byte, result] : results_) {
            // set_value throws std::future_error when the promise already holds a value, as it
            // does for devices a test has released. The catch lets those pass while still
            // releasing every device that is still held.
            try {
                result.set_value(0);
            } catch (const std::future_error&) {
            }
        }
        // The dialog is destroyed first, and events are then pumped for 200 ms so the deferred
        // destruction and any pending worker events finish before the next test.
        if (dialog_)
            dialog_->Destroy();
        PumpEventsFor(200);
    }

    // Selects each notebook page in turn and reads its server firmware label. The result has one
    // entry per page, in page order, which the tests expect to match the device order.
    std::vector<wxString> PageVersions() {
        auto* pages = XRCCTRL(*dialog_, "m_nbUpdateDeviceList", wxNotebook);
        std::vector<wxString> versions;
        for (size_t page = 0; page < pages->GetPageCount(); ++page) {
            pages->SetSelection(page);
            versions.push_back(
                XRCCTRL(*pages->GetPage(page), "m_staticTextServerFirmwareVer", wxStaticText)->GetLabel());
        }
        return versions;
    }
    // The tests expect "Cancel" while a run is pending or none has started, and "Close" once the
    // summary has been shown.
    wxString CancelLabel() const { return XRCCTRL(*dialog_, "m_btnUpgradeCancel", wxButton)->GetLabel(); }

    CScriptedPrompter prompter_;
    CKX2DlgUpgrade* dialog_ = nullptr;
    ScopedTempDir files_{"upgrade-run"};
    std::string firmware_;
    // Holds one promise per connected device, keyed by last MAC byte. Setting a value ends that
    // device's HeldTarget::Upgrade.
    std::map<uint8_t, std::promise<int32_t>> results_;
};

TEST_F(UpgradeRun, TheCountsAndTheSummaryAreOfTheConnectedDevicesOnly) {
    // Only device 2 is refused, so two devices run, and every count in the progress text is out of
    // 2.
    Open({2});
    ASSERT_TRUE(ClickButton(*dialog_, "m_btnUpgrade")); // returns once the connected devices run
    // The busy notice appears for all three devices, including the refused one, since each notice
    // comes before its connect attempt.
    EXPECT_EQ(prompter_.BusyTexts(), (std::vector<std::string>{
                                         "Connecting to the device (MAC = 02-5E-7A-61-0D-01 )...",
                                         "Connecting to the device (MAC = 02-5E-7A-61-0D-02 )...",
                                         "Connecting to the device (MAC = 02-5E-7A-61-0D-03 )...",
                                     }));
    EXPECT_EQ(prompter_.Lines(),
              std::vector<std::string>{"Connect error|Cannot connect to the device "
                                       "02-5E-7A-61-0D-02. Ignore the upgrade of this device!"});
    // No device has finished yet, so the text reads 0 of 2 completed and 2 of 2 on going.
    EXPECT_EQ(ProgressMessage(),
              "Firmware upgrade is in progress.\n0/2 upgrade is completed. 2/2 is on going...");

    // Device 3 is released first. The wait for "1/2" covers the worker finishing and its event
    // reaching the UI thread.
    results_[3].set_value(0);
    EXPECT_TRUE(
        PumpEventsUntil([] { return ProgressMessage().find("1/2") != std::string::npos; }, kEventsWithinMs));
    EXPECT_EQ(ProgressMessage(),
              "Firmware upgrade is in progress.\n1/2 upgrade is completed. 1/2 is on going...");
    // The label stays "Cancel" while device 1 is still held.
    EXPECT_EQ(CancelLabel(), "Cancel");

    bool progressGoneAtSummary = false;
    // onShow runs at the moment the summary prompt appears. It records whether the progress window
    // was already closed at that point, rather than closed afterwards.
    prompter_.onShow = [&](const PromptMessage&) {
        progressGoneAtSummary = ShownWindowTitled(kProgressTitle) == nullptr;
    };
    results_[1].set_value(0);
    // Two lines are expected: the earlier connect error for device 2 and the summary.
    ASSERT_TRUE(PumpEventsUntil([&] { return prompter_.Lines().size() == 2; }, kEventsWithinMs));
    EXPECT_EQ(prompter_.Lines().back(),
              "Upgrade Firmware|Firmware upgrade for all selected devices succeeded.");
    EXPECT_TRUE(progressGoneAtSummary);
    EXPECT_EQ(CancelLabel(), "Close");
    // Devices 1 and 3 now show the new version, while refused device 2 keeps the old one.
    EXPECT_EQ(PageVersions(), (std::vector<wxString>{kNewVersion, kOldVersion, kNewVersion}));
}

// With no device connected nothing runs: no progress that no worker would ever close, no summary.
TEST_F(UpgradeRun, NothingRunsWhenNoDeviceCouldBeConnected) {
    Open({1, 2, 3});
    ASSERT_TRUE(ClickButton(*dialog_, "m_btnUpgrade"));
    // Each of the three refusals adds one connect error line.
    EXPECT_EQ(prompter_.Lines().size(), 3u);
    EXPECT_EQ(ShownWindowTitled(kProgressTitle), nullptr);
    // Pumping for a while confirms that no summary or other prompt arrives later.
    PumpEventsFor(200);
    EXPECT_EQ(prompter_.Lines().size(), 3u);
    EXPECT_EQ(CancelLabel(), "Cancel");
    // The Upgrade button stays enabled, so another run can still be started.
    EXPECT_TRUE(XRCCTRL(*dialog_, "m_btnUpgrade", wxButton)->IsEnabled());
    EXPECT_EQ(PageVersions(), (std::vector<wxString>{kOldVersion, kOldVersion, kOldVersion}));
}

} // namespace
