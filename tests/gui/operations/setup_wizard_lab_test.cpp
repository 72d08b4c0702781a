// The setup wizard opened from the main dialog against simulated devices: the System page's checks, the
// tabs that only Next and Back may change, a Back and Next walk that asks nothing again, the Apply page's
// summary, Cancel, a whole manual setup that leaves exactly the new host name and password on the device
// after its reboot, and a smart setup started with the main dialog's Smart Setup button that leaves its
// settings on the device, back from its reboot at the address of its DHCP lease. With
// SETROVA_SCREENSHOT_DIR set, the System page (manual and smart) and the Apply page are saved there.
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include <fstream>
#include <sstream>

#include "app/device_operations.h"
#include "app/main_dialog.h"
#include "lab/labkit/device_lab.h"
#include "settings/setup_flow.h"
#include "tests/gui/operations/device_readback.h"
#include "tests/gui/operations/operations_in_lab.h"
#include "tests/gui/support/gui_driver.h"
#include "tests/gui/support/gui_pump.h"
#include "tests/gui/support/window_watch.h"
#include "tests/gui/support/wizard_driver.h"
#include "tests/support/lab_current.h"
#include "tests/support/mac_text.h"
#include "tests/support/root_login.h"

namespace {

constexpr int kApplyWithinMs = 90000;

// A parameter-model device without a password; a second-generation one with a password that reboots; a
// parameter-model one with a password, the smart setup's feature bit, a mobile stream and a DHCP lease.
const char* const kParamMac = "025E7A610901";
const char* const kParamIp = "10.61.9.1";
const char* const kApplyMac = "025E7A610902";
const char* const kApplyIp = "10.61.9.2";
const char* const kSmartMac = "025E7A610903";
const char* const kSmartIp = "10.61.9.3";
const char* const kSmartLeaseIp = "10.61.9.23";
const char* const kOldPassword = "old-pw";

// Bit 0 of the discovery capability word: the device can be set up by the smart setup.
constexpr uint32_t kSmartSetupFeature = 0x1;
// The parameter fixture of the smart setup's device: the parameter-model one with the resolutions that
// switching its mobile stream on reads first.
const char* const kMobileFixtureName = "gen7-mobile.params";
const char* const kMobileResolutions = "capability_videoin_resolution='640x480,320x240,176x144'";

const char* const kAppliedSuccess = "Apply Setting Status|Applying settings to the device succeeded!";

const char* const kTabVeto = "Go to other pages|Please use \"Next\" or \"Back\" button to go to other pages!\n";

// `params`: a fixture's path, or the name of a parameter list written beside the device file.
std::string DeviceLine(const char* macHex, const char* ipText, const std::string& params,
                       const std::string& extra) {
    return std::string("mac=") + macHex + " address=" + ipText + " name=PN2100-SETR-" +
           std::string(macHex).substr(6) + " model=PN2100 params=" + params + " " + extra;
}

// The parameter-model fixture with the mobile stream's resolutions added.
std::string MobileFixture() {
    std::ifstream in(lab::FixturePath("gen7-parameter-model.params"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf() << kMobileResolutions << "\r\n";
    return text.str();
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
            {{DeviceLine(kParamMac, kParamIp, lab::FixturePath("gen7-parameter-model.params"), "reboot-ms=3000"),
              DeviceLine(kApplyMac, kApplyIp, lab::FixturePath("gen2-general.params"),
                         "reboot-ms=3000 auth=digest password=old-pw"),
              DeviceLine(kSmartMac, kSmartIp, kMobileFixtureName,
                         std::string("reboot-ms=3000 auth=digest password=old-pw dhcp-address=") + kSmartLeaseIp)},
             {{kMobileFixtureName, MobileFixture()}}},
            &suiteError_);
    }
    static void TearDownTestSuite() { devices_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(devices_) << suiteError_;
        OperationsInLab::SetUp();
        // The previous test's refresh opens its wait window a moment after the wizard has ended.
        ASSERT_TRUE(SearchAfterTheOperationEnded());
        analysedNetworkCase_ = App().NetworkType();
    }

    // A test may choose another network case on the main dialog; the next test starts with the one before.
    void TearDown() override {
        App().SetNetworkType(analysedNetworkCase_);
        OperationsInLab::TearDown();
    }

    static std::string Param(const char* macHex, const char* name) { return DeviceParam(*devices_, macHex, name); }

    // Whether the device takes `password` for root at `ipText`.
    bool TakesPassword(const char* ipText, const char* password) {
        return RootLogin(App().Controller(), ipText, password) == 0;
    }

    static std::unique_ptr<lab::DeviceSimulator> devices_;
    static std::string suiteError_;
    uint32_t analysedNetworkCase_ = kCaseUnconnected;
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
        ASSERT_TRUE(WalkToPage(wizard, "pnlApply")) << ShownPanel(wizard);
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
        EXPECT_TRUE(WalkToPage(wizard, "pnlApply"));
        EXPECT_EQ(Notebook(wizard).GetPageCount(), pages);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{});

        ClickButton(wizard, "m_btnNetwork_ApplyCancel");
    });
    // This device offers PPPoE (a parameter-model device with network_type); the scripted No leads on.
    ASSERT_FALSE(questions.empty());
    EXPECT_EQ(questions.front(), "Network Type|Do you want to setup PPPoE for the device?");
    EXPECT_EQ(ShownWindowTitled(kSetupWizardTitle), nullptr);
    EXPECT_EQ(DeviceEventCount(*devices_, kParamMac, "reboot"), 0u) << "Cancel applied the settings";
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
        ASSERT_TRUE(WalkToPage(wizard, "pnlApply")) << ShownPanel(wizard);
        ClickButton(wizard, "m_btnNetwork_ApplyApply");
        EXPECT_NE(ShownWindowTitled("Apply Settings"), nullptr) << "no progress dialog";
    });
    // Click returns once the wizard has ended and its result has been told.
    const std::vector<std::string> lines = TakeMessages();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), kAppliedSuccess) << testing::PrintToString(lines);
    EXPECT_TRUE(AccessInfoShown()) << "no access information after the apply";
    EXPECT_EQ(Param(kApplyMac, "system_hostname"), kNewHostName);
    EXPECT_GT(DeviceEventCount(*devices_, kApplyMac, "reboot"), 0u);

    // The device now takes the new password, and no longer the old one.
    EXPECT_TRUE(TakesPassword(kApplyIp, kNewPassword));
    EXPECT_FALSE(TakesPassword(kApplyIp, kOldPassword));
}

// The network case chosen on the main dialog is a private address by DHCP behind a router without UPnP port
// forwarding: the smart setup asks no network question, turns the device's DHCP on and its UPnP port
// forwarding off; the DDNS page is not in this build, and the one question left is the mobile access, which
// the user answers Yes.
TEST_F(SetupWizardInTheLab, ASmartSetupFromTheMainDialogLeavesItsSettingsOnTheDeviceBackAtItsLease) {
    const char* const kNewHostName = "Garden-Cam";
    const char* const kNewPassword = "Smart-pw2";
    auto* networkType = XRCCTRL(*dialog_, "m_choiceNetworkType", wxChoice);
    ASSERT_TRUE(networkType->SetStringSelection("Private DHCP"));
    wxCommandEvent chosen(wxEVT_CHOICE, networkType->GetId());
    chosen.SetEventObject(networkType);
    chosen.SetInt(networkType->GetSelection());
    networkType->GetEventHandler()->ProcessEvent(chosen);
    ASSERT_EQ(App().NetworkType(), kCasePrivateDhcp);
    ListAndSelect(kSmartMac, kSmartIp, 80, kSmartSetupFeature);
    ASSERT_TRUE(XRCCTRL(*dialog_, "m_btnSmartSetup", wxButton)->IsEnabled());

    Prompter().QueuePassword(std::string(kOldPassword));
    Prompter().QueueAnswer(PromptAnswer::kYes); // the mobile access
    std::vector<std::string> afterSystem;
    RunWizard("m_btnSmartSetup", [&](wxWindow& wizard) {
        TakeMessages(); // the password prompt of the connection
        ASSERT_EQ(ShownPanel(wizard), "pnlSystem");
        EXPECT_FALSE(wizard.FindWindow("m_pnlDateTime")->IsShown());
        EXPECT_TRUE(TypeIntoBox(wizard, "m_textSystem_Hostname", kNewHostName));
        EXPECT_TRUE(TypeIntoBox(wizard, "m_textSystem_Password", kNewPassword));
        EXPECT_TRUE(TypeIntoBox(wizard, "m_textSystem_ConfirmPwd", kNewPassword));
        ClickButton(wizard, "m_btnSystem_Next");
        // The DDNS page follows; a smart setup registers on its Next (the device has DDNS off, so nothing
        // is registered).
        ASSERT_EQ(ShownPanel(wizard), "pnlNetwork_DDNS");
        EXPECT_FALSE(wizard.FindWindow("m_btnNetwork_DDNSRegister")->IsShown());
        ClickButton(wizard, "m_btnNetwork_DDNSNext");
        afterSystem = TakeMessages();
        ASSERT_EQ(ShownPanel(wizard), "pnlApply");
        EXPECT_EQ(Notebook(wizard).GetPageText(2), "Step 3>> Apply");
        EXPECT_EQ(wizard.FindWindow("m_staticTextApply_System")->GetLabel(), "System");
        ClickButton(wizard, "m_btnNetwork_ApplyApply");
    });
    EXPECT_EQ(afterSystem,
              std::vector<std::string>{"Mobile Access Setup|Do you want to access the device by mobile phone? If "
                                       "you click on the \"Yes\" button, the video resolution of the device will "
                                       "be set to 176x144."});
    const std::vector<std::string> lines = TakeMessages();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), kAppliedSuccess) << testing::PrintToString(lines);

    EXPECT_TRUE(DeviceCameUpAt(*devices_, kSmartMac, kSmartLeaseIp));
    EXPECT_EQ(Param(kSmartMac, "network_ipaddress"), kSmartLeaseIp);
    EXPECT_EQ(Param(kSmartMac, "network_resetip"), "True");
    EXPECT_EQ(Param(kSmartMac, "network_type"), "lan");
    EXPECT_EQ(Param(kSmartMac, "upnpportforwarding_enable"), "0");
    EXPECT_EQ(Param(kSmartMac, "system_hostname"), kNewHostName);
    EXPECT_EQ(Param(kSmartMac, "videoin_c0_s0_resolution"), "176x144");
    EXPECT_TRUE(TakesPassword(kSmartLeaseIp, kNewPassword));
    EXPECT_FALSE(TakesPassword(kSmartLeaseIp, kOldPassword));
}

TEST_F(SetupWizardInTheLab, SmartSetupHidesTheDateAndTime) {
    // Straight through the operations: the main dialog offers smart setup only on a PC with Internet. Last
    // of the suite, as it leaves the main dialog's search as the operation found it.
    DeviceRecord device{};
    MacBytesOf(kParamMac, device.mac);
    std::snprintf(device.ipText, sizeof device.ipText, "%s", kParamIp);
    device.httpPort = 80;
    bool shown = false;
    WindowWatch watch(kSetupWizardTitle, [&](wxWindow& wizard) {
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
