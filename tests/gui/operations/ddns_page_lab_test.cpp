// The wizard's DDNS page against simulated devices and the lab's simulated maker DDNS service, opened from
// the main dialog in a manual setup: with "Enable DDNS" unchecked Next passes with empty boxes; Register
// with an e-mail address lacking "@" is refused before any traffic; "Forget Key" works without a key; a
// refusal of the service is told with its own sentence; and a name registered on the page is on the
// device after Apply and its reboot, under the parameter names of the device's generation (the general
// family and the "Marlow" family); in a smart setup, the registration on Next, and a refused name switched
// off on the device. With SETROVA_SCREENSHOT_DIR set the page is saved there as
// setup_ddns_page.png.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lab/labkit/ddns_lab.h"
#include "lab/labkit/device_lab.h"
#include "settings/setup_flow.h"
#include "tests/gui/operations/device_readback.h"
#include "tests/gui/operations/operations_in_lab.h"
#include "tests/gui/support/gui_driver.h"
#include "tests/gui/support/gui_pump.h"
#include "tests/gui/support/wizard_driver.h"
#include "tests/support/lab_current.h"

namespace {

using Lines = std::vector<std::string>;

// A general-family device (DDNS on a custom server, the "ddns_1_" and "ddns_" names) and a "Marlow" one.
const char* const kGeneralMac = "025E7A611101";
const char* const kGeneralIp = "10.61.17.1";
const char* const kMarlowMac = "025E7A611102";
const char* const kMarlowIp = "10.61.17.2";
// A general-family device for a smart setup in a private DHCP network, and the address of its lease.
const char* const kSmartMac = "025E7A611103";
const char* const kSmartIp = "10.61.17.3";
const char* const kSmartLeaseIp = "10.61.17.23";
constexpr uint32_t kSmartSetupFeature = 0x1;

const char* const kDdnsPanel = "pnlNetwork_DDNS";
const char* const kProgressTitle = "Register DDNS";
constexpr int kServiceAnswersWithinMs = 40000; // the request's own time-out is 30 seconds
const char* const kAppliedSuccess = "Apply Setting Status|Applying settings to the device succeeded!";

class DdnsPageInTheLab : public OperationsInLab {
  protected:
    static void SetUpTestSuite() {
        devices_ = lab::DeviceSimulator::Start(
            lab::Current(), lab::Current().nsDev1,
            {{SimulatedDeviceLine(kGeneralMac, kGeneralIp, lab::FixturePath("gen2-general.params"), ""),
              SimulatedDeviceLine(kMarlowMac, kMarlowIp, lab::FixturePath("gen6-marlow-wpa.params"), ""),
              SimulatedDeviceLine(kSmartMac, kSmartIp, lab::FixturePath("gen2-general.params"),
                                  std::string("dhcp-address=") + kSmartLeaseIp)},
             {}},
            &suiteError_);
    }
    static void TearDownTestSuite() { devices_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(devices_) << suiteError_;
        OperationsInLab::SetUp();
        ASSERT_TRUE(NoSearchWaitShown());
    }

    // The maker service, answering a registration with "retc=" `registerRetc`.
    static std::unique_ptr<lab::MakerDdnsService> StartService(int registerRetc) {
        lab::MakerDdnsService::Options options;
        options.registerRetc = registerRetc;
        std::string error;
        auto service = lab::MakerDdnsService::Start(lab::Current(), lab::Current().nsRouter, options, &error);
        EXPECT_TRUE(service) << error;
        return service;
    }

    // Clicks `button` on the page and gives what was told: at once (a refused input), or once the progress
    // dialog of the request has gone.
    Lines Press(wxWindow& wizard, const char* button) {
        EXPECT_TRUE(ClickButton(wizard, button)) << button;
        EXPECT_TRUE(PumpEventsUntil([] { return ShownWindowTitled(kProgressTitle) == nullptr; },
                                    kServiceAnswersWithinMs));
        return TakeMessages();
    }

    // Types a registration under the maker service.
    static void TypeAccount(wxWindow& wizard, const char* host, const char* email, const char* key) {
        if (!wizard.FindWindow("m_pnlAdvSetting")->IsShown())
            ClickButton(wizard, "m_btnNetwork_DDNSAdvOpt");
        ClickRadio(wizard, "m_radioBtnDDNS_ProviderKavo300");
        TypeIntoBox(wizard, "m_textCtrlDDNS_HostName", host);
        TypeIntoBox(wizard, "m_textCtrlDDNS_Email", email);
        TypeIntoBox(wizard, "m_textCtrlDDNS_Password", key);
        TypeIntoBox(wizard, "m_textCtrlDDNS_Password2", key);
    }

    static std::string Param(const char* macHex, const char* name) {
        return DeviceParam(*devices_, macHex, name);
    }

    static std::unique_ptr<lab::DeviceSimulator> devices_;
    static std::string suiteError_;
};

std::unique_ptr<lab::DeviceSimulator> DdnsPageInTheLab::devices_;
std::string DdnsPageInTheLab::suiteError_;

TEST_F(DdnsPageInTheLab, ThePageChecksItsInputAndTellsTheServiceOutcome) {
    auto service = StartService(0);
    ASSERT_TRUE(service);
    ListAndSelect(kGeneralMac, kGeneralIp);
    RunWizard("m_btnSetup", [&](wxWindow& wizard) {
        ASSERT_TRUE(WalkToPage(wizard, kDdnsPanel)) << ShownPanel(wizard);
        TakeMessages();
        // The device's own registration, on its custom server.
        EXPECT_EQ(BoxText(wizard, "m_textCtrlDDNS_HostName"), "gate2");
        EXPECT_EQ(BoxText(wizard, "m_textCtrlDDNS_ServerName"), "ddns.corp.example");
        EXPECT_FALSE(wizard.FindWindow("m_pnlAdvSetting")->IsShown());

        // The custom server's domain follows the domain box as it is typed; the maker's gives its own.
        ClickButton(wizard, "m_btnNetwork_DDNSAdvOpt");
        TypeIntoBox(wizard, "m_textCtrlDDNS_DomainName", "corp.example");
        EXPECT_EQ(wizard.FindWindow("m_staticTextDomainName")->GetLabel(), ".corp.example");
        TypeAccount(wizard, "cam17", "owner.example.org", "Key-17");
        EXPECT_EQ(wizard.FindWindow("m_staticTextDomainName")->GetLabel(), ".kavo300.example");
        EXPECT_FALSE(wizard.FindWindow("m_textCtrlDDNS_ServerName")->IsEnabled());
        SaveScreenshot(wizard, "setup_ddns_page.png");

        // An e-mail address without "@" is refused before anything is sent.
        EXPECT_EQ(Press(wizard, "m_btnNetwork_DDNSRegister"),
                  Lines{"Username Error|The format of username(e-mail) is incorrect"});
        EXPECT_EQ(service->Connections(), 0u);

        // A key request needs no key.
        TypeIntoBox(wizard, "m_textCtrlDDNS_Email", "owner@example.org");
        TypeIntoBox(wizard, "m_textCtrlDDNS_Password", "");
        EXPECT_EQ(
            Press(wizard, "m_btnNetwork_DDNSForgetPassword"),
            Lines{"Request DDNS Key|Request key successfully. Your registered information has been sent to "
                  "your registered e-mail address."});
        ASSERT_EQ(service->Requests().size(), 1u);
        EXPECT_EQ(service->Requests()[0].type, "request-key");
        EXPECT_NE(service->Requests()[0].line.find("hostname=cam17.kavo300.example"), std::string::npos)
            << service->Requests()[0].line;

        // The service's refusal is told in its own words.
        service.reset();
        service = StartService(4);
        ASSERT_TRUE(service);
        TypeIntoBox(wizard, "m_textCtrlDDNS_Password", "Key-17");
        EXPECT_EQ(
            Press(wizard, "m_btnNetwork_DDNSRegister"),
            Lines{
                "Register DDNS failed|Hostname is already in use. Please choose another one and try again."});

        // Without DDNS nothing on the page is checked or needed.
        ClickCheckBox(wizard, "m_chkNetwork_EnableDDNS", false);
        EXPECT_FALSE(wizard.FindWindow("m_textCtrlDDNS_HostName")->IsEnabled());
        EXPECT_FALSE(wizard.FindWindow("m_btnNetwork_DDNSRegister")->IsEnabled());
        for (const char* box : {"m_textCtrlDDNS_HostName", "m_textCtrlDDNS_Email", "m_textCtrlDDNS_Password",
                                "m_textCtrlDDNS_Password2"})
            TypeIntoBox(wizard, box, "");
        ClickButton(wizard, "m_btnNetwork_DDNSNext");
        for (const std::string& line : TakeMessages())
            EXPECT_EQ(line.find("Error|"), std::string::npos) << line;
        EXPECT_NE(ShownPanel(wizard), kDdnsPanel);
        ClickButton(wizard, "m_btnNetwork_ApplyCancel");
    });
}

// A name registered on the page lands on the device under its generation's names once Apply has run. (The
// "Marlow" fixture keeps only a host name for the maker service, so only that is read back there.)
TEST_F(DdnsPageInTheLab, ARegisteredNameIsOnTheDeviceAfterItsReboot) {
    struct Case {
        const char* mac;
        const char* ip;
        const char* host;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    const Case cases[] = {
        {kGeneralMac,
         kGeneralIp,
         "cam17",
         {{"ddns_enable", "1"},
          {"ddns_1_customenable", "0"},
          {"ddns_provider", "5"},
          {"ddns_1_hostname", "cam17.kavo300.example"},
          {"ddns_1_usernameemail", "owner@example.org"},
          {"ddns_1_passwordkey", "Key-17"}}},
        {kMarlowMac,
         kMarlowIp,
         "cam6",
         {{"ddns_enable", "True"},
          {"ddns_provider", "Kavo300"},
          {"ddns_Kavo300_hostname", "cam6.kavo300.example"}}},
    };
    auto service = StartService(0);
    ASSERT_TRUE(service);
    for (const Case& c : cases) {
        ListAndSelect(c.mac, c.ip);
        Lines registered;
        RunWizard("m_btnSetup", [&](wxWindow& wizard) {
            ASSERT_TRUE(WalkToPage(wizard, kDdnsPanel)) << ShownPanel(wizard);
            TakeMessages();
            TypeAccount(wizard, c.host, "owner@example.org", "Key-17");
            registered = Press(wizard, "m_btnNetwork_DDNSRegister");
            ClickButton(wizard, "m_btnNetwork_DDNSNext");
            ASSERT_TRUE(WalkToPage(wizard, "pnlApply")) << ShownPanel(wizard);
            EXPECT_TRUE(wizard.FindWindow("m_bitmapApply_DDNS")->IsShown());
            ClickButton(wizard, "m_btnNetwork_ApplyApply");
        });
        EXPECT_EQ(registered, Lines{"Register DDNS|The registration succeeded."}) << c.mac;
        const Lines lines = TakeMessages();
        ASSERT_FALSE(lines.empty()) << c.mac;
        EXPECT_EQ(lines.back(), kAppliedSuccess) << testing::PrintToString(lines);
        EXPECT_EQ(DeviceEventCount(*devices_, c.mac, "down"), 1u) << c.mac;
        for (const auto& [name, value] : c.expected)
            EXPECT_EQ(Param(c.mac, name), value) << c.mac << " " << name;
        ASSERT_TRUE(NoSearchWaitShown());
    }
    ASSERT_FALSE(service->Requests().empty());
    EXPECT_NE(service->Requests().back().line.find("hostname=cam6.kavo300.example"), std::string::npos);
}

// A smart setup registers on Next. A refused registration is told over the next page; back on the DDNS page,
// Next asks to register again, and declined, the DDNS is switched off on the device, so that Apply does not
// enable a name the service refused.
TEST_F(DdnsPageInTheLab, ASmartSetupRegistersOnNextAndARefusedNameIsNotEnabled) {
    auto service = StartService(4);
    ASSERT_TRUE(service);
    const uint32_t analysed = App().NetworkType();
    App().SetNetworkType(kCasePrivateDhcp);
    ListAndSelect(kSmartMac, kSmartIp, 80, kSmartSetupFeature);
    Lines refused, askedAgain;
    RunWizard("m_btnSmartSetup", [&](wxWindow& wizard) {
        ASSERT_TRUE(WalkToPage(wizard, kDdnsPanel)) << ShownPanel(wizard);
        TakeMessages();
        EXPECT_FALSE(wizard.FindWindow("m_btnNetwork_DDNSRegister")->IsShown());
        TypeAccount(wizard, "cam17", "owner@example.org", "Key-17");
        refused = Press(wizard, "m_btnNetwork_DDNSNext");
        EXPECT_NE(ShownPanel(wizard), kDdnsPanel);
        ASSERT_TRUE(WalkToPage(wizard, "pnlApply")) << ShownPanel(wizard);
        TakeMessages();

        // Back on the DDNS page; Next offers the registration again (declined) and passes.
        ClickButton(wizard, "m_btnNetwork_ApplyBack");
        ASSERT_EQ(ShownPanel(wizard), kDdnsPanel);
        askedAgain = Press(wizard, "m_btnNetwork_DDNSNext");
        ASSERT_TRUE(WalkToPage(wizard, "pnlApply")) << ShownPanel(wizard);
        ClickButton(wizard, "m_btnNetwork_ApplyApply");
    });
    App().SetNetworkType(analysed);
    EXPECT_EQ(
        refused,
        Lines{"Register DDNS failed|Hostname is already in use. Please choose another one and try again."});
    ASSERT_FALSE(askedAgain.empty());
    EXPECT_EQ(askedAgain.front(), "Register DDNS|Do you want to register DDNS again?");
    EXPECT_EQ(service->Requests().size(), 1u);
    const Lines lines = TakeMessages();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), kAppliedSuccess) << testing::PrintToString(lines);
    // Off, in whichever spelling the keeper writes it.
    const std::string enabled = Param(kSmartMac, "ddns_enable");
    EXPECT_TRUE(enabled == "0" || enabled == "No") << enabled;
}

} // namespace
