/*
 * Turns field rules into validators on a WXUIEngine. For each rule, it looks up the control bound
 * to the rule's field, and also the control of its other field for a comparison. It then builds
 * the matching CRestrict validator with the rule's message, caption and limits, and hands it to
 * the engine. Rules whose fields are not on the page are dropped. WEP key checks get no validator.
 */
#include "wizard/field_validators.h"

#include <wx/intl.h>

#include <memory>
#include <string>

#include "wizard/restrictions.h"
#include "wizard/ui_engine.h"

namespace {

// Linear search that returns the first control listed for the field, or null when the page does
// not list it.
const char* ControlOf(const std::vector<FieldControl>& controls, int32_t field) {
    for (const FieldControl& control : controls)
        if (control.field == field)
            return control.control;
    return nullptr;
}

// The message as the validator shows it: a numbered one is filled in here, translated first (the
// prompter's own lookup then finds nothing more to translate); the others stay untranslated for the
// prompter.
wxString MessageOf(const FieldRule& rule) {
    if (!rule.numbered)
        return wxString::FromUTF8(rule.message);
    // Every field text is looked up as an empty string, so a numbered message is filled in without
    // any field names.
    const FieldTextLookup noTexts = [](int32_t) { return std::string(); };
    // Converts UTF-8 to wxString for wxGetTranslation and back to UTF-8 for FieldRule_Message.
    const SettingsTranslator translate = [](const char* text) {
        return std::string(wxGetTranslation(wxString::FromUTF8(text)).utf8_str());
    };
    return wxString::FromUTF8(FieldRule_Message(rule, noTexts, translate));
}

// A null skip makes a validator that is never skipped; otherControl is used only by the equal and
// non-equal checks.
std::unique_ptr<CRestrictBase> ValidatorOf(const FieldRule& rule, const std::string& control,
                                           const char* otherControl, const unsigned char* skip) {
    const wxString message = MessageOf(rule);
    const wxString caption = wxString::FromUTF8(rule.caption);
    switch (rule.check) {
    case FieldCheck::kLength:
        return std::make_unique<CRestrictLength>(control, message, caption, skip, rule.minimum, rule.maximum,
                                                 rule.utf8);
    case FieldCheck::kHostname:
        return std::make_unique<CRestrictHostname>(control, message, caption, skip);
    case FieldCheck::kQmtxPassword:
        return std::make_unique<CRestrictQMTXPassword>(control, message, caption, skip);
    case FieldCheck::kEqual:
        return std::make_unique<CRestrictEqual>(control, message, caption, skip, otherControl);
    case FieldCheck::kNonEqual:
        return std::make_unique<CRestrictNonEqual>(control, message, caption, skip, otherControl);
    case FieldCheck::kEmailFormat:
        return std::make_unique<CRestrictEmailFormat>(control, message, caption, skip);
    case FieldCheck::kIpFormat:
        return std::make_unique<CRestrictIPFormat>(control, message, caption, skip, rule.allowEmpty);
    case FieldCheck::kTimeFormat:
        return std::make_unique<CRestrictTimeFormat>(control, message, caption, skip);
    case FieldCheck::kValue:
        return std::make_unique<CRestrictValue>(control, message, caption, skip, rule.value.minimum,
                                                rule.value.maximum, rule.value.flags,
                                                wxString::FromUTF8(rule.value.exceptions));
    case FieldCheck::kWpaKey:
        return std::make_unique<CRestrictWPAKey>(control, message, caption, skip);
    case FieldCheck::kSsid:
        return std::make_unique<CRestrictSSID>(control, message, caption, skip);
    // These cases return null, so FieldValidators_Add adds nothing for them.
    case FieldCheck::kWepKey:
    case FieldCheck::kWepKeyLength:
        return nullptr;
    }
    // Reached only for a check value outside the cases listed above.
    return nullptr;
}

} // namespace

void FieldValidators_Add(WXUIEngine& engine, const std::vector<FieldRule>& rules,
                         const std::vector<FieldControl>& controls, const unsigned char* skipFlag) {
    for (const FieldRule& rule : rules) {
        const char* control = ControlOf(controls, rule.field);
        // A negative otherField marks a rule over a single field.
        const char* otherControl = rule.otherField < 0 ? nullptr : ControlOf(controls, rule.otherField);
        // For example, an equality rule between the key and its confirmation is dropped on a page
        // that binds the key box but not the confirmation box.
        if (control == nullptr || (rule.otherField >= 0 && otherControl == nullptr))
            continue;
        const unsigned char* skip = rule.skip == FieldCheckSkip::kNever ? nullptr : skipFlag;
        // release() leaves the unique_ptr empty, so it no longer deletes the validator, and the
        // engine receives the raw pointer.
        if (std::unique_ptr<CRestrictBase> validator = ValidatorOf(rule, control, otherControl, skip))
            engine.AddValidator(validator.release());
    }
}
