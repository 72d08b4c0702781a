// The wizard's wireless pages against simulated devices with wireless and the lab's access points
// (lab/fixtures/wireless-lab.aps), opened from the main dialog. A smart setup in a private DHCP network
// reaches the wireless page after the DDNS page, where the device's own site survey fills the list (last
// line first, the line of an unknown mode left out); a network is chosen with its key in the WPA or WEP
// dialog, Next lets the device try to join it, the Wireless Status page tells the outcome, and after Apply
// and the reboot the device holds the network's name, security and key. The smart page refuses a WPA2-only
// network on a device without WPA2, a WEP key of a wrong length, and tells a failed join; the manual
// setup's classic form follows the mode and encryption and checks the key of the encryption chosen, and its
// settings too end on the device. With SETROVA_SCREENSHOT_DIR set, the wireless page, the two key dialogs,
// the status page and the classic form are saved there as setup_wireless_*.png.
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lab/labkit/device_lab.h"
#include "settings/setup_flow.h"
#include "tests/gui/operations/device_readback.h"
#include "tests/gui/operations/operations_in_lab.h"
#include "tests/gui/support/gui_driver.h"
#include "tests/gui/support/gui_pump.h"
#include "tests/gui/support/window_watch.h"
#include "tests/gui/support/wizard_driver.h"
#include "tests/support/lab_current.h"

namespace {

using Lines = std::vector<std::string>;

// A WPA2-capable device (generation 3) and a WEP one without WPA2 (generation 6, "Marlow"), both set up
// smart in a private DHCP network; a WPA one for the manual setup.
const char* const kWpa2Mac = "025E7A611801";
const char* const kWpa2Ip = "10.61.18.1";
const char* const kWpa2LeaseIp = "10.61.18.21";
const char* const kWepMac = "025E7A611802";
const char* const kWepIp = "10.61.18.2";
const char* const kWepLeaseIp = "10.61.18.22";
const char* const kManualMac = "025E7A611803";
const char* const kManualIp = "10.61.18.3";
const char* const kFailMac = "025E7A611804";
const char* const kFailIp = "10.61.18.4";
constexpr uint32_t kSmartSetupFeature = 0x1;

const char* const kWirelessPanel = "pnlNetwork_Wireless";
const char* const kStatusPanel = "pnlNetwork_WirelessUnplug";
const char* const kClassicPanel = "pnlNetwork_WirelessClassic";
const char* const kSurveyTitle = "Site Survey";
const char* const kTestTitle = "Try Connect";
// The device gets 8 seconds to join before its result is read; the survey answers at once.
constexpr int kSurveyWithinMs = 20000;
constexpr int kTestWithinMs = 60000;

const char* const kAppliedSuccess = "Apply Setting Status|Applying settings to the device succeeded!";
const char* const kWirelessQuestion =
    "Wireless Setup|Do you want to setup the wireless configuration for the device?";
const char* const kTestQuestion =
    "Wireless Connection Testing|Do you need to switch to WLAN connection now?\nPress "
    "\"Yes\", then your device will try to connect to the AP.";

// The survey's SSIDs in the list's order: the access-point file's lines from the last, without the line of
// mode "2", and the hidden network's empty name.
const Lines kListedSsids = {"peer", "", "say\"hi\"", "lab-wep", "lab-wpa2", "lab-wpa2-only"};

class WirelessPagesInTheLab : public OperationsInLab {
  protected:
    static void SetUpTestSuite() {
        const std::string aps = " aps=" + lab::FixturePath("wireless-lab.aps");
        devices_ = lab::DeviceSimulator::Start(
            lab::Current(), lab::Current().nsDev1,
            {{SimulatedDeviceLine(kWpa2Mac, kWpa2Ip, lab::FixturePath("gen3-oem-wpa2.params"),
                                  std::string("dhcp-address=") + kWpa2LeaseIp + aps + " channels=1-13"),
              SimulatedDeviceLine(kWepMac, kWepIp, lab::FixturePath("gen6-marlow-wep.params"),
                                  std::string("dhcp-address=") + kWepLeaseIp + aps),
              SimulatedDeviceLine(kManualMac, kManualIp, lab::FixturePath("gen6-marlow-wpa.params"),
                                  aps + " channels=1-11"),
              SimulatedDeviceLine(kFailMac, kFailIp, lab::FixturePath("gen3-oem-wpa2.params"),
                                  aps + " wlan-test-reads=3")},
             {}},
            &suiteError_);
    }
    static void TearDownTestSuite() { devices_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(devices_) << suiteError_;
        OperationsInLab::SetUp();
        ASSERT_TRUE(NoSearchWaitShown());
        analysed_ = App().NetworkType();
    }
    void TearDown() override {
        App().SetNetworkType(analysed_);
        OperationsInLab::TearDown();
    }

    // The device's row selected for a smart setup in a private DHCP network, with Yes to the wireless
    // question and to the connection test.
    void SelectForSmartSetup(const char* macHex, const char* ipText) {
        App().SetNetworkType(kCasePrivateDhcp);
        AnswerYesTo({"Wireless Setup", "Wireless Connection Testing"});
        ListAndSelect(macHex, ipText, 80, kSmartSetupFeature);
    }

    // The messages since the last look end with the apply's success.
    void ExpectApplied() {
        const Lines applied = TakeMessages();
        ASSERT_FALSE(applied.empty());
        EXPECT_EQ(applied.back(), kAppliedSuccess) << testing::PrintToString(applied);
    }

    // Yes to the questions of these captions; every other question No.
    void AnswerYesTo(const std::vector<std::string>& captions) {
        Prompter().onShow = [this, captions](const PromptMessage& message) {
            for (const std::string& caption : captions)
                if (message.caption == caption)
                    Prompter().QueueAnswer(PromptAnswer::kYes);
        };
    }

    // From the System page of a smart setup to the wireless page, "Enable DDNS" unchecked on the way; the
    // site survey that the first arrival starts has ended.
    static void WalkToWirelessPage(wxWindow& wizard) {
        ASSERT_TRUE(WalkToPage(wizard, "pnlNetwork_DDNS")) << ShownPanel(wizard);
        ClickCheckBox(wizard, "m_chkNetwork_EnableDDNS", false);
        ASSERT_TRUE(ClickButton(wizard, "m_btnNetwork_DDNSNext"));
        ASSERT_EQ(ShownPanel(wizard), kWirelessPanel);
        ASSERT_TRUE(
            PumpEventsUntil([] { return ShownWindowTitled(kSurveyTitle) == nullptr; }, kSurveyWithinMs));
    }

    static wxListCtrl& SiteList(wxWindow& wizard) {
        return *dynamic_cast<wxListCtrl*>(wizard.FindWindow("m_listCtrlSiteList"));
    }

    static Lines Column(wxWindow& wizard, int column) {
        wxListCtrl& list = SiteList(wizard);
        Lines cells;
        for (long row = 0; row < list.GetItemCount(); ++row)
            cells.push_back(list.GetItemText(row, column).utf8_string());
        return cells;
    }

    // Selects the row of `ssid` as a click does; the choice's dialogs are answered by the watches the
    // caller has set up. False when no row lists it.
    static bool ChooseNetwork(wxWindow& wizard, const std::string& ssid) {
        wxListCtrl& list = SiteList(wizard);
        for (long row = 0; row < list.GetItemCount(); ++row) {
            if (list.GetItemText(row, 1).utf8_string() != ssid)
                continue;
            list.SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            PumpEventsFor(100);
            return true;
        }
        return false;
    }

    // Types `key` into the key dialog titled `title` when it shows, saves it as `picture` (when given) and
    // presses its OK button `ok`.
    static std::unique_ptr<WindowWatch> KeyEntry(const char* title, const char* box, const char* ok,
                                                 const std::string& key, const char* picture) {
        return std::make_unique<WindowWatch>(title, [=](wxWindow& dialog) {
            TypeIntoBox(dialog, box, wxString::FromUTF8(key));
            if (picture != nullptr)
                SaveScreenshot(dialog, picture);
            ClickButton(dialog, ok);
        });
    }

    static wxString TabLabel(wxWindow& wizard) {
        auto* notebook = dynamic_cast<wxNotebook*>(wizard.FindWindow("m_nbSetup"));
        return notebook->GetPageText(notebook->GetSelection());
    }

    static bool Shown(wxWindow& wizard, const char* name) { return wizard.FindWindow(name)->IsShown(); }

    // Selects `item` of the classic form's choice `name` and tells its handler, as the user's choice does.
    static void Choose(wxWindow& wizard, const char* name, const char* item) {
        auto* choice = dynamic_cast<wxChoice*>(wizard.FindWindow(name));
        ASSERT_NE(choice, nullptr) << name;
        ASSERT_TRUE(choice->SetStringSelection(item)) << item;
        wxCommandEvent changed(wxEVT_CHOICE, choice->GetId());
        changed.SetEventObject(choice);
        changed.SetInt(choice->GetSelection());
        choice->GetEventHandler()->ProcessEvent(changed);
    }
    static void ChooseEncryption(wxWindow& wizard, const char* item) {
        Choose(wizard, "m_choiceEncrypt", item);
    }

    // The status text shown, by its resource name.
    static std::string StatusShown(wxWindow& wizard) {
        for (const char* name : {"m_staticTextWirelessConnectSuccess", "m_staticTextWirelessConnectFailed",
                                 "m_staticTextWirelessNoSelected"})
            if (Shown(wizard, name))
                return name;
        return "";
    }

    // Next on the wireless page with the test agreed to; once the test has reported.
    void NextWithTheTest(wxWindow& wizard) {
        ASSERT_TRUE(ClickButton(wizard, "m_btnNetwork_WirelessNext"));
        ASSERT_TRUE(PumpEventsUntil([] { return ShownWindowTitled(kTestTitle) == nullptr; }, kTestWithinMs));
    }

    // The device holds each of these parameters with its value.
    static void ExpectOnDevice(const char* macHex,
                               const std::vector<std::pair<const char*, const char*>>& params) {
        for (const auto& [name, value] : params)
            EXPECT_EQ(DeviceParam(*devices_, macHex, name), value) << macHex << " " << name;
    }

    static std::unique_ptr<lab::DeviceSimulator> devices_;
    static std::string suiteError_;
    uint32_t analysed_ = 0;
};

std::unique_ptr<lab::DeviceSimulator> WirelessPagesInTheLab::devices_;
std::string WirelessPagesInTheLab::suiteError_;

// The must-show: survey, choice, key, join test, status page, Apply, and the settings on the device.
TEST_F(WirelessPagesInTheLab, ASmartSetupJoinsAWpa2NetworkAndTheDeviceKeepsItAfterItsReboot) {
    SelectForSmartSetup(kWpa2Mac, kWpa2Ip);
    Lines beforeSurvey, atChoice, atNext, atStatus;
    bool keyAsked = false;
    RunWizard("m_btnSmartSetup", [&](wxWindow& wizard) {
        WalkToWirelessPage(wizard);
        beforeSurvey = TakeMessages();
        // System, DDNS, Wireless: the third step.
        EXPECT_EQ(TabLabel(wizard), "Step 3>> Wireless");
        EXPECT_EQ(Column(wizard, 1), kListedSsids);
        EXPECT_EQ(Column(wizard, 5), (Lines{"-", "WPA1", "WPA2", "WEP", "WPA2 Auto", "WPA2"}));
        EXPECT_EQ(Column(wizard, 7), (Lines{"", "TKIP", "AES", "", "TKIP/AES", "AES"}));
        EXPECT_EQ(Column(wizard, 2)[0], "Ad-Hoc");
        EXPECT_EQ(Column(wizard, 6)[4], "80%");
        SaveScreenshot(wizard, "setup_wireless_page.png");

        auto key = KeyEntry("WPA Authentication", "m_textCtrlPreSharedKey", "m_btnPresharedKeyOK",
                            "wpa2passphrase", "setup_wireless_wpa_key.png");
        ASSERT_TRUE(ChooseNetwork(wizard, "lab-wpa2"));
        keyAsked = key->Acted();
        atChoice = TakeMessages();

        NextWithTheTest(wizard);
        atNext = TakeMessages();
        ASSERT_EQ(ShownPanel(wizard), kStatusPanel);
        EXPECT_EQ(StatusShown(wizard), "m_staticTextWirelessConnectSuccess");
        // The one tab without a blank between the step word and the number.
        EXPECT_EQ(TabLabel(wizard), "Step4>> Wireless Status");
        SaveScreenshot(wizard, "setup_wireless_status.png");

        ASSERT_TRUE(ClickButton(wizard, "m_btnNetwork_WirelessUnplugNext"));
        atStatus = TakeMessages();
        ASSERT_EQ(ShownPanel(wizard), "pnlApply");
        EXPECT_TRUE(Shown(wizard, "m_bitmapApply_Wireless"));
        ClickButton(wizard, "m_btnNetwork_ApplyApply");
    });
    EXPECT_TRUE(keyAsked) << "the WPA dialog was not shown";
    ASSERT_FALSE(beforeSurvey.empty());
    EXPECT_EQ(beforeSurvey.back(), kWirelessQuestion) << testing::PrintToString(beforeSurvey);
    EXPECT_EQ(atChoice, Lines{});
    EXPECT_EQ(atNext, Lines{kTestQuestion});
    EXPECT_EQ(atStatus, Lines{});
    ExpectApplied();
    EXPECT_EQ(DeviceEventCount(*devices_, kWpa2Mac, "wlan-test-start"), 1u);
    EXPECT_EQ(DeviceEventCount(*devices_, kWpa2Mac, "down"), 1u);
    // Read back from the device after its reboot (at its DHCP lease).
    EXPECT_TRUE(DeviceCameUpAt(*devices_, kWpa2Mac, kWpa2LeaseIp));
    ExpectOnDevice(kWpa2Mac, {{"wireless_ssid", "lab-wpa2"},
                              {"wireless_encrypt", "3"},
                              {"wireless_presharedkey", "wpa2passphrase"},
                              {"wireless_algorithm", "AES"}});
    ASSERT_TRUE(NoSearchWaitShown());
}

// On a device without WPA2: a network whose name breaks the SSID rule is refused by Next; a WPA2-only
// network is refused and leaves none chosen; a WEP key of a wrong length is refused and the dialog comes
// back; the WEP network joined tells the device the authentication and key index that worked, and those are
// on the device after Apply.
TEST_F(WirelessPagesInTheLab, ASmartSetupOnAWepDeviceRefusesWpa2AndJoinsTheWepNetwork) {
    SelectForSmartSetup(kWepMac, kWepIp);
    Lines badName, refused, keptOriginal, wrongLength, atNext;
    int wepDialogs = 0;
    RunWizard("m_btnSmartSetup", [&](wxWindow& wizard) {
        WalkToWirelessPage(wizard);
        TakeMessages();

        // A name the device cannot take counts as chosen, and Next refuses it (before any key is asked).
        ASSERT_TRUE(ChooseNetwork(wizard, "say\"hi\""));
        ASSERT_TRUE(ClickButton(wizard, "m_btnNetwork_WirelessNext"));
        badName = TakeMessages();
        ASSERT_EQ(ShownPanel(wizard), kWirelessPanel);

        // A WPA2-only network: refused, nothing chosen, so Next keeps the device's settings.
        ASSERT_TRUE(ChooseNetwork(wizard, "lab-wpa2-only"));
        refused = TakeMessages();
        ASSERT_TRUE(ClickButton(wizard, "m_btnNetwork_WirelessNext"));
        keptOriginal = TakeMessages();
        ASSERT_EQ(ShownPanel(wizard), kStatusPanel);
        EXPECT_EQ(StatusShown(wizard), "m_staticTextWirelessNoSelected");
        ASSERT_TRUE(ClickButton(wizard, "m_btnNetwork_WirelessUnplugBack"));
        ASSERT_EQ(ShownPanel(wizard), kWirelessPanel);

        // The WEP network: a 4-character key is refused and the dialog shows again for the right one.
        WindowWatch first("WEP Authentication", [&](wxWindow& dialog) {
            ++wepDialogs;
            TypeIntoBox(dialog, "m_textCtrlKey1", "abcd");
            ClickButton(dialog, "m_btnOK");
        });
        std::unique_ptr<WindowWatch> second;
        Prompter().onShow = [&](const PromptMessage& message) {
            if (message.caption == "Invalid WEP key length")
                second = KeyEntry("WEP Authentication", "m_textCtrlKey1", "m_btnOK", "abcde",
                                  "setup_wireless_wep_key.png");
            if (message.caption == "Wireless Connection Testing")
                Prompter().QueueAnswer(PromptAnswer::kYes);
        };
        ASSERT_TRUE(ChooseNetwork(wizard, "lab-wep"));
        wrongLength = TakeMessages();
        ASSERT_TRUE(second && second->Acted()) << "the WEP dialog did not come back";
        ++wepDialogs;

        NextWithTheTest(wizard);
        atNext = TakeMessages();
        ASSERT_EQ(ShownPanel(wizard), kStatusPanel);
        EXPECT_EQ(StatusShown(wizard), "m_staticTextWirelessConnectSuccess");
        ASSERT_TRUE(ClickButton(wizard, "m_btnNetwork_WirelessUnplugNext"));
        ASSERT_EQ(ShownPanel(wizard), "pnlApply");
        ClickButton(wizard, "m_btnNetwork_ApplyApply");
    });
    EXPECT_EQ(badName,
              Lines{"Invalid SSID Format|It should contain only a~z, A~Z, 0~9, /, -, _, =, +, * and space "
                    "characters."});
    EXPECT_EQ(refused, Lines{"Incorrect AP|Invalid AP, camera does not support WPA2 encryption"});
    EXPECT_EQ(keptOriginal, Lines{"Keep Original Wireless Setting|You have not chosen any AP. Current "
                                  "wireless settings will be kept."});
    EXPECT_EQ(wrongLength,
              Lines{"Invalid WEP key length|Your WEP key should be 5, 10, 13 or 26 characters."});
    EXPECT_EQ(wepDialogs, 2);
    EXPECT_EQ(atNext, Lines{kTestQuestion});
    ExpectApplied();
    // The authentication (in the device's own spelling) and the key index that the join found.
    ExpectOnDevice(kWepMac, {{"wireless_ssid", "lab-wep"},
                             {"wireless_encrypt", "1"},
                             {"wireless_authmode", "Shared"},
                             {"wireless_keyselect", "3"},
                             {"wireless_key3", "abcde"}});
    ASSERT_TRUE(NoSearchWaitShown());
}

// A wrong key: the device does not join and the status page says so. Back on the wireless page (no second
// automatic survey), Refresh lists the networks anew, and the network chosen again with the right key is
// joined; so is the hidden network, once its name has been typed.
TEST_F(WirelessPagesInTheLab, AFailedJoinIsToldAndBackTriesAgain) {
    SelectForSmartSetup(kFailMac, kFailIp);
    Lines afterFailure;
    RunWizard("m_btnSmartSetup", [&](wxWindow& wizard) {
        WalkToWirelessPage(wizard);
        TakeMessages();
        auto wrong = KeyEntry("WPA Authentication", "m_textCtrlPreSharedKey", "m_btnPresharedKeyOK",
                              "wrongpassword", nullptr);
        ASSERT_TRUE(ChooseNetwork(wizard, "lab-wpa2"));
        EXPECT_TRUE(wrong->Acted());
        NextWithTheTest(wizard);
        afterFailure = TakeMessages();
        ASSERT_EQ(ShownPanel(wizard), kStatusPanel);
        EXPECT_EQ(StatusShown(wizard), "m_staticTextWirelessConnectFailed");
        SaveScreenshot(wizard, "setup_wireless_status_failed.png");

        ASSERT_TRUE(ClickButton(wizard, "m_btnNetwork_WirelessUnplugBack"));
        ASSERT_EQ(ShownPanel(wizard), kWirelessPanel);
        EXPECT_EQ(ShownWindowTitled(kSurveyTitle), nullptr) << "a second automatic survey";
        ASSERT_TRUE(ClickButton(wizard, "m_btnNetwork_WirelessSiteSurvey"));
        ASSERT_TRUE(
            PumpEventsUntil([] { return ShownWindowTitled(kSurveyTitle) == nullptr; }, kSurveyWithinMs));
        EXPECT_EQ(Column(wizard, 1), kListedSsids);

        auto right = KeyEntry("WPA Authentication", "m_textCtrlPreSharedKey", "m_btnPresharedKeyOK",
                              "wpa2passphrase", nullptr);
        ASSERT_TRUE(ChooseNetwork(wizard, "lab-wpa2"));
        EXPECT_TRUE(right->Acted());
        NextWithTheTest(wizard);
        ASSERT_EQ(ShownPanel(wizard), kStatusPanel);
        EXPECT_EQ(StatusShown(wizard), "m_staticTextWirelessConnectSuccess");

        // The hidden network: its name is asked for, listed from then on, and the device joins it.
        ASSERT_TRUE(ClickButton(wizard, "m_btnNetwork_WirelessUnplugBack"));
        WindowWatch name("SSID for hidden AP", [](wxWindow& entry) {
            for (wxWindow* child : entry.GetChildren())
                if (auto* box = dynamic_cast<wxTextCtrl*>(child))
                    box->SetValue("hidden-net");
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(&entry);
            entry.GetEventHandler()->ProcessEvent(ok);
        });
        auto hiddenKey = KeyEntry("WPA Authentication", "m_textCtrlPreSharedKey", "m_btnPresharedKeyOK",
                                  "hiddenpass1", nullptr);
        ASSERT_TRUE(ChooseNetwork(wizard, ""));
        EXPECT_TRUE(name.Acted());
        EXPECT_TRUE(hiddenKey->Acted());
        EXPECT_EQ(Column(wizard, 1)[1], "hidden-net");
        NextWithTheTest(wizard);
        ASSERT_EQ(ShownPanel(wizard), kStatusPanel);
        EXPECT_EQ(StatusShown(wizard), "m_staticTextWirelessConnectSuccess");
        ClickButton(wizard, "m_btnNetwork_WirelessUnplugCancel");
    });
    EXPECT_EQ(afterFailure, Lines{kTestQuestion});
    EXPECT_EQ(TakeMessages(), (Lines{kTestQuestion, kTestQuestion}));
    EXPECT_EQ(DeviceEventCount(*devices_, kFailMac, "wlan-test-start"), 3u);
    EXPECT_EQ(DeviceEventCount(*devices_, kFailMac, "down"), 0u) << "a cancelled wizard applies nothing";
}

// The manual setup's classic form: the channel choice from the device's range, enabled only in ad-hoc mode;
// ad-hoc offers no WPA; the WEP and WPA panels follow the encryption; the key of the encryption chosen is
// checked (none with None); and the form's settings end on the device.
TEST_F(WirelessPagesInTheLab, TheClassicFormChecksTheChosenKeyAndItsSettingsEndOnTheDevice) {
    AnswerYesTo({"Wireless Setup"});
    ListAndSelect(kManualMac, kManualIp);
    Lines refusals, noneChosen;
    RunWizard("m_btnSetup", [&](wxWindow& wizard) {
        ASSERT_TRUE(WalkToPage(wizard, "pnlNetwork_DDNS")) << ShownPanel(wizard);
        ClickCheckBox(wizard, "m_chkNetwork_EnableDDNS", false);
        ASSERT_TRUE(ClickButton(wizard, "m_btnNetwork_DDNSNext"));
        ASSERT_EQ(ShownPanel(wizard), kClassicPanel);
        TakeMessages();

        auto* channel = dynamic_cast<wxChoice*>(wizard.FindWindow("m_choiceChannel"));
        auto* mode = dynamic_cast<wxChoice*>(wizard.FindWindow("m_choiceWirelessMode"));
        auto* encrypt = dynamic_cast<wxChoice*>(wizard.FindWindow("m_choiceEncrypt"));
        auto* auth = dynamic_cast<wxChoice*>(wizard.FindWindow("m_choiceAuthMode"));
        EXPECT_EQ(channel->GetCount(), 11u);
        EXPECT_EQ(BoxText(wizard, "m_textCtrlSSID"), "lab-wpa");
        EXPECT_EQ(mode->GetStringSelection(), "Infrastructure");
        EXPECT_FALSE(channel->IsEnabled());
        EXPECT_EQ(encrypt->GetStringSelection(), "WPA-PSK");
        EXPECT_EQ(encrypt->GetCount(), 4u) << "WPA2-PSK is offered on a WPA2-capable device";
        EXPECT_EQ(auth->GetCount(), 2u) << "generation 6 knows no Auto";
        EXPECT_TRUE(Shown(wizard, "m_pnlWPA"));
        EXPECT_FALSE(Shown(wizard, "m_pnlWEP"));
        SaveScreenshot(wizard, "setup_wireless_classic.png");

        // Ad-hoc: channel enabled, encryption limited to none and WEP, WPA-PSK replaced by None.
        Choose(wizard, "m_choiceWirelessMode", "Ad-Hoc");
        EXPECT_TRUE(channel->IsEnabled());
        EXPECT_EQ(encrypt->GetCount(), 2u);
        EXPECT_EQ(encrypt->GetStringSelection(), "None");
        EXPECT_FALSE(Shown(wizard, "m_pnlWPA"));
        Choose(wizard, "m_choiceWirelessMode", "Infrastructure");
        EXPECT_FALSE(channel->IsEnabled());

        // A 7-character key is refused with WPA2-PSK and with WPA-PSK, each in its own caption; a WEP key of
        // the wrong length is refused with the count the choices ask for.
        TypeIntoBox(wizard, "m_textCtrlSSID", "lab-wpa2");
        TypeIntoBox(wizard, "m_textCtrlPreSharedKey", "short12");
        for (const char* encryption : {"WPA2-PSK", "WPA-PSK"}) {
            ChooseEncryption(wizard, encryption);
            EXPECT_TRUE(Shown(wizard, "m_pnlWPA"));
            ASSERT_TRUE(ClickButton(wizard, "m_btnNetwork_WirelessClassicNext"));
            for (const std::string& line : TakeMessages())
                refusals.push_back(line);
            ASSERT_EQ(ShownPanel(wizard), kClassicPanel);
        }
        ChooseEncryption(wizard, "WEP");
        EXPECT_TRUE(Shown(wizard, "m_pnlWEP"));
        EXPECT_FALSE(Shown(wizard, "m_pnlWPA"));
        Choose(wizard, "m_choiceKeyLength", "64bits");
        Choose(wizard, "m_choiceKeyFormat", "HEX");
        TypeIntoBox(wizard, "m_textCtrlKey1", "12345");
        ASSERT_TRUE(ClickButton(wizard, "m_btnNetwork_WirelessClassicNext"));
        for (const std::string& line : TakeMessages())
            refusals.push_back(line);
        ASSERT_EQ(ShownPanel(wizard), kClassicPanel);
        TypeIntoBox(wizard, "m_textCtrlKey1", "");

        // With None chosen no key is checked: Next goes on. Back, WPA-PSK with a good key saves again.
        ChooseEncryption(wizard, "None");
        ASSERT_TRUE(ClickButton(wizard, "m_btnNetwork_WirelessClassicNext"));
        noneChosen = TakeMessages();
        ASSERT_EQ(ShownPanel(wizard), "pnlApply");
        ASSERT_TRUE(ClickButton(wizard, "m_btnNetwork_ApplyBack"));
        ASSERT_EQ(ShownPanel(wizard), kClassicPanel);
        ChooseEncryption(wizard, "WPA-PSK");
        TypeIntoBox(wizard, "m_textCtrlPreSharedKey", "classicpass9");
        ASSERT_TRUE(ClickButton(wizard, "m_btnNetwork_WirelessClassicNext"));
        EXPECT_EQ(TakeMessages(), Lines{});
        ASSERT_EQ(ShownPanel(wizard), "pnlApply");
        EXPECT_TRUE(Shown(wizard, "m_bitmapApply_Wireless"));
        ClickButton(wizard, "m_btnNetwork_ApplyApply");
    });
    EXPECT_EQ(refusals,
              (Lines{"Invalid WPA2 Key Format|Pre-Shared key must be 8~63 characters or 64 hex-characters.",
                     "Invalid WPA Key Format|Pre-Shared key must be 8~63 characters or 64 hex-characters.",
                     "Invalid WEP Key Format|Please enter exactly 10 characters"}));
    EXPECT_EQ(noneChosen, Lines{});
    ExpectApplied();
    ExpectOnDevice(kManualMac, {{"wireless_ssid", "lab-wpa2"},
                                {"wireless_encrypt", "2"},
                                {"wireless_presharedkey", "classicpass9"}});
    ASSERT_TRUE(NoSearchWaitShown());
}

} // namespace
