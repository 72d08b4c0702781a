// Choosing an access point through the wizard's own dialogs (CWizardAccessPointAnswers over
// AccessPoint_Choose): the key dialogs loaded from the embedded resources, typed into and confirmed as the
// user would, and the record that results: encryption, algorithm, test code, key and its format; a refused
// key brings the dialog back as typed; the hidden network's name and the ad-hoc channel through their entry
// dialogs; a WPA2 network on a device without WPA2 refused before any dialog.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/xrc/xmlres.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "resources/embedded_resources.h"
#include "settings/access_point_choice.h"
#include "settings/setup_result.h"
#include "tests/gui/support/gui_driver.h"
#include "tests/support/scripted_prompter.h"
#include "wizard/wireless_answers.h"

namespace {

using Lines = std::vector<std::string>;

// These are the titles by which DialogScript finds each key dialog while it is shown.
const char* const kWepTitle = "WEP Authentication";
const char* const kWpaTitle = "WPA Authentication";

// Answers every showing of the dialog titled `title` with the next entry of a script: the text to type
// (nullptr: Cancel). Records the text the box held when the dialog showed.
class DialogScript {
  public:
    // Choose blocks inside the modal dialog's event loop, so the answers come from timer events
    // that this loop still dispatches every 50 ms.
    DialogScript(const wxString& title, const char* box, const char* ok, const char* cancel,
                 std::deque<const char*> entries)
        : title_(title), box_(box), ok_(ok), cancel_(cancel), entries_(std::move(entries)) {
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
        timer_.Start(50);
    }
    // The timer is stopped so that no Look runs after the members it uses are gone.
    ~DialogScript() { timer_.Stop(); }

    const Lines& Shown() const { return shown_; }

  private:
    // Each tick answers at most one showing. It records what the box held before typing, and it
    // does nothing while the dialog is hidden or the script has run out.
    void Look() {
        wxWindow* dialog = ShownWindowTitled(title_);
        if (dialog == nullptr || entries_.empty())
            return;
        const char* entry = entries_.front();
        entries_.pop_front();
        auto* box = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(box_));
        // "<no box>" stands for a control that is missing or is not a text control.
        shown_.push_back(box != nullptr ? box->GetValue().utf8_string() : "<no box>");
        // A nullptr entry clicks Cancel without typing anything.
        if (entry == nullptr) {
            ClickButton(*dialog, cancel_);
            return;
        }
        if (box != nullptr)
            box->SetValue(wxString::FromUTF8(entry));
        ClickButton(*dialog, ok_);
    }

    wxString title_;
    const char* box_;
    const char* ok_;
    const char* cancel_;
    std::deque<const char*> entries_;
    Lines shown_;
    wxTimer timer_;
};

// Confirms the toolkit's entry dialog titled `title` once, with `text` in its text box or `number` in its
// spin control, through its own OK handler.
class EntryScript {
  public:
    EntryScript(const wxString& title, std::deque<std::string> texts, int number = 0)
        : title_(title), texts_(std::move(texts)), number_(number) {
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
        timer_.Start(50);
    }
    ~EntryScript() { timer_.Stop(); }
    int Answered() const { return answered_; }

  private:
    // On each tick while the dialog is shown, the next queued text goes into each text child and
    // `number` into every spin control. Then the dialog is confirmed.
    void Look() {
        wxWindow* dialog = ShownWindowTitled(title_);
        if (dialog == nullptr)
            return;
        for (wxWindow* child : dialog->GetChildren()) {
            if (auto* text = dynamic_cast<wxTextCtrl*>(child); text != nullptr && !texts_.empty()) {
                text->SetValue(wxString::FromUTF8(texts_.front()));
                texts_.pop_front();
            }
            if (auto* spin = dynamic_cast<wxSpinCtrl*>(child))
                spin->SetValue(number_);
        }
        ++answered_;
        // A wxID_OK button event is sent to the dialog's own handler, so the dialog's own OK
        // handling runs, the same as for a click.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog);
        dialog->GetEventHandler()->ProcessEvent(ok);
    }

    wxString title_;
    std::deque<std::string> texts_;
    int number_;
    int answered_ = 0;
    wxTimer timer_;
};

// Builds one survey entry. The encryption code under test and the ad-hoc flag decide which dialogs
// AccessPoint_Choose opens.
SurveyAccessPoint AccessPoint(const char* ssid, const char* code, bool adhoc = false) {
    SurveyAccessPoint accessPoint;
    accessPoint.number = " 1";
    accessPoint.adhoc = adhoc;
    accessPoint.ssid = ssid;
    accessPoint.bssid = "00:1A:2B:3C:4D:01";
    accessPoint.channel = " 6";
    accessPoint.encryptionCode = code;
    accessPoint.signal = "80";
    return accessPoint;
}

class WirelessAnswers : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        wxXmlResource::Get()->InitAllHandlers();
        ASSERT_TRUE(EmbeddedResources_Register());
    }
    void SetUp() override { frame_ = new wxFrame(nullptr, wxID_ANY, "wizard"); }
    void TearDown() override { frame_->Destroy(); }

    // The two resource names are the WEP and WPA key dialogs that the answers object loads. The
    // tests expect 0 for a choice and SETUP_E_CANCELLED for a cancel or a refusal.
    int32_t Choose(const SurveyAccessPoint& accessPoint, bool wpa2Capable, AccessPointChoice* choice) {
        CWizardAccessPointAnswers answers(frame_, "dlgNetwork_WEP2", "dlgNetwork_WPA");
        return AccessPoint_Choose(accessPoint, wpa2Capable, answers, prompter_, choice);
    }

    wxFrame* frame_ = nullptr;
    CScriptedPrompter prompter_;
};

struct WpaCase {
    const char* name;
    const char* code;
    bool wpa2Capable;
    uint32_t encryption;
    uint32_t algorithm;
    const char* testCode;
};

TEST_F(WirelessAnswers, AWpaNetworkTakesItsKeyFromTheWpaDialog) {
    // Each row gives the survey code and the device's WPA2 support, followed by the encryption,
    // algorithm and test code the choice is expected to carry.
    const WpaCase cases[] = {
        {"WPA2 Auto, TKIP/AES on a WPA2 device", "33", true, 3, 2, "22"},
        {"WPA1 TKIP", "11", true, 2, 1, "11"},
        {"WPA2 Auto, AES on a device without WPA2", "32", false, 2, 2, "12"},
    };
    for (const WpaCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh script is made for each case, so each case answers exactly one WPA dialog.
        DialogScript dialog(kWpaTitle, "m_textCtrlPreSharedKey", "m_btnPresharedKeyOK",
                            "m_btnPresharedKeyCancel", {"passphrase1"});
        AccessPointChoice choice;
        EXPECT_EQ(Choose(AccessPoint("lab", c.code), c.wpa2Capable, &choice), 0);
        // The key box opens empty for every case.
        EXPECT_EQ(dialog.Shown(), Lines{""});
        EXPECT_EQ(choice.config.encryption, c.encryption);
        EXPECT_EQ(choice.config.algorithm, c.algorithm);
        EXPECT_EQ(choice.config.testEncryptionCode, std::string(c.testCode));
        EXPECT_EQ(choice.config.preSharedKey, "passphrase1");
        EXPECT_EQ(choice.config.ssid, "lab");
        EXPECT_TRUE(choice.ssidAcceptable);
    }
    // No case produces a prompt.
    EXPECT_EQ(prompter_.Lines(), Lines{});
}

TEST_F(WirelessAnswers, AShortWpaKeyBringsTheDialogBackAsTypedWithoutAMessage) {
    DialogScript dialog(kWpaTitle, "m_textCtrlPreSharedKey", "m_btnPresharedKeyOK", "m_btnPresharedKeyCancel",
                        {"short12", "longenough1"});
    AccessPointChoice choice;
    EXPECT_EQ(Choose(AccessPoint("lab", "22"), true, &choice), 0);
    // The 7-character key is refused without a message, and the dialog comes back holding it. The
    // 11-character key is then accepted.
    EXPECT_EQ(dialog.Shown(), (Lines{"", "short12"}));
    EXPECT_EQ(choice.config.preSharedKey, "longenough1");
    EXPECT_EQ(prompter_.Lines(), Lines{});
}

TEST_F(WirelessAnswers, AWepKeyIsCheckedUntilItFitsAndGivesItsFormatAndLength) {
    // The 12 characters fit no allowed length. "abc/e" has a valid length but contains '/'.
    // "0123456789" has 10 letters and digits and is accepted.
    DialogScript dialog(kWepTitle, "m_textCtrlKey1", "m_btnOK", "m_btnCancel",
                        {"abcdefghijkl", "abc/e", "0123456789"});
    AccessPointChoice choice;
    EXPECT_EQ(Choose(AccessPoint("lab-wep", "40"), false, &choice), 0);
    EXPECT_EQ(dialog.Shown().size(), 3u);
    EXPECT_EQ(
        prompter_.Lines(),
        (Lines{"Invalid WEP key length|Your WEP key should be 5, 10, 13 or 26 characters.",
               "Invalid WEP key Format|Invalid WEP key format! It should contain only a~z, A~Z, and 0~9 "
               "characters."}));
    EXPECT_EQ(choice.config.encryption, 1u);
    EXPECT_EQ(choice.config.testEncryptionCode, "40");
    EXPECT_EQ(choice.config.keys[0], "0123456789");
    EXPECT_EQ(choice.config.keyFormat, 1u);
    EXPECT_EQ(choice.config.keyLength, 64);
    EXPECT_EQ(choice.config.defaultKey, 1);
}

TEST_F(WirelessAnswers, CancelInAKeyDialogAndAWpa2NetworkOnADeviceWithoutWpa2ChooseNothing) {
    {
        // The only entry is a Cancel, so the WEP dialog shows once and Choose reports
        // SETUP_E_CANCELLED.
        DialogScript dialog(kWepTitle, "m_textCtrlKey1", "m_btnOK", "m_btnCancel", {nullptr});
        AccessPointChoice choice;
        EXPECT_EQ(Choose(AccessPoint("lab-wep", "40"), true, &choice), SETUP_E_CANCELLED);
        EXPECT_EQ(dialog.Shown().size(), 1u);
    }
    DialogScript dialog(kWpaTitle, "m_textCtrlPreSharedKey", "m_btnPresharedKeyOK", "m_btnPresharedKeyCancel",
                        {"never-asked"});
    AccessPointChoice choice;
    // The device lacks WPA2, so the refusal comes before any dialog, and the script's entry is
    // never used.
    EXPECT_EQ(Choose(AccessPoint("lab-wpa2-only", "22"), false, &choice), SETUP_E_CANCELLED);
    EXPECT_EQ(dialog.Shown(), Lines{});
    EXPECT_EQ(prompter_.Lines(), Lines{"Incorrect AP|Invalid AP, camera does not support WPA2 encryption"});
}

TEST_F(WirelessAnswers, AHiddenNetworkAsksItsNameAndAnAdhocOneItsChannel) {
    {
        // The first answer has 33 characters and is refused with the SSID message. The dialog then
        // shows again and takes "hidden-net", so the script answers twice.
        EntryScript name("SSID for hidden AP", {std::string(33, 'a'), "hidden-net"});
        AccessPointChoice choice;
        EXPECT_EQ(Choose(AccessPoint("", "00"), true, &choice), 0);
        EXPECT_EQ(name.Answered(), 2);
        EXPECT_EQ(choice.ssid, "hidden-net");
        EXPECT_EQ(choice.config.ssid, "hidden-net");
        EXPECT_EQ(choice.config.encryption, 0u);
        EXPECT_EQ(prompter_.Lines(), Lines{"Incorrect SSID|The length of SSID should be 1~32 characters"});
    }
    // For the ad-hoc network the channel dialog's spin control gets 6, and the choice ends with
    // mode 2 and channel 6.
    EntryScript channel("Select Channel", {}, 6);
    AccessPointChoice choice;
    EXPECT_EQ(Choose(AccessPoint("peer", "00", true), true, &choice), 0);
    EXPECT_EQ(channel.Answered(), 1);
    EXPECT_EQ(choice.config.mode, 2u);
    EXPECT_EQ(choice.config.channel, 6);
}

} // namespace
