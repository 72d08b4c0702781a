/*
 * Builds the manual wireless form on entering the page. It trims and extends the choices to what
 * the device supports, fills the channels, adds validators, binds fields to a new WXUIEngine, then
 * loads them and applies the show and enable rules. The validators hold pointers into flags_,
 * which ComputeFlags derives from the encryption, key length and format choices. A mode change
 * refills the encryption choice, and encryption or key choices recompute the flags. Save
 * recomputes once more, then validates and saves in binding order.
 */
#include "wizard/wireless_classic_page.h"

#include <wx/choice.h>
#include <wx/radiobut.h>

#include <string>
#include <vector>

#include "keeper/server_keeper.h"
#include "settings/field_rules.h"
#include "settings/setting_fields.h"
#include "settings/setting_texts.h"
#include "wizard/field_validators.h"
#include "wizard/restrictions.h"

namespace {

const char* const kSsidBox = "m_textCtrlSSID";
const char* const kModeChoice = "m_choiceWirelessMode";
const char* const kChannelChoice = "m_choiceChannel";
const char* const kEncryptChoice = "m_choiceEncrypt";
const char* const kAuthChoice = "m_choiceAuthMode";
const char* const kKeyLengthChoice = "m_choiceKeyLength";
const char* const kKeyFormatChoice = "m_choiceKeyFormat";
const char* const kAlgorithmChoice = "m_choiceAlgorithm";
const char* const kAlgorithmLabel = "m_staticText661";
const char* const kPreSharedKeyBox = "m_textCtrlPreSharedKey";
const char* const kKeyBoxes[] = {"m_textCtrlKey1", "m_textCtrlKey2", "m_textCtrlKey3", "m_textCtrlKey4"};
const char* const kKeyRadios = "m_radioBtnKey1|m_radioBtnKey2|m_radioBtnKey3|m_radioBtnKey4";

// Generation 5 and later devices know no "Auto" authentication.
constexpr int32_t kFirstGenerationWithoutAuto = 5;

// Choice items are compared with, and appended as, translated words; WordUtf8 gives the same word
// as a std::string for the engine's rule conditions.
wxString Word(const char* word) {
    return wxGetTranslation(wxString::FromUTF8(word));
}
std::string WordUtf8(const char* word) {
    return std::string(Word(word).utf8_str());
}

// The rules of the table for `field` that are skipped under `skip`.
std::vector<FieldRule> RulesOf(const std::vector<FieldRule>& rules, int32_t field, FieldCheckSkip skip) {
    std::vector<FieldRule> chosen;
    for (const FieldRule& rule : rules)
        if (rule.field == field && rule.skip == skip)
            chosen.push_back(rule);
    return chosen;
}

// Gives the first rule of `field` with this check, or null. The pointer is into `rules`, so it is
// valid only while that vector lives.
const FieldRule* RuleOf(const std::vector<FieldRule>& rules, int32_t field, FieldCheck check) {
    for (const FieldRule& rule : rules)
        if (rule.field == field && rule.check == check)
            return &rule;
    return nullptr;
}

} // namespace

// Null both when no control has the name and when the control there is not a wxChoice.
wxChoice* CWirelessClassicPage::Choice(const char* name) const {
    return dynamic_cast<wxChoice*>(engine_->FindControl(name));
}

void CWirelessClassicPage::Enter(wxWindow&) {
    SetupWizardContext& context = Context();
    CServerKeeper& keeper = *context.keeper;
    // A fresh engine on each entry, so bindings, validators and rules are never added twice to one
    // engine.
    engine_ = std::make_unique<WXUIEngine>(context.dialog, *context.prompter);
    WXUIEngine& engine = *engine_;
    engine.SetDataProvider(context.provider);
    engine.BindControl(kFieldWirelessSsid, engine.FindControl(kSsidBox));

    // Done before LoadAll, so the loaded setting is matched only against the items the device
    // offers.
    if (wxChoice* auth = Choice(kAuthChoice);
        auth != nullptr && keeper.Generation() >= kFirstGenerationWithoutAuto) {
        const int autoItem = auth->FindString(Word(setting_texts::kAuthAuto), true);
        if (autoItem != wxNOT_FOUND)
            auth->Delete(autoItem);
    }
    wpa2Capable_ = keeper.Wpa2Capable();
    // Appended before loading, so a stored WPA2-PSK setting has an item to select; ModeChanged
    // later rebuilds the list the same way.
    if (wxChoice* encrypt = Choice(kEncryptChoice); encrypt != nullptr && wpa2Capable_)
        encrypt->Append(Word(setting_texts::kEncryptionWpa2Psk));
    FillChannels();

    AddValidators();
    engine.BindControl(kFieldWirelessMode, engine.FindControl(kModeChoice));
    engine.BindControl(kFieldWirelessChannel, engine.FindControl(kChannelChoice));
    engine.BindControl(kFieldWirelessEncryption, engine.FindControl(kEncryptChoice));
    engine.BindControl(kFieldWirelessAuthentication, engine.FindControl(kAuthChoice));
    engine.BindControl(kFieldWirelessKeyLength, engine.FindControl(kKeyLengthChoice));
    engine.BindControl(kFieldWirelessKeyFormat, engine.FindControl(kKeyFormatChoice));
    // Without the algorithm setting its field stays unbound, so it is neither loaded nor saved,
    // and the choice and its label are hidden.
    if (keeper.HasAlgorithmSetting()) {
        engine.BindControl(kFieldWirelessAlgorithm, engine.FindControl(kAlgorithmChoice));
    } else {
        for (const char* name : {kAlgorithmChoice, kAlgorithmLabel})
            if (wxWindow* control = engine.FindControl(name))
                control->Hide();
    }
    for (int key = 0; key < 4; ++key)
        engine.BindControl(kFieldWirelessKey1 + key, engine.FindControl(kKeyBoxes[key]));
    engine.BindControl(kFieldWirelessPreSharedKey, engine.FindControl(kPreSharedKeyBox));
    engine.BindRadioGroup(kFieldWirelessDefaultKey,
                          dynamic_cast<wxRadioButton*>(engine.FindControl("m_radioBtnKey1")), kKeyRadios);
    // Bound last, so the commit reaches the provider after every other field.
    engine.BindCommit(kFieldWirelessCommit);

    // Rules are added before LoadAll and applied right after it, so the panels and the channel
    // choice match the loaded values. ComputeFlags then sets the validators' state, and
    // ModeChanged narrows the encryption list for a loaded ad-hoc mode.
    AddRules();
    engine.LoadAll();
    engine.ApplyRules();
    ComputeFlags();
    ModeChanged();

    if (wxWindow* mode = engine.FindControl(kModeChoice))
        mode->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ModeChanged(); });
    // Key length and format also recompute the flags, because the WEP validators read their
    // indices.
    for (const char* name : {kEncryptChoice, kKeyLengthChoice, kKeyFormatChoice})
        if (wxWindow* choice = engine.FindControl(name))
            choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { EncryptionChanged(); });
}

// Every channel of the device's range; the first is selected until the settings are loaded.
void CWirelessClassicPage::FillChannels() {
    wxChoice* channels = Choice(kChannelChoice);
    if (channels == nullptr)
        return;
    uint32_t first = 0;
    uint32_t last = 0;
    Context().keeper->GetChannelRange(&first, &last);
    channels->Clear();
    // A range of 1 to 13 gives the items "1" to "13". A first of 0 gives none, since the loop
    // stops at channel 0, which also ends it if counting past the largest uint32_t wraps to 0.
    for (uint32_t channel = first; channel <= last && channel != 0; ++channel)
        channels->Append(wxString::Format("%u", channel));
    channels->SetSelection(0);
}

// In the order the form checks them: the name, the WEP keys, the pre-shared key for WPA-PSK and, on a
// device that has it, for WPA2-PSK. The words are the field-rule table's, which the CLI checks with too.
void CWirelessClassicPage::AddValidators() {
    WXUIEngine& engine = *engine_;
    const std::vector<FieldRule> rules = FieldRules_ForDevice(FieldRules_DeviceOf(*Context().keeper));
    FieldValidators_Add(engine, RulesOf(rules, kFieldWirelessSsid, FieldCheckSkip::kNever),
                        {{kFieldWirelessSsid, kSsidBox}}, nullptr);
    for (int key = 0; key < 4; ++key) {
        const int32_t field = kFieldWirelessKey1 + key;
        // Each WEP check holds pointers into flags_, so it reads notWep and the indices as they
        // are at validation time.
        if (const FieldRule* format = RuleOf(rules, field, FieldCheck::kWepKey))
            engine.AddValidator(new CRestrictWEPKey(kKeyBoxes[key], wxString::FromUTF8(format->message),
                                                    wxString::FromUTF8(format->caption), &flags_.notWep,
                                                    &flags_.keyFormatIndex));
        if (const FieldRule* length = RuleOf(rules, field, FieldCheck::kWepKeyLength))
            engine.AddValidator(new CRestrictWEPLengeth(kKeyBoxes[key], wxString::FromUTF8(length->caption),
                                                        &flags_.notWep, &flags_.keyLengthIndex,
                                                        &flags_.keyFormatIndex));
    }
    const std::vector<FieldControl> preSharedKey = {{kFieldWirelessPreSharedKey, kPreSharedKeyBox}};
    // The same box is checked under two skip flags. The WPA-PSK rules run only while notWpaPsk is
    // 0, and the WPA2-PSK rules, added only on a WPA2-capable device, run only while notWpa2Psk is
    // 0.
    FieldValidators_Add(engine, RulesOf(rules, kFieldWirelessPreSharedKey, FieldCheckSkip::kNotWpaPsk),
                        preSharedKey, &flags_.notWpaPsk);
    if (wpa2Capable_)
        FieldValidators_Add(engine, RulesOf(rules, kFieldWirelessPreSharedKey, FieldCheckSkip::kNotWpa2Psk),
                            preSharedKey, &flags_.notWpa2Psk);
}

void CWirelessClassicPage::AddRules() {
    const std::string encrypt = kEncryptChoice;
    // A condition names the choice and then the texts that make it true. The WEP panel shows only
    // while the encryption reads WEP, and the WPA panel shows while it reads WPA-PSK or, on a
    // capable device, WPA2-PSK.
    engine_->AddRule({encrypt + "|" + WordUtf8(setting_texts::kEncryptionWep), "m_pnlWEP",
                      kRuleActiveWhenTrue, kRuleShowHide});
    std::string wpa = encrypt + "|" + WordUtf8(setting_texts::kEncryptionWpaPsk);
    if (wpa2Capable_)
        wpa += "|" + WordUtf8(setting_texts::kEncryptionWpa2Psk);
    engine_->AddRule({wpa, "m_pnlWPA", kRuleActiveWhenTrue, kRuleShowHide});
    engine_->AddRule({std::string(kModeChoice) + "|" + WordUtf8(setting_texts::kAdHoc), kChannelChoice,
                      kRuleActiveWhenTrue, kRuleEnableDisable});
}

void CWirelessClassicPage::ModeChanged() {
    wxChoice* encrypt = Choice(kEncryptChoice);
    if (encrypt != nullptr) {
        // The selection is read before Clear so it can be restored. For example, switching to
        // ad-hoc while WPA-PSK is selected finds no such item and falls back to None.
        const wxString remembered = encrypt->GetStringSelection();
        const bool adhoc = engine_->GetChoiceText(kModeChoice) == Word(setting_texts::kAdHoc);
        encrypt->Clear();
        encrypt->Append(Word(setting_texts::kEncryptionNone));
        encrypt->Append(Word(setting_texts::kEncryptionWep));
        if (!adhoc) {
            encrypt->Append(Word(setting_texts::kEncryptionWpaPsk));
            if (wpa2Capable_)
                encrypt->Append(Word(setting_texts::kEncryptionWpa2Psk));
        }
        if (!encrypt->SetStringSelection(remembered))
            encrypt->SetStringSelection(Word(setting_texts::kEncryptionNone));
    }
    // The refilled selection can change which panel shows, so the rules run again; the flags are
    // not recomputed here.
    engine_->ApplyRules();
}

void CWirelessClassicPage::EncryptionChanged() {
    engine_->ApplyRules();
    ComputeFlags();
}

void CWirelessClassicPage::ComputeFlags() {
    // An encryption that matches none of the words leaves all three chosen flags 0 and all three
    // skip flags 1.
    flags_.wepChosen = flags_.wpaPskChosen = flags_.wpa2PskChosen = 0;
    const wxString encryption = engine_->GetChoiceText(kEncryptChoice);
    if (encryption == Word(setting_texts::kEncryptionWep)) {
        flags_.wepChosen = 1;
        // An unrecognised length or format leaves its index as it was. WEP at 128 bits in HEX
        // gives keyLengthIndex 1 and keyFormatIndex 0.
        const wxString length = engine_->GetChoiceText(kKeyLengthChoice);
        if (length == Word(setting_texts::kKeyLength64))
            flags_.keyLengthIndex = 0;
        else if (length == Word(setting_texts::kKeyLength128))
            flags_.keyLengthIndex = 1;
        const wxString format = engine_->GetChoiceText(kKeyFormatChoice);
        if (format == Word(setting_texts::kKeyFormatHex))
            flags_.keyFormatIndex = 0;
        else if (format == Word(setting_texts::kKeyFormatAscii))
            flags_.keyFormatIndex = 1;
    } else if (encryption == Word(setting_texts::kEncryptionWpaPsk)) {
        flags_.wpaPskChosen = 1;
    } else if (encryption == Word(setting_texts::kEncryptionWpa2Psk)) {
        flags_.wpa2PskChosen = 1;
    }
    flags_.notWep = flags_.wepChosen ? 0 : 1;
    flags_.notWpaPsk = flags_.wpaPskChosen ? 0 : 1;
    flags_.notWpa2Psk = flags_.wpa2PskChosen ? 0 : 1;
}

bool CWirelessClassicPage::Save() {
    // The flags are refreshed first so the validators judge the current choices. Returns false
    // when ValidateAndSave gives anything but 0.
    EncryptionChanged();
    return engine_->ValidateAndSave() == 0;
}
