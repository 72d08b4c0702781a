// The firmware upgrade from the main dialog against simulated devices in the lab: three devices of one model
// are selected, of which the second cannot be connected (nothing answers at its address). Each of the other
// two has a scripted FTP server at its own address in the device namespace, which takes the upload of a
// type-1 package (sent whole as flash.pkg, no restart). The second device is told and left out: the progress
// counts run over the two connected devices only, and so does the summary. When both succeed, their pages
// show the new version and the unconnected device's page keeps its own; when one refuses the upload, that
// device is named and the counts say 1 and 1. With SETROVA_SCREENSHOT_DIR set the progress dialog is saved
// there as upgrade_progress.png.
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
#include "tests/support/namespace_thread.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/scripted_ftp_server.h"

namespace {

using test_support::FtpAnswer;
using test_support::Passive;
using test_support::ReceiveData;
using test_support::Reply;
using test_support::ReplyInPieces;
using test_support::ScriptedFtpServer;

const char* const kUpgradeTitle = "Setrova - Firmware Upgrade";
const char* const kProgressTitle = "Firmware upgrade";
const char* const kOldVersion = "PN2100-SETR-0104a";
const char* const kNewVersion = "PN2100-SETR-0105a";
constexpr uint16_t kFtpPort = 21; // the devices' own
// Bounds for the test only: the unreachable device's connection gives up after a few seconds.
constexpr int kDialogWithinMs = 60000;
constexpr int kRunEndsWithinMs = 120000;
constexpr int kPaintedAfterMs = 500;
// The second device's FTP server greets this much later, so the progress shows the first device done
// while the second still runs.
constexpr int kSlowGreetingMs = 3000;

struct LabDevice {
    const char* macHex;
    const char* ipText;
    const char* macText;
    bool simulated; // false: nothing answers at the address
};
const LabDevice kDevices[] = {
    {"025E7A610D01", "10.61.13.1", "02-5E-7A-61-0D-01", true},
    {"025E7A610D02", "10.61.13.2", "02-5E-7A-61-0D-02", false},
    {"025E7A610D03", "10.61.13.3", "02-5E-7A-61-0D-03", true},
};

// Where the firmware file of the running test lies: the file dialog's answer.
std::string& ChosenFirmware() {
    static std::string path;
    return path;
}

// The keeper's lab waits: a device that does not answer is given up after a few seconds.
ServerKeeperWaits LabKeeperWaits() {
    ServerKeeperWaits waits;
    waits.requestTimeoutMs = 3000;
    waits.probeAttempts = 2;
    waits.probePauseMs = 200;
    waits.aliveEchoMs = 2000;
    return waits;
}

const GuiTestAppRegistration kLabApp([] {
    AppOptions options;
    options.serverKeeperWaits = LabKeeperWaits();
    options.chooseFirmwareFile = [](wxWindow*) { return wxString::FromUTF8(ChosenFirmware()); };
    return NewLabApp(options);
});

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The lab's second-generation camera, answering the upgrade's device-information read: its FTP port, and
// its reset flag as the one digit that read takes.
const char* const kParamsName = "upgrade-camera.params";
std::string UpgradeCameraParams() {
    std::string params = ReadFile(lab::FixturePath("gen2-general.params"));
    const std::string reset = "network_resetip='Yes'";
    const size_t at = params.find(reset);
    if (at != std::string::npos)
        params.replace(at, reset.size(), "network_resetip='0'");
    return params + "network_ftp_port='" + std::to_string(kFtpPort) + "'\r\n";
}

std::string DeviceLine(const LabDevice& device) {
    return std::string("mac=") + device.macHex + " address=" + device.ipText + " name=" + kOldVersion +
           " model=PN2100 params=" + kParamsName;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line;
    return all;
}

// The progress dialog's message: its first static text (the time line follows it).
std::string ProgressMessage(const wxWindow& progress) {
    for (const wxWindow* child : progress.GetChildren()) {
        if (const auto* label = dynamic_cast<const wxStaticText*>(child))
            return label->GetLabel().utf8_string();
    }
    return "";
}

// An FTP server of one device: login, then one upload answered with `store`.
std::vector<FtpAnswer> UploadScript(FtpAnswer store) {
    return {Reply("331 Password required\r\n"), Reply("230 Logged in\r\n"), Reply("200 Type set\r\n"),
            Passive(), std::move(store)};
}

class UpgradeInTheLab : public MainDialogInLab {
  protected:
    static void SetUpTestSuite() {
        lab::DeviceSimulator::Options options;
        options.fixtures.emplace_back(kParamsName, UpgradeCameraParams());
        for (const LabDevice& device : kDevices) {
            if (device.simulated)
                options.deviceLines.push_back(DeviceLine(device));
        }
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

    // Starts the FTP servers of the simulated devices at their addresses in the device namespace: the
    // first answers at once, the third greets late and answers its upload with `thirdStore`.
    void StartFtpServers(FtpAnswer thirdStore) {
        std::string error;
        ASSERT_TRUE(RunInNetworkNamespace(
            lab::Current().nsDev1,
            [&] {
                first_ = std::make_unique<ScriptedFtpServer>(
                    Reply("220 Ready\r\n"), UploadScript(ReceiveData()), kFtpPort, kDevices[0].ipText);
                third_ = std::make_unique<ScriptedFtpServer>(
                    ReplyInPieces({"220-Welcome\r\n", "220 Ready\r\n"}, kSlowGreetingMs),
                    UploadScript(std::move(thirdStore)), kFtpPort, kDevices[2].ipText);
            },
            &error))
            << error;
    }

    // Lists the three devices as the search would and selects them all.
    void ListAndSelectAll() {
        for (const LabDevice& device : kDevices) {
            auto record = std::make_unique<DeviceRecord>();
            std::strncpy(record->deviceName, kOldVersion, sizeof record->deviceName - 1);
            std::strncpy(record->modelName, "PN2100", sizeof record->modelName - 1);
            std::strncpy(record->ipText, device.ipText, sizeof record->ipText - 1);
            for (int i = 0; i < 6; ++i)
                record->mac[i] =
                    static_cast<uint8_t>(std::stoi(std::string(device.macHex).substr(i * 2, 2), nullptr, 16));
            record->httpPort = 80;
            App().PostDeviceFound(std::move(record));
        }
        auto* list = XRCCTRL(*dialog_, "m_listCtrlDevice", wxListCtrl);
        ASSERT_TRUE(PumpEventsUntil([&] { return list->GetItemCount() == 3; }, 5000));
        for (long row = 0; row < list->GetItemCount(); ++row)
            list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }

    static std::unique_ptr<lab::DeviceSimulator> devices_;
    static std::string suiteError_;
    std::unique_ptr<ScriptedFtpServer> first_;
    std::unique_ptr<ScriptedFtpServer> third_;
    ScopedTempDir files_{"upgrade-lab"};
};

std::unique_ptr<lab::DeviceSimulator> UpgradeInTheLab::devices_;
std::string UpgradeInTheLab::suiteError_;

struct RunCase {
    const char* name;
    FtpAnswer thirdStore;
    std::vector<std::string> summary; // the messages after the connection error, in order
    bool allUpgraded;
    const char* pictureName; // nullptr: no picture
};

TEST_F(UpgradeInTheLab, TheUnconnectedDeviceIsLeftOutOfTheCountsAndTheSummary) {
    const std::string connectError = std::string("Connect error|Cannot connect to the device ") +
                                     kDevices[1].macText + ". Ignore the upgrade of this device!";
    const RunCase cases[] = {
        {"both succeed",
         ReceiveData(),
         {"Upgrade Firmware|Firmware upgrade for all selected devices succeeded."},
         true,
         "upgrade_progress.png"},
        {"the third refuses the upload",
         Reply("553 Could not create file\r\n"),
         {std::string("Firmware upgrade|Firmware upgrade for the device  (MAC = ") + kDevices[2].macText +
              " ) Failed!",
          "Upgrade Firmware|The number of devices is upgraded successfully :1.\nThe number of devices is "
          "upgraded "
          "failed :1.\n"},
         false,
         nullptr},
    };
    const char* pictureDirectory = std::getenv("SETROVA_SCREENSHOT_DIR");
    for (const RunCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        devsim::FirmwareRecipe recipe;
        recipe.kind = devsim::FirmwareKind::kPackage1;
        recipe.version = kNewVersion;
        recipe.size = 20000; // several pieces of the upload
        ChosenFirmware() = lab::MakeFirmwareFile(files_.path(), "fw.pkg", recipe);
        StartFtpServers(testCase.thirdStore);
        ListAndSelectAll();

        std::vector<std::string> progressTexts;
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
                progressTexts.push_back(ProgressMessage(*progress));
                EXPECT_FALSE(window.IsEnabled()) << "the upgrade dialog takes input during the run";
                if (pictureDirectory && testCase.pictureName) {
                    PumpEventsFor(kPaintedAfterMs);
                    const std::string path = std::string(pictureDirectory) + "/" + testCase.pictureName;
                    if (ShownWindowTitled(kProgressTitle) == progress) {
                        EXPECT_TRUE(SaveWindowPicture(*progress, path));
                    }
                }
                Prompter().onShow = [&](const PromptMessage& message) {
                    if (message.caption == "Upgrade Firmware")
                        progressGoneAtSummary = ShownWindowTitled(kProgressTitle) == nullptr;
                };
                // Every change of the progress text is seen: each finished device changes it once.
                ASSERT_TRUE(PumpEventsUntil(
                    [&] {
                        if (wxWindow* shown = ShownWindowTitled(kProgressTitle)) {
                            const std::string text = ProgressMessage(*shown);
                            if (text != progressTexts.back())
                                progressTexts.push_back(text);
                            return false;
                        }
                        return true;
                    },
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

        // The keeper's question about the unreachable device (answered No), the upgrade's word on it, then
        // the summary.
        std::vector<std::string> expected = {
            "Connect error|Connecting to the device error.\nDo you want to try again?", connectError};
        expected.insert(expected.end(), testCase.summary.begin(), testCase.summary.end());
        EXPECT_EQ(TakeMessages(), expected);

        // The counts run over the two connected devices: 0/2, then 1/2 (the last closes the dialog).
        EXPECT_EQ(progressTexts,
                  (std::vector<std::string>{
                      "Firmware upgrade is in progress.\n0/2 upgrade is completed. 2/2 is on going...",
                      "Firmware upgrade is in progress.\n1/2 upgrade is completed. 1/2 is on going...",
                  }));
        EXPECT_TRUE(progressGoneAtSummary) << "the progress outlived the run";
        EXPECT_EQ(cancelLabel, "Close");

        // After a run without failures the upgraded devices' pages show the new version; the device that was
        // not connected keeps its own.
        const wxString upgraded = testCase.allUpgraded ? kNewVersion : kOldVersion;
        EXPECT_EQ(pageVersions, (std::vector<wxString>{upgraded, kOldVersion, upgraded}));

        // What the devices' FTP servers were sent: the package whole, as flash.pkg, by both.
        const std::string firmware = ReadFile(ChosenFirmware());
        for (ScriptedFtpServer* server : {first_.get(), third_.get()}) {
            ASSERT_TRUE(server->WaitFinished(10000));
            EXPECT_EQ(Joined(server->Commands())
                          .rfind("USER root\r\nPASS\r\nTYPE I\r\nPASV\r\nSTOR flash.pkg\r\n", 0),
                      0u)
                << Joined(server->Commands());
        }
        ASSERT_EQ(first_->Stored().size(), 1u);
        EXPECT_EQ(first_->Stored()[0], firmware);
        first_.reset();
        third_.reset();
    }
}

} // namespace
