// The binding engine on a small page built in code, over the real settings model and a recording keeper:
// load and save by control kind in binding order with the commits, a skipped binding, validators that stop
// at the first failure with nothing saved, and the enable and show rules.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <memory>
#include <string>
#include <vector>

#include "brand/brand.h"
#include "settings/data_provider.h"
#include "settings/setting_fields.h"
#include "settings/setting_texts.h"
#include "tests/support/recording_settings_keeper.h"
#include "tests/support/scripted_prompter.h"
#include "wizard/restrictions.h"
#include "wizard/ui_engine.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using namespace setting_texts;

// A validator whose outcome the test decides; counts how often it ran.
class ScriptedCheck : public CRestrictBase {
  public:
    // Bound to the host name control with a fixed message and caption. The skip pointer goes to
    // the base class, so the engine can pass over this validator without ever calling Check.
    ScriptedCheck(bool passes, int* runs, const unsigned char* skip = nullptr)
        : CRestrictBase("m_textSystem_Hostname", "Scripted message", "Scripted", skip), passes_(passes),
          runs_(runs) {}
    // Never reads a control. It counts the call in the test's counter and returns the fixed
    // outcome.
    bool Check() override {
        ++*runs_;
        return passes_;
    }

  private:
    bool passes_;
    int* runs_;
};

class EnginePage : public testing::Test {
  protected:
    // Builds the page in code with XRCID identifiers, so the engine finds each control by its
    // resource name, just as on a page loaded from XRC.
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, "engine");
        auto* panel = new wxPanel(frame_, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        auto add = [&](wxWindow* control) {
            sizer->Add(control);
            return control;
        };
        hostName_ = new wxTextCtrl(panel, XRCID("m_textSystem_Hostname"));
        dhcp_ = new wxCheckBox(panel, XRCID("m_chkNetwork_EnableDHCP"), "DHCP");
        ipAddress_ = new wxTextCtrl(panel, XRCID("m_textCtrlIPAddr"));
        const wxString encryptions[] = {"None", "WEP", "WPA-PSK", "WPA2-PSK"};
        // The index of each word is the value the model stores: encryption 2 loads as "WPA-PSK",
        // and saving "WEP" gives 1.
        encryption_ = new wxChoice(panel, XRCID("m_choiceEncrypt"), wxDefaultPosition, wxDefaultSize, 4, encryptions);
        key1_ = new wxTextCtrl(panel, XRCID("m_textCtrlKey1"));
        // wxRB_GROUP starts the group, so keep, sync and manual exclude each other, and setting
        // one clears the other two.
        keep_ = new wxRadioButton(panel, XRCID(kDateTimeKeep), "Keep", wxDefaultPosition, wxDefaultSize,
                                  wxRB_GROUP);
        sync_ = new wxRadioButton(panel, XRCID(kDateTimeSync), "Sync");
        manual_ = new wxRadioButton(panel, XRCID(kDateTimeManual), "Manual");
        date_ = new wxDatePickerCtrl(panel, XRCID("m_datePickerCtrl"));
        time_ = new wxTextCtrl(panel, XRCID("m_textCtrlTime"));
        domain_ = new wxStaticText(panel, XRCID("m_staticTextDomainName"), "");
        // The range 1 to 65535 admits both the loaded 554 and the saved 8554.
        rtsp_ = new wxSpinCtrl(panel, XRCID("m_spinCtrlRTSPPort"), "", wxDefaultPosition, wxDefaultSize,
                               wxSP_ARROW_KEYS, 1, 65535);
        for (wxWindow* control : std::vector<wxWindow*>{hostName_, dhcp_, ipAddress_, encryption_, key1_, keep_,
                                                        sync_, manual_, date_, time_, domain_, rtsp_})
            add(control);
        panel->SetSizer(sizer);

        // LoadAll is expected to reproduce these values. dateTimeMode 1 selects sync, the second
        // button of the group, and this DDNS provider leads the domain label to show
        // brand::kMakerDdnsDomain.
        keeper_.settings.hostName = "lobby";
        keeper_.settings.dhcp = true;
        keeper_.settings.ipAddress = "192.168.0.90";
        keeper_.settings.wirelessConfig.encryption = 2;
        keeper_.settings.dateTimeMode = 1;
        keeper_.settings.ddns.provider = "5";
        keeper_.settings.rtspPort = 554;
        provider_ = std::make_unique<DataProvider>(keeper_, false, prompter_);
        engine_ = std::make_unique<WXUIEngine>(panel, prompter_);
    }
    void TearDown() override {
        // The engine is released while the controls it was bound to still exist. Destroying the
        // frame afterwards removes those controls.
        engine_.reset();
        frame_->Destroy();
    }

    // The page's bindings, in the order a page saves them: each staged group before its commit.
    void BindPage() {
        // The provider must be set first. Without it, every Bind call, LoadAll, SaveAll and
        // AddValidator returns -1.
        ASSERT_EQ(0, engine_->SetDataProvider(provider_.get()));
        engine_->BindControl(kFieldHostName, hostName_);
        engine_->BindControl(kFieldDhcp, dhcp_);
        // While skipAddress_ is nonzero, SaveAll leaves this binding out.
        engine_->BindControl(kFieldIpAddress, ipAddress_, &skipAddress_);
        engine_->BindControl(kFieldRtspPort, rtsp_);
        engine_->BindControl(kFieldDdnsDomain, domain_);
        // The group is bound through its first button, and the button names are joined with '|'. A
        // button's position in that list is the model value, so mode 1 selects sync.
        engine_->BindRadioGroup(kFieldDateTimeMode, keep_,
                                std::string(kDateTimeKeep) + "|" + kDateTimeSync + "|" + kDateTimeManual);
        engine_->BindControl(kFieldDate, date_);
        engine_->BindControl(kFieldTime, time_);
        // The mode, date and time bindings only stage their values. This commit turns them into
        // the single SetManualDateTime call that SaveAll records.
        engine_->BindCommit(kFieldDateTimeCommit);
        engine_->BindControl(kFieldWirelessEncryption, encryption_);
        // The wireless commit records SetWirelessConfig() and hands over the staged encryption as
        // lastWireless.
        engine_->BindCommit(kFieldWirelessCommit);
    }

    wxFrame* frame_ = nullptr;
    wxTextCtrl* hostName_ = nullptr;
    wxCheckBox* dhcp_ = nullptr;
    wxTextCtrl* ipAddress_ = nullptr;
    wxChoice* encryption_ = nullptr;
    wxTextCtrl* key1_ = nullptr;
    wxRadioButton* keep_ = nullptr;
    wxRadioButton* sync_ = nullptr;
    wxRadioButton* manual_ = nullptr;
    wxDatePickerCtrl* date_ = nullptr;
    wxTextCtrl* time_ = nullptr;
    wxStaticText* domain_ = nullptr;
    wxSpinCtrl* rtsp_ = nullptr;
    unsigned char skipAddress_ = 0;

    RecordingSettingsKeeper keeper_;
    CScriptedPrompter prompter_;
    std::unique_ptr<DataProvider> provider_;
    std::unique_ptr<WXUIEngine> engine_;
};

TEST_F(EnginePage, LoadPutsEachFieldIntoItsControl) {
    BindPage();
    ASSERT_EQ(0, engine_->LoadAll());

    EXPECT_EQ("lobby", hostName_->GetValue());
    EXPECT_TRUE(dhcp_->GetValue());
    EXPECT_EQ("192.168.0.90", ipAddress_->GetValue());
    EXPECT_EQ("WPA-PSK", encryption_->GetStringSelection());
    EXPECT_TRUE(sync_->GetValue());
    EXPECT_FALSE(keep_->GetValue());
    // A static text is loaded through its label.
    EXPECT_EQ(brand::kMakerDdnsDomain, domain_->GetLabel().utf8_string());
    EXPECT_EQ(554, rtsp_->GetValue());

    // A choice takes only its own word, letter case included; anything else leaves the selection.
    keeper_.settings.wirelessConfig.encryption = 4; // no word
    engine_->LoadAll();
    EXPECT_EQ("WPA-PSK", encryption_->GetStringSelection());
}

TEST_F(EnginePage, SaveHandsTheControlsToTheModelInBindingOrderAndSkipsAFlaggedBinding) {
    BindPage();
    engine_->LoadAll();
    hostName_->SetValue("hall");
    dhcp_->SetValue(false);
    ipAddress_->SetValue("10.0.0.9");
    skipAddress_ = 1; // DHCP chosen: the address is not the user's to save
    rtsp_->SetValue(8554);
    manual_->SetValue(true);
    date_->SetValue(wxDateTime(29, wxDateTime::Feb, 2024));
    time_->SetValue("13:45:00");
    encryption_->SetStringSelection("WEP");

    // The recorded calls follow binding order. Unchecking DHCP records both SetNetworkType(0) and
    // SetDhcp(0), the skipped address records nothing, the domain label records nothing, and each
    // commit comes after its staged fields.
    ASSERT_EQ(0, engine_->SaveAll());
    EXPECT_THAT(keeper_.calls, ElementsAre("SetHostName(hall)", "SetNetworkType(0)", "SetDhcp(0)",
                                           "SetRtspPort(8554)", "SetManualDateTime(2024/02/29,13:45:00)",
                                           "SetWirelessConfig()"));
    // "WEP" is at index 1 of the choice, so 1 reaches the wireless config.
    EXPECT_EQ(1u, keeper_.lastWireless.encryption);
}

TEST_F(EnginePage, WithoutAProviderNothingIsBoundLoadedOrSaved) {
    EXPECT_EQ(-1, engine_->BindControl(kFieldHostName, hostName_));
    EXPECT_EQ(-1, engine_->BindCommit(kFieldWirelessCommit));
    EXPECT_EQ(-1, engine_->LoadAll());
    EXPECT_EQ(-1, engine_->SaveAll());
    // AddValidator also refuses without a provider, even before it looks at the pointer.
    EXPECT_EQ(-1, engine_->AddValidator(nullptr));
}

TEST_F(EnginePage, AFailedValidationStopsAtTheFirstFailureAndSavesNothing) {
    BindPage();
    engine_->LoadAll();
    hostName_->SetValue("hall");
    ipAddress_->SetValue("300.1.1.1");
    // The flag is nonzero, so the engine passes over the first validator and its counter stays 0.
    const unsigned char skipped = 1;
    int skippedRuns = 0, firstRuns = 0, laterRuns = 0;
    engine_->AddValidator(new ScriptedCheck(false, &skippedRuns, &skipped));
    engine_->AddValidator(new ScriptedCheck(true, &firstRuns));
    // 300 is not a valid octet, so this third validator fails. The engine stops there, and the
    // fourth never runs.
    engine_->AddValidator(new CRestrictIPFormat("m_textCtrlIPAddr", "Invalid IP address", "IP Address", nullptr,
                                                false));
    engine_->AddValidator(new ScriptedCheck(false, &laterRuns));

    EXPECT_EQ(-1, engine_->ValidateAndSave());
    EXPECT_EQ(0, skippedRuns);
    EXPECT_EQ(1, firstRuns);
    EXPECT_EQ(0, laterRuns);
    // The failing validator's caption and message reach the prompter as one line.
    EXPECT_THAT(prompter_.Lines(), ElementsAre("IP Address|Invalid IP address"));
    // No keeper call was made, so nothing was saved.
    EXPECT_THAT(keeper_.calls, IsEmpty());
    EXPECT_EQ("hall", hostName_->GetValue()); // the page keeps what the user typed

    ipAddress_->SetValue("192.168.0.91");
    // With a valid address, ValidateAll runs through to the last validator, which fails.
    // ValidateAll never saves, even for the validators before it that passed.
    EXPECT_EQ(-1, engine_->ValidateAll()); // now the last one fails
    EXPECT_EQ(1, laterRuns);
    EXPECT_THAT(keeper_.calls, IsEmpty());
}

TEST_F(EnginePage, ValidatedPageIsSaved) {
    BindPage();
    engine_->LoadAll();
    int runs = 0;
    engine_->AddValidator(new CRestrictIPFormat("m_textCtrlIPAddr", "Invalid IP address", "IP Address", nullptr,
                                                false));
    engine_->AddValidator(new ScriptedCheck(true, &runs));
    EXPECT_EQ(0, engine_->ValidateAndSave());
    EXPECT_EQ(1, runs);
    EXPECT_THAT(prompter_.Lines(), IsEmpty());
    // With all validators passing, the save runs in binding order, so the loaded host name is the
    // first call.
    EXPECT_EQ("SetHostName(lobby)", keeper_.calls.front());
}

TEST_F(EnginePage, RulesEnableAndShowTheirTargetsByTheirCondition) {
    // A rule lists its source, its targets separated by '|', when it applies and what it does.
    // While DHCP is checked, kRuleActiveWhenFalse disables both targets.
    engine_->AddRule({"m_chkNetwork_EnableDHCP", "m_textCtrlIPAddr|m_textCtrlTime", kRuleActiveWhenFalse,
                      kRuleEnableDisable});
    // A choice source with "|WEP" holds only while that word is selected.
    engine_->AddRule({"m_choiceEncrypt|WEP", "m_textCtrlKey1", kRuleActiveWhenTrue, kRuleShowHide});
    // A radio button source holds while that button is selected.
    engine_->AddRule({std::string(kDateTimeManual), "m_datePickerCtrl", kRuleActiveWhenTrue, kRuleEnableDisable});

    dhcp_->SetValue(true);
    encryption_->SetStringSelection("WPA-PSK");
    keep_->SetValue(true);
    // DHCP is checked, the choice is not WEP and keep is selected, so each rule ends in its
    // negative action.
    ASSERT_EQ(0, engine_->ApplyRules());
    EXPECT_FALSE(ipAddress_->IsEnabled());
    EXPECT_FALSE(time_->IsEnabled());
    EXPECT_FALSE(key1_->IsShown());
    EXPECT_FALSE(date_->IsEnabled());

    dhcp_->SetValue(false);
    encryption_->SetStringSelection("WEP");
    manual_->SetValue(true);
    ASSERT_EQ(0, engine_->ApplyRules());
    EXPECT_TRUE(ipAddress_->IsEnabled());
    EXPECT_TRUE(time_->IsEnabled());
    EXPECT_TRUE(key1_->IsShown());
    EXPECT_TRUE(date_->IsEnabled());
}

TEST_F(EnginePage, ARuleOverAnotherKindOfControlStopsTheRules) {
    // A text control cannot be a rule source. ApplyRules returns -1 at this rule and leaves its
    // target as it was.
    engine_->AddRule({"m_textSystem_Hostname", "m_textCtrlIPAddr", kRuleActiveWhenTrue, kRuleEnableDisable});
    engine_->AddRule({"m_chkNetwork_EnableDHCP", "m_textCtrlTime", kRuleActiveWhenTrue, kRuleEnableDisable});
    dhcp_->SetValue(false);
    EXPECT_EQ(-1, engine_->ApplyRules());
    EXPECT_TRUE(ipAddress_->IsEnabled());
    // Had this rule run, unchecked DHCP with kRuleActiveWhenTrue would have disabled the time box.
    EXPECT_TRUE(time_->IsEnabled()); // the rule after it was not applied
}

// Collects the toolkit's log lines of this thread.
class LogCollector : public wxLog {
  public:
    std::vector<wxString> lines;

  protected:
    // Records every message handed to this target, whatever its level.
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override {
        lines.push_back(message);
    }
};

TEST_F(EnginePage, LookupsByNameAndAMissingControl) {
    hostName_->SetValue("lobby");
    dhcp_->SetValue(true);
    encryption_->SetStringSelection("WEP");
    EXPECT_EQ(hostName_, engine_->FindControl("m_textSystem_Hostname"));
    EXPECT_EQ("lobby", engine_->GetControlText("m_textSystem_Hostname"));
    EXPECT_TRUE(engine_->IsControlChecked("m_chkNetwork_EnableDHCP"));
    EXPECT_EQ("WEP", engine_->GetChoiceText("m_choiceEncrypt"));
    engine_->SetControlLabel("m_staticTextDomainName", "cams.example.net");
    EXPECT_EQ("cams.example.net", engine_->GetControlLabel("m_staticTextDomainName"));
    // SetMaxLength succeeds on a text control but returns false on a checkbox, which has no
    // length.
    EXPECT_TRUE(engine_->SetMaxLength("m_textSystem_Hostname", 4));
    EXPECT_FALSE(engine_->SetMaxLength("m_chkNetwork_EnableDHCP", 4));

    LogCollector collector;
    // The previous target and level are saved here and restored below. wxLOG_Max lets messages of
    // every level through to the collector.
    wxLog* previous = wxLog::SetActiveTarget(&collector);
    const wxLogLevel previousLevel = wxLog::GetLogLevel();
    wxLog::SetLogLevel(wxLOG_Max);
    EXPECT_EQ(nullptr, engine_->FindControl("m_textNoSuchControl"));
    EXPECT_EQ("", engine_->GetControlText("m_textNoSuchControl"));
    EXPECT_FALSE(engine_->SetMaxLength("m_textNoSuchControl", 4));
    EXPECT_FALSE(engine_->IsControlChecked("m_textNoSuchControl"));
    EXPECT_EQ("", engine_->GetChoiceText("m_textNoSuchControl"));
    // Buffered records are flushed to the collector before the previous target is restored.
    // Otherwise they would reach the old target instead.
    wxLog::FlushActive();
    wxLog::SetLogLevel(previousLevel);
    wxLog::SetActiveTarget(previous);
    ASSERT_FALSE(collector.lines.empty());
    // The first logged line names the missing control.
    EXPECT_EQ("WXUIEngine: Invalid Control : m_textNoSuchControl", collector.lines.front());
}

} // namespace
