/*
 * Answers the access-point questions with modal wx dialogs: a text entry for a hidden network's
 * name, a number entry for an ad-hoc channel, and the two key dialogs. Each Ask method writes its
 * output only after OK and returns false otherwise, leaving the output untouched. The key dialogs
 * are created on their first question, reused by later ones, and destroyed by the destructor.
 */
#include "wizard/wireless_answers.h"

#include <wx/numdlg.h>
#include <wx/textdlg.h>

#include "wizard/wireless_key_dialogs.h"

namespace {

wxString Translated(const char* text) {
    return wxGetTranslation(wxString::FromUTF8(text));
}

} // namespace

CWizardAccessPointAnswers::CWizardAccessPointAnswers(wxWindow* parent, const wxString& wepDialogName,
                                                     const wxString& wpaDialogName)
    : parent_(parent), wepDialogName_(wepDialogName), wpaDialogName_(wpaDialogName) {}

// Top-level dialogs are removed with Destroy; a dialog that was never asked for was never created
// and is skipped.
CWizardAccessPointAnswers::~CWizardAccessPointAnswers() {
    if (wep_ != nullptr)
        wep_->Destroy();
    if (wpa_ != nullptr)
        wpa_->Destroy();
}

bool CWizardAccessPointAnswers::AskHiddenSsid(std::string* ssid) {
    wxTextEntryDialog entry(parent_, Translated(access_point_texts::kHiddenSsidMessage),
                            Translated(access_point_texts::kHiddenSsidCaption),
                            Translated(access_point_texts::kHiddenSsidInitial), wxOK | wxCANCEL | wxCENTRE);
    if (entry.ShowModal() != wxID_OK)
        return false;
    *ssid = std::string(entry.GetValue().utf8_str());
    return true;
}

bool CWizardAccessPointAnswers::AskAdhocChannel(uint32_t* channel) {
    // The entry starts at 1 and is limited to the ad-hoc channel range; the dialog gives a long,
    // which is narrowed only after OK.
    wxNumberEntryDialog entry(parent_, Translated(access_point_texts::kChannelMessage),
                              Translated(access_point_texts::kChannelPrompt),
                              Translated(access_point_texts::kChannelCaption), 1,
                              access_point_texts::kAdhocChannelFirst, access_point_texts::kAdhocChannelLast);
    if (entry.ShowModal() != wxID_OK)
        return false;
    *channel = static_cast<uint32_t>(entry.GetValue());
    return true;
}

bool CWizardAccessPointAnswers::AskWepKey(std::string* key) {
    if (wep_ == nullptr)
        wep_ = new CDlgWEPAuth(parent_, wepDialogName_);
    return Ask(*wep_, key);
}

bool CWizardAccessPointAnswers::AskWpaKey(std::string* key) {
    if (wpa_ == nullptr)
        wpa_ = new CDlgWPAAuth(parent_, wpaDialogName_);
    return Ask(*wpa_, key);
}

// A dialog missing from the resources counts as cancelled.
bool CWizardAccessPointAnswers::Ask(CWirelessKeyDialog& dialog, std::string* key) {
    if (!dialog.Loaded() || dialog.ShowModal() != wxID_OK)
        return false;
    *key = dialog.Key();
    return true;
}
