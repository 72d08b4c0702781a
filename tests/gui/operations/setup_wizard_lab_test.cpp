// The setup wizard opened from the main dialog against simulated devices: the System page's checks, the
// tabs that only Next and Back may change, a Back and Next walk that asks nothing again, the Apply page's
// summary, Cancel, and a whole manual setup that leaves exactly the new host name and password on the
// device after its reboot. With SETROVA_SCREENSHOT_DIR set, the System page (manual and smart) and the
// Apply page are saved there.
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/device_operations.h"
#include "app/main_dialog.h"
#include "devctl/api/server_controller.h"
#include "lab/labkit/device_lab.h"
#include "tests/gui/operations/operations_in_lab.h"
#include "tests/gui/support/gui_driver.h"
#include "tests/gui/support/gui_pump.h"
#include "tests/gui/support/window_watch.h"
#include "tests/gui/support/wizard_driver.h"
#include "tests/support/lab_current.h"
#include "tests/support/mac_text.h"

namespace {

const char* const kWizardTitle = "Setrova - Setup Your Device";
const char* const kSearchWaitTitle = "Search Devices";
constexpr int kSearchWaitEndsWithinMs = 15000;
constexpr int kApplyWithinMs = 90000;

// A parameter-model device without a password, and a second-generation one with a password that reboots.
const char* const kParamMac = "025E7A610901";
const char* const kParamIp = "10.61.9.1";
const char* const kApplyMac = "025E7A610902";
const char* const kApplyIp = "10.61.9.2";
const char* const kOldPassword = "old-pw";

const char* const kTabVeto = "Go to other pages|Please use \"Next\" or \"Back\" button to go to other pages!\n";

std::string DeviceLine(const char* macHex, const char* ipText, const char* params, const char* extra) {
    return std::string("mac=") + macHex + " address=" + ipText + " name=PN2100-SETR-" +
           std::string(macHex).substr(6) + " model=PN2100 params=" + lab::FixturePath(params) + " " + extra;
}

wxNotebook& Notebook(wxWindow& wizard) { return *dynamic_cast<wxNotebook*>(wizard.FindWindow("m_nbSetup")); }

// A real mouse click on the first tab, at the notebook's top left where the tabs begin. The test sees from
// the veto's message that the click landed.
void ClickFirstTab(wxNotebook& notebook) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(notebook.ClientToScreen(wxPoint(30, 18)));
    PumpEventsFor(100);
    mouse.MouseClick();
    PumpEventsFor(300);
}

// The Next button of the page shown, whichever page it is.
const char* NextButtonOf(const wxString& panel) {
    static const std::pair<const char*, const char*> kNext[] = {
        {"pnlSystem", "m_btnSystem_Next"},          {"pnlNetwork_LAN", "m_btnNetwork_LANNext"},
        {"pnlNetwork_PPPoE", "m_btnNetwork_PPPoENext"}, {"pnlNetwork_UPnP", "m_btnNetwork_UPnPNext"},
        {"pnlNetwork_DDNS", "m_btnNetwork_DDNSNext"},
    };
    for (const auto& [name, button] : kNext)
        if (panel == name)
            return button;
    return nullptr;
}

// Presses Next page after page (the questions answered No) until the Apply page; false when it is not
// reached within a few pages.
bool WalkToApply(wxWindow& wizard) {
    for (int page = 0; page < 8 && ShownPanel(wizard) != "pnlApply"; ++page) {
        const char* next = NextButtonOf(ShownPanel(wizard));
        if (next == nullptr || !ClickButton(wizard, next))
            return false;
    }
    return ShownPanel(wizard) == "pnlApply";
}

// Whether the notebook holds the panel of that name.
bool Appended(wxWindow& wizard, const char* panel) {
    wxNotebook& notebook = Notebook(wizard);
    for (size_t page = 0; page < notebook.GetPageCount(); ++page)
        if (notebook.GetPage(page)->GetName() == panel)
            return true;
    return false;
}

class SetupWizardInTheLab : public OperationsInLab {
  protected:
    static void SetUpTestSuite() {
        devices_ = lab::DeviceSimulator::Start(
            lab::Current(), lab::Current().nsDev1,
            {{DeviceLine(kParamMac, kParamIp, "gen7-parameter-model.params", "reboot-ms=3000"),
              DeviceLine(kApplyMac, kApplyIp, "gen2-general.params",
                         "reboot-ms=3000 auth=digest password=old-pw")},
             {}},
            &suiteError_);
    }
    static void TearDownTestSuite() { devices_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(devices_) << suiteError_;
        OperationsInLab::SetUp();
        // The previous test's refresh opens its wait window a moment after the wizard has ended.
        PumpEventsUntil([] { return ShownWindowTitled(kSearchWaitTitle) != nullptr; }, 2000);
        ASSERT_TRUE(PumpEventsUntil([] { return ShownWindowTitled(kSearchWaitTitle) == nullptr; },
                                    kSearchWaitEndsWithinMs));
    }

    // Opens the wizard with the main dialog's button and runs `script` on it; returns when the wizard has
    // ended.
    void RunWizard(const char* button, const std::function<void(wxWindow&)>& script) {
        WindowWatch watch(kWizardTitle, [&](wxWindow& wizard) {
            script(wizard);
            // A script that failed early must not leave the wizard waiting for a user.
            if (auto* dialog = dynamic_cast<wxDialog*>(&wizard); HasFailure() && dialog && dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
        });
        Click(button);
        EXPECT_TRUE(watch.Acted()) << "the wizard was not shown";
    }

    static bool Rebooted(const char* macHex) {
        for (const lab::DeviceSimulator::Event& event : devices_->Events())
            if (event.device == macHex && event.kind == "reboot")
                return true;
        return false;
    }

    static std::unique_ptr<lab::DeviceSimulator> devices_;
    static std::string suiteError_;
};

std::unique_ptr<lab::DeviceSimulator> SetupWizardInTheLab::devices_;
std::string SetupWizardInTheLab::suiteError_;

TEST_F(SetupWizardInTheLab, ManualSetupChecksTheSystemPageAndMovesOnlyByNextAndBack) {
    ListAndSelect(kParamMac, kParamIp);
    std::vector<std::string> questions;
    RunWizard("m_btnSetup", [&](wxWindow& wizard) {
        EXPECT_EQ(ShownPanel(wizard), "pnlSystem");
        EXPECT_EQ(Notebook(wizard).GetPageText(0), "Step 1>> System");
        EXPECT_TRUE(wizard.FindWindow("m_pnlDateTime")->IsShown());
        SaveScreenshot(wizard, "setup_system_manual.png");

        // The host name counts UTF-8 bytes on this device: 20 three-byte characters fill the 60 bytes.
        const wxString threeByte = wxString::FromUTF8("\xE6\x97\xA5");
        wxString twenty;
        for (int i = 0; i < 20; ++i)
            twenty += threeByte;
        EXPECT_TRUE(TypeIntoBox(wizard, "m_textSystem_Hostname", twenty + threeByte));
        EXPECT_TRUE(ClickRadio(wizard, "m_radioBtnSystem_DateTime_Manual"));
        EXPECT_TRUE(dynamic_cast<wxTextCtrl*>(wizard.FindWindow("m_textCtrlTime"))->IsEditable());
        EXPECT_TRUE(TypeIntoBox(wizard, "m_textCtrlTime", "12:00:00"));
        ClickButton(wizard, "m_btnSystem_Next");
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Hostname Error|The length of hostname is incorrect, "
                                                           "the maximum length of hostname is 60."});
        EXPECT_TRUE(TypeIntoBox(wizard, "m_textSystem_Hostname", twenty));
        EXPECT_TRUE(TypeIntoBox(wizard, "m_textCtrlTime", "24:00:00"));
        ClickButton(wizard, "m_btnSystem_Next");
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Error|Incorrect Time Format"});
        EXPECT_EQ(ShownPanel(wizard), "pnlSystem");

        // Next on each page (the questions answered No) leads to the Apply page.
        EXPECT_TRUE(TypeIntoBox(wizard, "m_textCtrlTime", "23:59:59"));
        ClickButton(wizard, "m_btnSystem_Next");
        EXPECT_NE(ShownPanel(wizard), "pnlSystem");
        ASSERT_TRUE(WalkToApply(wizard)) << ShownPanel(wizard);
        questions = TakeMessages();
        const size_t pages = Notebook(wizard).GetPageCount();
        EXPECT_EQ(Notebook(wizard).GetPageText(pages - 1), wxString::Format("Step %zu>> Apply", pages));
        EXPECT_TRUE(wizard.FindWindow("m_bitmapApply_System")->IsShown());
        EXPECT_EQ(wizard.FindWindow("m_staticTextApply_System")->GetLabel(), "System/Date/Time");
        const std::pair<const char*, const char*> kSummary[] = {
            {"m_bitmapApply_PPPoE", "pnlNetwork_PPPoE"}, {"m_bitmapApply_Network", "pnlNetwork_LAN"},
            {"m_bitmapApply_UPnP", "pnlNetwork_UPnP"},   {"m_bitmapApply_DDNS", "pnlNetwork_DDNS"},
            {"m_bitmapApply_Wireless", "pnlNetwork_WirelessClassic"}};
        for (const auto& [picture, panel] : kSummary)
            EXPECT_EQ(wizard.FindWindow(picture)->IsShown(), Appended(wizard, panel)) << picture;
        SaveScreenshot(wizard, "setup_apply.png");

        // A user's click on the first tab is refused with a message.
        ClickFirstTab(Notebook(wizard));
        PumpEventsUntil([] { return !Prompter().Lines().empty(); }, 2000);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{kTabVeto});
        EXPECT_EQ(ShownPanel(wizard), "pnlApply");

        // Back and Next again walk the same pages without a question.
        ClickButton(wizard, "m_btnNetwork_ApplyBack");
        EXPECT_NE(ShownPanel(wizard), "pnlApply");
        EXPECT_TRUE(WalkToApply(wizard));
        EXPECT_EQ(Notebook(wizard).GetPageCount(), pages);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{});

        ClickButton(wizard, "m_btnNetwork_ApplyCancel");
    });
    // This device offers PPPoE (a parameter-model device with network_type); the scripted No leads on.
    ASSERT_FALSE(questions.empty());
    EXPECT_EQ(questions.front(), "Network Type|Do you want to setup PPPoE for the device?");
    EXPECT_EQ(ShownWindowTitled(kWizardTitle), nullptr);
    EXPECT_FALSE(Rebooted(kParamMac)) << "Cancel applied the settings";
}

TEST_F(SetupWizardInTheLab, AManualSetupLeavesTheNewHostNameAndPasswordOnTheDevice) {
    const char* const kNewHostName = "Porch-Cam";
    const char* const kNewPassword = "NewPass1";
    ListAndSelect(kApplyMac, kApplyIp);
    Prompter().QueuePassword(std::string(kOldPassword));
    RunWizard("m_btnSetup", [&](wxWindow& wizard) {
        EXPECT_TRUE(TypeIntoBox(wizard, "m_textSystem_Hostname", kNewHostName));
        EXPECT_TRUE(TypeIntoBox(wizard, "m_textSystem_Password", kNewPassword));
        EXPECT_TRUE(TypeIntoBox(wizard, "m_textSystem_ConfirmPwd", kNewPassword));
        ASSERT_TRUE(WalkToApply(wizard)) << ShownPanel(wizard);
        ClickButton(wizard, "m_btnNetwork_ApplyApply");
        EXPECT_NE(ShownWindowTitled("Apply Settings"), nullptr) << "no progress dialog";
    });
    // Click returns once the wizard has ended and its result has been told.
    const std::vector<std::string> lines = TakeMessages();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Apply Setting Status|Applying settings to the device succeeded!")
        << testing::PrintToString(lines);
    std::string hostName;
    EXPECT_TRUE(devices_->Param(kApplyMac, "system_hostname", &hostName));
    EXPECT_EQ(hostName, kNewHostName);
    EXPECT_TRUE(Rebooted(kApplyMac));

    // The device now takes the new password, and no longer the old one.
    for (const auto& [password, accepted] : {std::pair{kNewPassword, true}, std::pair{kOldPassword, false}}) {
        ServerInfo info{};
        std::snprintf(info.host, sizeof info.host, "%s", kApplyIp);
        std::snprintf(info.user, sizeof info.user, "root");
        std::snprintf(info.password, sizeof info.password, "%s", password);
        info.httpPort = 80;
        info.timeoutMs = 5000;
        std::vector<char> reply(4096);
        uint32_t size = static_cast<uint32_t>(reply.size());
        EXPECT_EQ(ServerController_SendRequestBlock(App().Controller(), &info, "/cgi-bin/sysinfo.cgi", 0,
                                                    reply.data(), &size, 5000) == 0,
                  accepted)
            << password;
    }
}

TEST_F(SetupWizardInTheLab, SmartSetupHidesTheDateAndTime) {
    // Straight through the operations: the main dialog offers smart setup only on a PC with Internet. Last
    // of the suite, as it leaves the main dialog's search as the operation found it.
    DeviceRecord device{};
    MacBytesOf(kParamMac, device.mac);
    std::snprintf(device.ipText, sizeof device.ipText, "%s", kParamIp);
    device.httpPort = 80;
    bool shown = false;
    WindowWatch watch(kWizardTitle, [&](wxWindow& wizard) {
        shown = true;
        EXPECT_EQ(ShownPanel(wizard), "pnlSystem");
        EXPECT_FALSE(wizard.FindWindow("m_pnlDateTime")->IsShown());
        SaveScreenshot(wizard, "setup_system_smart.png");
        ClickButton(wizard, "m_btnSystem_Cancel");
    });
    App().Operations().Setup(dialog_, device, true);
    EXPECT_TRUE(shown);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
}

} // namespace
