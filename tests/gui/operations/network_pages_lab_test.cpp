// The wizard's network pages against simulated devices, opened from the main dialog: the LAN page's DHCP
// box and address checks, the Ports page's checks (the HTTP port's "80" exception and, on a device with an
// alternate HTTP port, the conflict with its own port; even RTP ports shown with their RTCP port; ports
// that conflict) and UPnP port forwarding, which leaves the port numbers alone; the PPPoE page's live
// account test in a smart setup, passing and failing, with the device's own account put back; and the
// setups that end on the device after its reboot: fixed address and ports (at its new address), DHCP (at
// the address its DHCP lease gives), and a PPPoE account that passed its test. With
// SETROVA_SCREENSHOT_DIR set the three pages are saved there.
#include <gtest/gtest.h>
#include <wx/radiobut.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "lab/labkit/device_lab.h"
#include "settings/setup_flow.h"
#include "tests/gui/operations/device_readback.h"
#include "tests/gui/operations/operations_in_lab.h"
#include "tests/gui/support/gui_driver.h"
#include "tests/gui/support/gui_pump.h"
#include "tests/gui/support/wizard_driver.h"
#include "tests/support/lab_current.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

using Lines = std::vector<std::string>;

const char* const kPppoeQuestion = "Network Type|Do you want to setup PPPoE for the device?";
const char* const kMobileQuestion = "Mobile Access Setup|Do you want to access the device by mobile phone? If you "
                                    "click on the \"Yes\" button, the video resolution of the device will be set "
                                    "to 176x144.";
const char* const kPppoeProgressTitle = "Verify PPPoE Username and Password";
constexpr int kPppoeTestWithinMs = 20000;

// A second-generation device with DHCP on and no alternate HTTP port (its fixture without that parameter); a
// parameter-model one with a fixed address and the alternate HTTP port 8080 beside its port 80; two more of
// those whose PPPoE test passes after one "testing" answer, or finds no modem; one with a fixed address that
// its DHCP lease moves once DHCP is on; one whose passing PPPoE test is followed by Apply.
const char* const kGen2Mac = "025E7A610A01";
const char* const kGen2Ip = "10.61.10.1";
const char* const kMovingMac = "025E7A610A02";
const char* const kMovingIp = "10.61.10.2";
const char* const kMovedIp = "10.61.10.22";
const char* const kPppoeGoodMac = "025E7A610A03";
const char* const kPppoeGoodIp = "10.61.10.3";
const char* const kPppoeNoModemMac = "025E7A610A04";
const char* const kPppoeNoModemIp = "10.61.10.4";
const char* const kDhcpMac = "025E7A610A05";
const char* const kDhcpIp = "10.61.10.5";
const char* const kDhcpLeaseIp = "10.61.10.25";
const char* const kPppoeAppliedMac = "025E7A610A06";
const char* const kPppoeAppliedIp = "10.61.10.6";
const char* const kTestedUser = "home@isp.example";
const char* const kTestedPassword = "Dial-Up9";
const char* const kAppliedSuccess = "Apply Setting Status|Applying settings to the device succeeded!";

const char* const kAddressBoxes[] = {"m_textCtrlIPAddr", "m_textCtrlNetmask", "m_textCtrlGateway",
                                     "m_textCtrlDNS1", "m_textCtrlDNS2"};

// Writes `fixture` without the lines that set `parameter` into `folder`; the path of the copy.
std::string FixtureWithout(const char* fixture, const char* parameter, const std::string& folder) {
    std::ifstream in(lab::FixturePath(fixture), std::ios::binary);
    const std::string path = folder + "/" + fixture;
    std::ofstream out(path, std::ios::binary);
    const std::string prefix = std::string(parameter) + "=";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) != 0)
            out << line << "\n";
    return path;
}

class NetworkPagesInTheLab : public OperationsInLab {
  protected:
    static void SetUpTestSuite() {
        fixtures_ = std::make_unique<ScopedTempDir>("network-pages");
        const std::string gen7 = lab::FixturePath("gen7-parameter-model.params");
        devices_ = lab::DeviceSimulator::Start(
            lab::Current(), lab::Current().nsDev1,
            {{SimulatedDeviceLine(
                  kGen2Mac, kGen2Ip,
                  FixtureWithout("gen2-general.params", "network_http_alternateport", fixtures_->path()), ""),
              SimulatedDeviceLine(kMovingMac, kMovingIp, gen7, ""),
              SimulatedDeviceLine(kPppoeGoodMac, kPppoeGoodIp, gen7, "pppoe-test=05,00"),
              SimulatedDeviceLine(kPppoeNoModemMac, kPppoeNoModemIp, gen7, "pppoe-test=01"),
              SimulatedDeviceLine(kDhcpMac, kDhcpIp, gen7, (std::string("dhcp-address=") + kDhcpLeaseIp).c_str()),
              SimulatedDeviceLine(kPppoeAppliedMac, kPppoeAppliedIp, gen7, "pppoe-test=05,00")},
             {}},
            &suiteError_);
    }
    static void TearDownTestSuite() {
        devices_.reset();
        fixtures_.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(devices_) << suiteError_;
        OperationsInLab::SetUp();
        ASSERT_TRUE(NoSearchWaitShown());
    }

    // Presses Next and gives the messages it showed.
    Lines Next(wxWindow& wizard, const char* button) {
        EXPECT_TRUE(ClickButton(wizard, button)) << button;
        return TakeMessages();
    }

    static std::string Param(const char* macHex, const char* name) { return DeviceParam(*devices_, macHex, name); }

    static std::unique_ptr<ScopedTempDir> fixtures_;
    static std::unique_ptr<lab::DeviceSimulator> devices_;
    static std::string suiteError_;
};

std::unique_ptr<ScopedTempDir> NetworkPagesInTheLab::fixtures_;
std::unique_ptr<lab::DeviceSimulator> NetworkPagesInTheLab::devices_;
std::string NetworkPagesInTheLab::suiteError_;

bool Enabled(wxWindow& wizard, const char* name) {
    return wizard.FindWindow(name)->IsEnabled();
}
bool Shown(wxWindow& wizard, const char* name) {
    return wizard.FindWindow(name)->IsShown();
}

// No to the PPPoE question leads to the LAN page, then to Ports. The device comes with DHCP on.
TEST_F(NetworkPagesInTheLab, DhcpSkipsTheAddressChecksAndAutoForwardingLeavesThePortsAlone) {
    ListAndSelect(kGen2Mac, kGen2Ip);
    RunWizard("m_btnSetup", [&](wxWindow& wizard) {
        EXPECT_EQ(Next(wizard, "m_btnSystem_Next"), Lines{kPppoeQuestion});
        ASSERT_EQ(ShownPanel(wizard), "pnlNetwork_LAN");

        // The device has DHCP on: the boxes are disabled and not checked.
        for (const char* box : kAddressBoxes)
            EXPECT_FALSE(Enabled(wizard, box)) << box;
        SaveScreenshot(wizard, "network_lan_page.png");
        TypeIntoBox(wizard, "m_textCtrlIPAddr", "");

        // Without DHCP the same empty address is refused, and so is a DNS server beyond 255.
        ClickCheckBox(wizard, "m_chkNetwork_EnableDHCP", false);
        for (const char* box : kAddressBoxes)
            EXPECT_TRUE(Enabled(wizard, box)) << box;
        EXPECT_EQ(Next(wizard, "m_btnNetwork_LANNext"),
                  Lines{"Invalid IP Address Format|Invalid IP address format! It should be between 0.0.0.0 ~ "
                        "255.255.255.255."});
        TypeIntoBox(wizard, "m_textCtrlIPAddr", "10.61.10.40");
        TypeIntoBox(wizard, "m_textCtrlDNS1", "300.1.1.1");
        EXPECT_EQ(
            Next(wizard, "m_btnNetwork_LANNext"),
            Lines{"Invalid Domain Name Server 1 Format|Invalid Domain Name Server 1 format! It should be "
                  "between 0.0.0.0 ~ 255.255.255.255."});
        EXPECT_EQ(ShownPanel(wizard), "pnlNetwork_LAN");

        ClickCheckBox(wizard, "m_chkNetwork_EnableDHCP", true);
        TypeIntoBox(wizard, "m_textCtrlIPAddr", "");
        Next(wizard, "m_btnNetwork_LANNext");
        ASSERT_EQ(ShownPanel(wizard), "pnlNetwork_UPnP");

        // The lab's router offers no UPnP port forwarding: Manual is chosen and says so.
        EXPECT_TRUE(Shown(wizard, "m_staticNotSupportIGDInfo"));
        EXPECT_FALSE(Shown(wizard, "m_staticSupportIGDInfo"));
        EXPECT_TRUE(Shown(wizard, "m_pnlManualPortMapping"));
        EXPECT_EQ(BoxText(wizard, "m_textCtrlNetwork_UPnP_HTTPPort"), "80");
        EXPECT_EQ(BoxText(wizard, "m_textCtrlNetwork_UPnP_RTCPVPort"), "5557");
        SaveScreenshot(wizard, "network_ports_page.png");

        struct Case {
            const char* http;
            const char* rtsp;
            const char* rtpVideo;
            Lines expected;
        };
        const Case cases[] = {
            {"1024",
             "554",
             "5556",
             {"Invalid UPnP HTTP Port|The UPnP HTTP port number must be 80 or within 1025 ~ 65535"}},
            {"80",
             "554",
             "5001",
             {"Invalid RTP Video Port|The RTP Video port number must be even and within 1025 ~ 65535"}},
            {"8554", "8554", "5000", {"Port Conflicts|The HTTP and RTSP port are conflicted"}},
            {"5001", "554", "5000", {"Port Conflicts|The HTTP and RTCP Video port are conflicted"}},
        };
        for (const Case& c : cases) {
            TypeIntoBox(wizard, "m_textCtrlNetwork_UPnP_HTTPPort", c.http);
            TypeIntoBox(wizard, "m_textCtrlNetwork_UPnP_RTSPPort", c.rtsp);
            TypeIntoBox(wizard, "m_textCtrlNetwork_UPnP_RTPVPort", c.rtpVideo);
            EXPECT_EQ(Next(wizard, "m_btnNetwork_UPnPNext"), c.expected) << c.http << " " << c.rtpVideo;
        }
        EXPECT_EQ(BoxText(wizard, "m_textCtrlNetwork_UPnP_RTCPVPort"), "5001");
        TypeIntoBox(wizard, "m_textCtrlNetwork_UPnP_RTPAPort", "port");
        EXPECT_EQ(BoxText(wizard, "m_textCtrlNetwork_UPnP_RTCPAPort"), "1");
        EXPECT_EQ(ShownPanel(wizard), "pnlNetwork_UPnP");

        // Back on the LAN page, the device keeps a fixed address (the lab has no DHCP server for it).
        ClickButton(wizard, "m_btnNetwork_UPnPBack");
        ASSERT_EQ(ShownPanel(wizard), "pnlNetwork_LAN");
        ClickCheckBox(wizard, "m_chkNetwork_EnableDHCP", false);
        TypeIntoBox(wizard, "m_textCtrlIPAddr", kGen2Ip);
        TypeIntoBox(wizard, "m_textCtrlDNS1", "10.61.0.1");
        EXPECT_TRUE(Next(wizard, "m_btnNetwork_LANNext").empty());
        ASSERT_EQ(ShownPanel(wizard), "pnlNetwork_UPnP");

        // UPnP port forwarding: the invalid ports stay as typed, unchecked and unsaved.
        ClickRadio(wizard, "m_radioBtnAutoUPnPPortForwarding");
        EXPECT_FALSE(Shown(wizard, "m_pnlManualPortMapping"));
        EXPECT_FALSE(dynamic_cast<wxRadioButton*>(wizard.FindWindow("m_radioBtnManualUPnPPortForwarding"))
                         ->GetValue());
        TypeIntoBox(wizard, "m_textCtrlNetwork_UPnP_HTTPPort", "1");
        Next(wizard, "m_btnNetwork_UPnPNext");
        ASSERT_EQ(ShownPanel(wizard), "pnlNetwork_DDNS");
        Next(wizard, "m_btnNetwork_DDNSNext");
        ASSERT_EQ(ShownPanel(wizard), "pnlApply");
        EXPECT_TRUE(Shown(wizard, "m_bitmapApply_Network"));
        EXPECT_TRUE(Shown(wizard, "m_bitmapApply_UPnP"));
        ClickButton(wizard, "m_btnNetwork_ApplyApply");
    });
    const Lines lines = TakeMessages();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Apply Setting Status|Applying settings to the device succeeded!");
    EXPECT_EQ(Param(kGen2Mac, "network_resetip"), "No");
    EXPECT_EQ(Param(kGen2Mac, "network_ipaddress"), kGen2Ip);
    EXPECT_EQ(Param(kGen2Mac, "network_http_port"), "80");
    EXPECT_EQ(Param(kGen2Mac, "network_rtp_videoport"), "5556");
    EXPECT_EQ(Param(kGen2Mac, "network_rtp_audioport"), "5558");
    EXPECT_EQ(Param(kGen2Mac, "upnpportforwarding_enable"), "1");
}

// The parameter-model device asks the PPPoE question; No leads to the LAN page with its fixed address.
TEST_F(NetworkPagesInTheLab, AManualSetupLeavesTheFixedAddressAndPortsOnTheDeviceAtItsNewAddress) {
    ListAndSelect(kMovingMac, kMovingIp);
    RunWizard("m_btnSetup", [&](wxWindow& wizard) {
        EXPECT_EQ(Next(wizard, "m_btnSystem_Next"), Lines{kPppoeQuestion});
        ASSERT_EQ(ShownPanel(wizard), "pnlNetwork_LAN");
        EXPECT_TRUE(Enabled(wizard, "m_textCtrlIPAddr"));
        EXPECT_EQ(BoxText(wizard, "m_textCtrlIPAddr"), kMovingIp);
        TypeIntoBox(wizard, "m_textCtrlIPAddr", kMovedIp);
        TypeIntoBox(wizard, "m_textCtrlDNS2", "");
        ASSERT_TRUE(Next(wizard, "m_btnNetwork_LANNext").empty());
        ASSERT_EQ(ShownPanel(wizard), "pnlNetwork_UPnP");

        // The HTTP box holds the alternate port, which may be anything but the device's own port 80.
        EXPECT_EQ(BoxText(wizard, "m_textCtrlNetwork_UPnP_HTTPPort"), "8080");
        TypeIntoBox(wizard, "m_textCtrlNetwork_UPnP_HTTPPort", "80");
        EXPECT_EQ(
            Next(wizard, "m_btnNetwork_UPnPNext"),
            Lines{"Invalid UPnP HTTP Port|The UPnP HTTP port is conflicted with HTTP port 80, please correct "
                  "the HTTP port number."});
        TypeIntoBox(wizard, "m_textCtrlNetwork_UPnP_HTTPPort", "1024");
        EXPECT_EQ(Next(wizard, "m_btnNetwork_UPnPNext"),
                  Lines{"Invalid UPnP HTTP Port|The UPnP HTTP port number must within 1025 ~ 65535"});

        TypeIntoBox(wizard, "m_textCtrlNetwork_UPnP_HTTPPort", "8081");
        TypeIntoBox(wizard, "m_textCtrlNetwork_UPnP_RTSPPort", "8554");
        TypeIntoBox(wizard, "m_textCtrlNetwork_UPnP_RTPVPort", "6000");
        TypeIntoBox(wizard, "m_textCtrlNetwork_UPnP_RTPAPort", "6002");
        EXPECT_EQ(BoxText(wizard, "m_textCtrlNetwork_UPnP_RTCPAPort"), "6003");
        Next(wizard, "m_btnNetwork_UPnPNext");
        ASSERT_EQ(ShownPanel(wizard), "pnlNetwork_DDNS");
        Next(wizard, "m_btnNetwork_DDNSNext");
        ASSERT_EQ(ShownPanel(wizard), "pnlApply");
        ClickButton(wizard, "m_btnNetwork_ApplyApply");
    });
    const Lines lines = TakeMessages();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Apply Setting Status|Applying settings to the device succeeded!");
    EXPECT_EQ(Param(kMovingMac, "network_type"), "lan");
    EXPECT_EQ(Param(kMovingMac, "network_ipaddress"), kMovedIp);
    EXPECT_EQ(Param(kMovingMac, "network_subnet"), "255.255.0.0");
    EXPECT_EQ(Param(kMovingMac, "network_router"), "10.61.0.1");
    EXPECT_EQ(Param(kMovingMac, "network_dns1"), "10.61.0.1");
    EXPECT_EQ(Param(kMovingMac, "network_dns2"), "");
    EXPECT_EQ(Param(kMovingMac, "network_http_port"), "80");
    EXPECT_EQ(Param(kMovingMac, "network_http_alternateport"), "8081");
    EXPECT_EQ(Param(kMovingMac, "network_rtsp_port"), "8554");
    EXPECT_EQ(Param(kMovingMac, "network_rtp_videoport"), "6000");
    EXPECT_EQ(Param(kMovingMac, "network_rtp_audioport"), "6002");
    EXPECT_EQ(Param(kMovingMac, "upnpportforwarding_enable"), "0");
    EXPECT_TRUE(DeviceCameUpAt(*devices_, kMovingMac, kMovedIp));
}

// A device with a fixed address is switched to DHCP: it comes back at the address of its lease, where the
// reboot wait's search finds it, with DHCP on in the device's own spelling.
TEST_F(NetworkPagesInTheLab, AManualSetupWithDhcpBringsTheDeviceBackAtItsLease) {
    ListAndSelect(kDhcpMac, kDhcpIp);
    RunWizard("m_btnSetup", [&](wxWindow& wizard) {
        EXPECT_EQ(Next(wizard, "m_btnSystem_Next"), Lines{kPppoeQuestion});
        ASSERT_EQ(ShownPanel(wizard), "pnlNetwork_LAN");
        ASSERT_TRUE(Enabled(wizard, "m_textCtrlIPAddr"));
        ClickCheckBox(wizard, "m_chkNetwork_EnableDHCP", true);
        for (const char* box : kAddressBoxes)
            EXPECT_FALSE(Enabled(wizard, box)) << box;
        EXPECT_TRUE(Next(wizard, "m_btnNetwork_LANNext").empty());
        ASSERT_EQ(ShownPanel(wizard), "pnlNetwork_UPnP");
        // The device has DDNS off: the DDNS page passes as it stands, then comes the mobile question.
        EXPECT_TRUE(Next(wizard, "m_btnNetwork_UPnPNext").empty());
        ASSERT_EQ(ShownPanel(wizard), "pnlNetwork_DDNS");
        EXPECT_EQ(Next(wizard, "m_btnNetwork_DDNSNext"), Lines{kMobileQuestion});
        ASSERT_EQ(ShownPanel(wizard), "pnlApply");
        ClickButton(wizard, "m_btnNetwork_ApplyApply");
    });
    const Lines lines = TakeMessages();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), kAppliedSuccess) << testing::PrintToString(lines);
    EXPECT_EQ(DeviceEventCount(*devices_, kDhcpMac, "down"), 1u);
    EXPECT_TRUE(DeviceCameUpAt(*devices_, kDhcpMac, kDhcpLeaseIp));
    EXPECT_EQ(Param(kDhcpMac, "network_resetip"), "True");
    EXPECT_EQ(Param(kDhcpMac, "network_ipaddress"), kDhcpLeaseIp);
    EXPECT_EQ(Param(kDhcpMac, "network_type"), "lan");
}

// A smart setup on a PC with its own PPPoE connection starts on the PPPoE page's account.
class PppoeTestInTheLab : public NetworkPagesInTheLab {
  protected:
    void SetUp() override {
        NetworkPagesInTheLab::SetUp();
        App().SetNetworkType(kCasePppoe);
    }

    // System, then the PPPoE page with this account; Next starts the test, whose result comes over the
    // Apply page once the progress dialog has gone.
    void TestAnAccount(wxWindow& wizard, Lines* shownAfterNext, Lines* shownByTheTest) {
        ASSERT_TRUE(Next(wizard, "m_btnSystem_Next").empty());
        ASSERT_EQ(ShownPanel(wizard), "pnlNetwork_PPPoE");
        EXPECT_FALSE(Shown(wizard, "m_btnNetwork_PPPoETest"));
        EXPECT_EQ(BoxText(wizard, "m_textPPPoE_Username"), "isp-user");
        TypeIntoBox(wizard, "m_textPPPoE_Username", "");
        EXPECT_EQ(
            Next(wizard, "m_btnNetwork_PPPoENext"),
            Lines{"Invalid Username Format|Invalid username format! It should be an e-mail address or an "
                  "account name which contains only a~z, A~Z, 0~9, _, -, . characters with maximum length "
                  "32-characters."});
        SaveScreenshot(wizard, "network_pppoe_page.png");
        TypeIntoBox(wizard, "m_textPPPoE_Username", kTestedUser);
        TypeIntoBox(wizard, "m_textPPPoE_Password", kTestedPassword);
        *shownAfterNext = Next(wizard, "m_btnNetwork_PPPoENext");
        EXPECT_NE(ShownWindowTitled(kPppoeProgressTitle), nullptr) << "no progress dialog";
        EXPECT_TRUE(PumpEventsUntil([] { return ShownWindowTitled(kPppoeProgressTitle) == nullptr; },
                                    kPppoeTestWithinMs));
        *shownByTheTest = TakeMessages();
    }
};

TEST_F(PppoeTestInTheLab, APassingAccountIsToldAndTheDeviceKeepsItsOwn) {
    ListAndSelect(kPppoeGoodMac, kPppoeGoodIp);
    Lines afterNext, byTheTest;
    RunWizard("m_btnSmartSetup", [&](wxWindow& wizard) {
        TestAnAccount(wizard, &afterNext, &byTheTest);
        EXPECT_EQ(ShownPanel(wizard), "pnlApply");
        ClickButton(wizard, "m_btnNetwork_ApplyCancel");
    });
    EXPECT_EQ(byTheTest, Lines{"Verify PPPoE Username and Password|Username and password are correct."});
    EXPECT_EQ(DeviceEventCount(*devices_, kPppoeGoodMac, "pppoe-test-start"), 1u);
    EXPECT_EQ(Param(kPppoeGoodMac, "network_type"), "lan");
    EXPECT_EQ(Param(kPppoeGoodMac, "network_pppoe_user"), "isp-user");
    EXPECT_EQ(Param(kPppoeGoodMac, "network_pppoe_pass"), "isp-secret");
}

// Apply after a passing test: the device comes back from its reboot on PPPoE with the account typed.
TEST_F(PppoeTestInTheLab, AnAppliedAccountThatPassedItsTestIsOnTheDeviceAfterItsReboot) {
    ListAndSelect(kPppoeAppliedMac, kPppoeAppliedIp);
    Lines afterNext, byTheTest;
    RunWizard("m_btnSmartSetup", [&](wxWindow& wizard) {
        TestAnAccount(wizard, &afterNext, &byTheTest);
        ASSERT_EQ(ShownPanel(wizard), "pnlApply");
        EXPECT_TRUE(Shown(wizard, "m_bitmapApply_PPPoE"));
        EXPECT_FALSE(Shown(wizard, "m_bitmapApply_Network"));
        ClickButton(wizard, "m_btnNetwork_ApplyApply");
    });
    EXPECT_EQ(byTheTest, Lines{"Verify PPPoE Username and Password|Username and password are correct."});
    const Lines lines = TakeMessages();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), kAppliedSuccess) << testing::PrintToString(lines);
    EXPECT_EQ(DeviceEventCount(*devices_, kPppoeAppliedMac, "pppoe-test-start"), 1u);
    EXPECT_EQ(DeviceEventCount(*devices_, kPppoeAppliedMac, "down"), 1u);
    EXPECT_EQ(DeviceEventCount(*devices_, kPppoeAppliedMac, "up"), 2u); // at its start and back from the reboot
    EXPECT_EQ(Param(kPppoeAppliedMac, "network_type"), "pppoe");
    EXPECT_EQ(Param(kPppoeAppliedMac, "network_pppoe_user"), kTestedUser);
    EXPECT_EQ(Param(kPppoeAppliedMac, "network_pppoe_pass"), kTestedPassword);
}

// After a failed test, Next offers the test again and to stay on the page.
TEST_F(PppoeTestInTheLab, AFailedTestIsToldAndNextOffersToStay) {
    ListAndSelect(kPppoeNoModemMac, kPppoeNoModemIp);
    Lines afterNext, byTheTest;
    RunWizard("m_btnSmartSetup", [&](wxWindow& wizard) {
        TestAnAccount(wizard, &afterNext, &byTheTest);
        ClickButton(wizard, "m_btnNetwork_ApplyBack");
        ASSERT_EQ(ShownPanel(wizard), "pnlNetwork_PPPoE");
        Prompter().QueueAnswer(PromptAnswer::kNo);  // no new test
        Prompter().QueueAnswer(PromptAnswer::kYes); // stay
        EXPECT_EQ(
            Next(wizard, "m_btnNetwork_PPPoENext"),
            (Lines{
                "Verify PPPoE Username and Password|Do you want to verify PPPoE username and password again?",
                "PPPoE Setting|Do you want to remain on the PPPoE setting page?"}));
        EXPECT_EQ(ShownPanel(wizard), "pnlNetwork_PPPoE");
        ClickButton(wizard, "m_btnNetwork_PPPoECancel");
    });
    EXPECT_EQ(byTheTest,
              Lines{"Verify PPPoE Username and Password|Cannot find cable/DSL modem. Please check the "
                    "connection status of your cable/DSL modem."});
    EXPECT_EQ(DeviceEventCount(*devices_, kPppoeNoModemMac, "pppoe-test-start"), 1u);
    EXPECT_EQ(Param(kPppoeNoModemMac, "network_pppoe_user"), "isp-user");
    EXPECT_EQ(Param(kPppoeNoModemMac, "network_pppoe_pass"), "isp-secret");
}

} // namespace
