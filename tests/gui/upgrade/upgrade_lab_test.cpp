// The firmware upgrade from the main dialog against simulated devices in the lab: three devices of one model
// are selected, of which the second cannot be connected (nothing answers at its address). The other two have
// the lab's FTP server (vsftpd at the device's address, logging in the device's own user and password), which
// takes the upload of a type-1 package (sent whole as flash.pkg, no restart). The second device is told and
// left out: the progress counts the two connected devices only, and so does the summary. When both succeed,
// their pages show the new version and the unconnected device's page keeps its own; when one refuses the
// upload, that device is named and the counts say 1 and 1. A family-1 legacy device (config.ini as its
// settings) is upgraded through the dialog as well and comes back with the new version. With
// SETROVA_SCREENSHOT_DIR set the progress dialog is saved there as upgrade_progress.png.
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lab/labkit/device_lab.h"
#include "lab/labkit/firmware_fixtures.h"
#include "tests/gui/refresh/main_dialog_in_lab.h"
#include "tests/gui/support/gui_pump.h"
#include "tests/gui/support/gui_test_app.h"
#include "tests/gui/support/window_picture.h"
#include "tests/gui/support/window_watch.h"
#include "tests/support/lab_current.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

const char* const kUpgradeTitle = "Setrova - Firmware Upgrade";
const char* const kProgressTitle = "Firmware upgrade";
// The second generation's firmware (its version's character 13 names the generation, kept by the new one).
const char* const kOldVersion = "PN2100-SETR-0210";
const char* const kNewVersion = "PN2100-SETR-0211";
const char* const kPassword = "lab-upgrade-secret";
// Bounds for the test only: the unreachable device's connection gives up within seconds.
constexpr int kDialogWithinMs = 60000;
constexpr int kRunEndsWithinMs = 120000;
constexpr int kPaintedAfterMs = 500;

struct LabDevice {
    const char* macHex;
    const char* ipText;
    const char* macText;
    const char* line; // further keys of its device line; nullptr: nothing answers at the address
};
const LabDevice kFirst = {"025E7A610D01", "10.61.13.1", "02-5E-7A-61-0D-01", ""};
const LabDevice kUnreachable = {"025E7A610D02", "10.61.13.2", "02-5E-7A-61-0D-02", nullptr};
const LabDevice kThird = {"025E7A610D03", "10.61.13.3", "02-5E-7A-61-0D-03", ""};
const LabDevice kRefusing = {"025E7A610D04", "10.61.13.4", "02-5E-7A-61-0D-04", "ftp-refuse-upload"};

// Where the firmware file of the running test lies: the file dialog's answer.
std::string& ChosenFirmware() {
    static std::string path;
    return path;
}

const GuiTestAppRegistration kLabApp([] {
    AppOptions options;
    options.serverKeeperWaits = LabServerKeeperWaits();
    options.chooseFirmwareFile = [](wxWindow*) { return wxString::FromUTF8(ChosenFirmware()); };
    return NewLabApp(options);
});

// A second-generation camera with its FTP server and a password (lab/fixtures/gen2-ftp.params).
std::string DeviceLine(const LabDevice& device) {
    return std::string("mac=") + device.macHex + " address=" + device.ipText + " name=" + kOldVersion +
           " model=PN2100 auth=basic password=" + kPassword +
           " ftp params=" + lab::FixturePath("gen2-ftp.params") + " " + device.line;
}

// A family-1 legacy camera (lab/fixtures/legacy-family1.params): config.ini as its settings, the firmware
// by FTP, a restart of 1.5 s after it.
const LabDevice kLegacy = {"025E7A610D21", "10.61.13.21", "02-5E-7A-61-0D-21", ""};
const char* const kLegacyModel = "QN7120";
const char* const kLegacyOldVersion = "QN7120-LAB-0100";
// The name the search lists it by (the brand filter looks for the brand tag in it).
const char* const kLegacyName = "QN7120-SETR-0100";
const char* const kLegacyNewVersion = "QN7120-SETR-0200";

std::string LegacyDeviceLine() {
    return std::string("mac=") + kLegacy.macHex + " address=" + kLegacy.ipText + " name=" + kLegacyOldVersion +
           " model=" + kLegacyModel + " auth=basic password=" + kPassword +
           " ftp reboot-ms=1500 params=" + lab::FixturePath("legacy-family1.params");
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The progress dialog's message: its first static text (the time line follows it).
std::string ProgressMessage(const wxWindow& progress) {
    for (const wxWindow* child : progress.GetChildren()) {
        if (const auto* label = dynamic_cast<const wxStaticText*>(child))
            return label->GetLabel().utf8_string();
    }
    return "";
}

struct RunCase {
    const char* name;
    LabDevice third;
    std::vector<std::string> summary; // the messages after the connection error, in order
    bool allUpgraded;
    const char* pictureName; // nullptr: no picture
};

// Each case has a main dialog of its own, whose list starts empty.
class UpgradeInTheLab : public MainDialogInLab, public testing::WithParamInterface<RunCase> {
  protected:
    static void SetUpTestSuite() {
        lab::DeviceSimulator::Options options;
        for (const LabDevice& device : {kFirst, kThird, kRefusing})
            options.deviceLines.push_back(DeviceLine(device));
        options.deviceLines.push_back(LegacyDeviceLine());
        devices_ = lab::DeviceSimulator::Start(lab::Current(), lab::Current().nsDev1, options, &suiteError_);
    }
    static void TearDownTestSuite() { devices_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(devices_) << suiteError_;
        MainDialogInLab::SetUp();
    }
    void TearDown() override {
        Prompter().onShow = nullptr;
        MainDialogInLab::TearDown();
    }

    // Lists the devices as the search would, in this order, with this name and model, and selects them.
    void ListAndSelect(const std::vector<LabDevice>& devices, const char* name = kOldVersion,
                       const char* model = "PN2100") {
        for (const LabDevice& device : devices) {
            auto record = std::make_unique<DeviceRecord>();
            std::strncpy(record->deviceName, name, sizeof record->deviceName - 1);
            std::strncpy(record->modelName, model, sizeof record->modelName - 1);
            std::strncpy(record->ipText, device.ipText, sizeof record->ipText - 1);
            for (int i = 0; i < 6; ++i)
                record->mac[i] =
                    static_cast<uint8_t>(std::stoi(std::string(device.macHex).substr(i * 2, 2), nullptr, 16));
            record->httpPort = 80;
            App().PostDeviceFound(std::move(record));
        }
        auto* list = XRCCTRL(*dialog_, "m_listCtrlDevice", wxListCtrl);
        const auto listed = [&](const LabDevice& device) {
            for (long row = 0; row < list->GetItemCount(); ++row) {
                if (list->GetItemText(row, 0) == device.macText)
                    return row;
            }
            return -1L;
        };
        ASSERT_TRUE(PumpEventsUntil(
            [&] {
                for (const LabDevice& device : devices) {
                    if (listed(device) < 0)
                        return false;
                }
                return true;
            },
            5000));
        for (const LabDevice& device : devices)
            list->SetItemState(listed(device), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }

    static std::unique_ptr<lab::DeviceSimulator> devices_;
    static std::string suiteError_;
    ScopedTempDir files_{"upgrade-lab"};
};

std::unique_ptr<lab::DeviceSimulator> UpgradeInTheLab::devices_;
std::string UpgradeInTheLab::suiteError_;

TEST_P(UpgradeInTheLab, TheUnconnectedDeviceIsLeftOutOfTheCountsAndTheSummary) {
    const char* pictureDirectory = std::getenv("SETROVA_SCREENSHOT_DIR");
    const RunCase& testCase = GetParam();
    devsim::FirmwareRecipe recipe;
    recipe.kind = devsim::FirmwareKind::kPackage1;
    recipe.version = kNewVersion;
    recipe.size = 200000; // many pieces of the upload
    ChosenFirmware() = lab::MakeFirmwareFile(files_.path(), "fw.pkg", recipe);
    ListAndSelect({kFirst, kUnreachable, testCase.third});
    // The main dialog's connection to the first device, then the run's to the two others that answer.
    for (int i = 0; i < 3; ++i)
        Prompter().QueuePassword(kPassword);

    std::string firstProgress;
    bool progressGoneAtSummary = false;
    std::vector<wxString> pageVersions;
    wxString cancelLabel;
    WindowWatch upgrade(
        kUpgradeTitle,
        [&](wxWindow& window) {
            ASSERT_TRUE(ClickButton(window, "m_btnSelectFirmware"));
            ASSERT_TRUE(XRCCTRL(window, "m_btnUpgrade", wxButton)->IsEnabled());
            ASSERT_TRUE(ClickButton(window, "m_btnUpgrade")); // returns once the connected devices run

            wxWindow* progress = ShownWindowTitled(kProgressTitle);
            ASSERT_NE(progress, nullptr) << "no progress dialog titled " << kProgressTitle;
            firstProgress = ProgressMessage(*progress);
            EXPECT_FALSE(window.IsEnabled()) << "the upgrade dialog takes input during the run";
            Prompter().onShow = [&](const PromptMessage& message) {
                if (message.caption == "Upgrade Firmware")
                    progressGoneAtSummary = ShownWindowTitled(kProgressTitle) == nullptr;
            };
            if (pictureDirectory && testCase.pictureName) {
                const std::string path = std::string(pictureDirectory) + "/" + testCase.pictureName;
                PumpEventsFor(kPaintedAfterMs);
                if (ShownWindowTitled(kProgressTitle) == progress) {
                    EXPECT_TRUE(SaveWindowPicture(*progress, path));
                }
            }
            ASSERT_TRUE(PumpEventsUntil([] { return ShownWindowTitled(kProgressTitle) == nullptr; },
                                        kRunEndsWithinMs));
            Prompter().onShow = nullptr;

            auto* pages = XRCCTRL(window, "m_nbUpdateDeviceList", wxNotebook);
            for (size_t page = 0; page < pages->GetPageCount(); ++page) {
                pages->SetSelection(page);
                pageVersions.push_back(
                    XRCCTRL(*pages->GetPage(page), "m_staticTextServerFirmwareVer", wxStaticText)
                        ->GetLabel());
            }
            cancelLabel = XRCCTRL(window, "m_btnUpgradeCancel", wxButton)->GetLabel();
            ClickButton(window, "m_btnUpgradeCancel");
        },
        kDialogWithinMs);

    Click("m_btnUpgrade"); // returns when the upgrade dialog has closed
    ASSERT_TRUE(upgrade.Acted()) << "the upgrade dialog did not open: "
                                 << testing::PrintToString(TakeMessages());

    // The password prompts, the keeper's question about the unreachable device (answered No; nothing
    // answers it, so the legacy probe after the parameter probe ends in a time-out) and the upgrade's word
    // on it, then the summary.
    const std::string passwordPrompt = "|Please enter the administrator password:";
    std::vector<std::string> expected = {
        std::string("Connecting to the device ") + kFirst.macText + passwordPrompt,
        std::string("Connecting to the device ") + kFirst.macText + passwordPrompt,
        "Connect timeout|Connecting to the device timeout.\nDo you want to try again?",
        std::string("Connect error|Cannot connect to the device ") + kUnreachable.macText +
            ". Ignore the upgrade of this device!",
        std::string("Connecting to the device ") + testCase.third.macText + passwordPrompt,
    };
    expected.insert(expected.end(), testCase.summary.begin(), testCase.summary.end());
    EXPECT_EQ(TakeMessages(), expected);

    // The counts are of the two connected devices only.
    EXPECT_EQ(firstProgress,
              "Firmware upgrade is in progress.\n0/2 upgrade is completed. 2/2 is on going...");
    EXPECT_TRUE(progressGoneAtSummary) << "the progress outlived the run";
    EXPECT_EQ(cancelLabel, "Close");

    // After a run without failures the upgraded devices' pages show the new version; the device that was
    // not connected keeps its own.
    const wxString upgraded = testCase.allUpgraded ? kNewVersion : kOldVersion;
    EXPECT_EQ(pageVersions, (std::vector<wxString>{upgraded, kOldVersion, upgraded}));

    // The package reached the devices that took it whole, as flash.pkg.
    const std::string firmware = ReadFile(ChosenFirmware());
    EXPECT_EQ(ReadFile(devices_->FtpRoot(kFirst.macHex) + "/flash.pkg"), firmware);
    EXPECT_EQ(ReadFile(devices_->FtpRoot(testCase.third.macHex) + "/flash.pkg"),
              testCase.allUpgraded ? firmware : "");
}

// A legacy device is upgraded through the dialog as the others are: it logs in through the keeper's legacy
// adapter, takes the firmware and comes back from its restart with the new version, which its page shows.
TEST_F(UpgradeInTheLab, ALegacyDeviceComesBackWithTheNewVersion) {
    devsim::FirmwareRecipe recipe;
    recipe.kind = devsim::FirmwareKind::kRawMarker;
    recipe.version = kLegacyNewVersion;
    ChosenFirmware() = lab::MakeFirmwareFile(files_.path(), "QN7120-SETR-0200.bin", recipe);
    ListAndSelect({kLegacy}, kLegacyName, kLegacyModel);
    // The main dialog's connection, then the run's.
    for (int i = 0; i < 2; ++i)
        Prompter().QueuePassword(kPassword);

    wxString pageVersion;
    WindowWatch upgrade(
        kUpgradeTitle,
        [&](wxWindow& window) {
            ASSERT_TRUE(ClickButton(window, "m_btnSelectFirmware"));
            ASSERT_TRUE(XRCCTRL(window, "m_btnUpgrade", wxButton)->IsEnabled());
            ASSERT_TRUE(ClickButton(window, "m_btnUpgrade"));
            ASSERT_TRUE(PumpEventsUntil([] { return ShownWindowTitled(kProgressTitle) == nullptr; },
                                        kRunEndsWithinMs));
            pageVersion = XRCCTRL(*XRCCTRL(window, "m_nbUpdateDeviceList", wxNotebook)->GetPage(0),
                                  "m_staticTextServerFirmwareVer", wxStaticText)
                              ->GetLabel();
            ClickButton(window, "m_btnUpgradeCancel");
        },
        kDialogWithinMs);
    Click("m_btnUpgrade");
    ASSERT_TRUE(upgrade.Acted()) << "the upgrade dialog did not open: "
                                 << testing::PrintToString(TakeMessages());

    const std::vector<std::string> lines = TakeMessages();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Upgrade Firmware|Firmware upgrade for all selected devices succeeded.")
        << testing::PrintToString(lines);
    EXPECT_EQ(pageVersion, kLegacyNewVersion);
    std::string version;
    EXPECT_TRUE(devices_->Param(kLegacy.macHex, "system_info_firmwareversion", &version));
    EXPECT_EQ(version, kLegacyNewVersion);
    std::string address;
    EXPECT_TRUE(devices_->Param(kLegacy.macHex, "network_ipaddress", &address));
    EXPECT_EQ(address, kLegacy.ipText);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, UpgradeInTheLab,
    testing::Values(
        RunCase{"BothSucceed",
                kThird,
                {"Upgrade Firmware|Firmware upgrade for all selected devices succeeded."},
                true,
                "upgrade_progress.png"},
        RunCase{
            "TheThirdRefusesTheUpload",
            kRefusing,
            {std::string("Firmware upgrade|Firmware upgrade for the device  (MAC = ") + kRefusing.macText +
                 " ) Failed!",
             "Upgrade Firmware|The number of devices is upgraded successfully :1.\nThe number of devices is "
             "upgraded failed :1.\n"},
            false,
            nullptr}),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

} // namespace
