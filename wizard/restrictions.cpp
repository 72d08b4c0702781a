/*
 * Each Check reads its control's text through Value, and for the Equal and NonEqual rules a second
 * control's text through ControlText. It returns the matching InputRule_ function's verdict, and
 * each class keeps only the extra arguments its rule takes. The WEP classes hold pointers to the
 * dialog's indices and read them at every Check, so a change of choice takes effect without
 * rebuilding the validator. CRestrictWEPLengeth is the only one that rewrites its message, and it
 * does so when its check fails.
 */
#include "wizard/restrictions.h"

#include <wx/intl.h>

#include <optional>

// These pair with the wxDECLARE_CLASS lines in restrictions.h; each validator class needs both for
// wx's run-time type information.
wxIMPLEMENT_CLASS(CRestrictLength, CRestrictBase);
wxIMPLEMENT_CLASS(CRestrictHostname, CRestrictBase);
wxIMPLEMENT_CLASS(CRestrictQMTXPassword, CRestrictBase);
wxIMPLEMENT_CLASS(CRestrictEqual, CRestrictBase);
wxIMPLEMENT_CLASS(CRestrictNonEqual, CRestrictBase);
wxIMPLEMENT_CLASS(CRestrictEmailFormat, CRestrictBase);
wxIMPLEMENT_CLASS(CRestrictIPFormat, CRestrictBase);
wxIMPLEMENT_CLASS(CRestrictTimeFormat, CRestrictBase);
wxIMPLEMENT_CLASS(CRestrictValue, CRestrictBase);
wxIMPLEMENT_CLASS(CRestrictWPAKey, CRestrictBase);
wxIMPLEMENT_CLASS(CRestrictWEPLengeth, CRestrictBase);
wxIMPLEMENT_CLASS(CRestrictWEPKey, CRestrictBase);
wxIMPLEMENT_CLASS(CRestrictSSID, CRestrictBase);

CRestrictLength::CRestrictLength(const std::string& controlName, const wxString& message, const wxString& caption,
                                 const unsigned char* skipFlag, int32_t minimum, int32_t maximum, bool utf8)
    : CRestrictBase(controlName, message, caption, skipFlag), minimum_(minimum), maximum_(maximum), utf8_(utf8) {}

bool CRestrictLength::Check() {
    // utf8_ chooses whether the length is counted in UTF-8 bytes or in local code-page bytes.
    return InputRule_Length(Value(), minimum_, maximum_, utf8_);
}

bool CRestrictHostname::Check() {
    return InputRule_Hostname(Value());
}

bool CRestrictQMTXPassword::Check() {
    return InputRule_QmtxPassword(Value());
}

CRestrictEqual::CRestrictEqual(const std::string& controlName, const wxString& message, const wxString& caption,
                               const unsigned char* skipFlag, const std::string& secondControlName)
    : CRestrictBase(controlName, message, caption, skipFlag), secondControlName_(secondControlName) {}

bool CRestrictEqual::Check() {
    // Both texts are read at the same Check, so both reflect the current input; a missing control
    // gives an empty text.
    return InputRule_Equal(Value(), ControlText(secondControlName_));
}

CRestrictNonEqual::CRestrictNonEqual(const std::string& controlName, const wxString& message,
                                     const wxString& caption, const unsigned char* skipFlag,
                                     const std::string& secondControlName)
    : CRestrictBase(controlName, message, caption, skipFlag), secondControlName_(secondControlName) {}

bool CRestrictNonEqual::Check() {
    return InputRule_NonEqual(Value(), ControlText(secondControlName_));
}

bool CRestrictEmailFormat::Check() {
    return InputRule_EmailFormat(Value());
}

CRestrictIPFormat::CRestrictIPFormat(const std::string& controlName, const wxString& message,
                                     const wxString& caption, const unsigned char* skipFlag, bool allowEmpty)
    : CRestrictBase(controlName, message, caption, skipFlag), allowEmpty_(allowEmpty) {}

bool CRestrictIPFormat::Check() {
    // With allowEmpty_ set, an empty field passes.
    return InputRule_IpFormat(Value(), allowEmpty_);
}

bool CRestrictTimeFormat::Check() {
    return InputRule_TimeFormat(Value());
}

CRestrictValue::CRestrictValue(const std::string& controlName, const wxString& message, const wxString& caption,
                               const unsigned char* skipFlag, int32_t minimum, int32_t maximum, uint32_t flags,
                               const wxString& exceptions)
    : CRestrictBase(controlName, message, caption, skipFlag),
      rule_{minimum, maximum, flags, exceptions.utf8_string()} {}

bool CRestrictValue::Check() {
    return InputRule_Value(Value(), rule_);
}

bool CRestrictWPAKey::Check() {
    return InputRule_WpaKey(Value());
}

CRestrictWEPLengeth::CRestrictWEPLengeth(const std::string& controlName, const wxString& caption,
                                         const unsigned char* skipFlag, const int* keyLengthIndex,
                                         const int* keyFormatIndex)
    : CRestrictBase(controlName, wxString(), caption, skipFlag), keyLengthIndex_(keyLengthIndex),
      keyFormatIndex_(keyFormatIndex) {}

bool CRestrictWEPLengeth::Check() {
    // Both index pointers are dereferenced at each Check, so the dialog's ints they point to must
    // outlive this validator.
    if (InputRule_WepKeyLength(Value(), *keyLengthIndex_, *keyFormatIndex_))
        return true;
    // Translated here, before the count is filled in: the filled-in text is in no catalogue, so the
    // prompter's own lookup leaves it as it is.
    const int expected = *InputRule_WepKeyLengthExpected(*keyLengthIndex_, *keyFormatIndex_);
    // The engine calls ShowError after a failed Check, so this text is what the user sees; it
    // stays set until the next failure replaces it.
    SetMessage(wxString::Format(_("Please enter exactly %d characters"), expected));
    return false;
}

CRestrictWEPKey::CRestrictWEPKey(const std::string& controlName, const wxString& message, const wxString& caption,
                                 const unsigned char* skipFlag, const int* keyFormatIndex)
    : CRestrictBase(controlName, message, caption, skipFlag), keyFormatIndex_(keyFormatIndex) {}

bool CRestrictWEPKey::Check() {
    // The key format is read now, not when the validator was built, so switching between HEX and
    // ASCII changes which characters pass.
    return InputRule_WepKey(Value(), *keyFormatIndex_);
}

bool CRestrictSSID::Check() {
    return InputRule_Ssid(Value());
}
