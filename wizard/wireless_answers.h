// The questions of choosing an access point (settings/access_point_choice.h) asked with the wizard's
// dialogs: the name of a hidden network in a text entry, the channel of an ad-hoc one in a number entry, the
// keys in the key dialogs of wizard/wireless_key_dialogs.h (named by the wizard's setup info). The key
// dialogs are made at the first question and kept for the length of one choice, so that a refused key is
// shown again as typed; they are destroyed with this object.
#ifndef SETROVA_WIZARD_WIRELESS_ANSWERS_H
#define SETROVA_WIZARD_WIRELESS_ANSWERS_H

#include <wx/string.h>

#include "settings/access_point_choice.h"

class wxWindow;
class CDlgWEPAuth;
class CDlgWPAAuth;
class CWirelessKeyDialog;

class CWizardAccessPointAnswers : public IAccessPointAnswers {
  public:
    // `parent` (the wizard) outlives this object; the two names are the resources of the key dialogs.
    CWizardAccessPointAnswers(wxWindow* parent, const wxString& wepDialogName, const wxString& wpaDialogName);
    ~CWizardAccessPointAnswers() override;
    CWizardAccessPointAnswers(const CWizardAccessPointAnswers&) = delete;
    CWizardAccessPointAnswers& operator=(const CWizardAccessPointAnswers&) = delete;

    bool AskHiddenSsid(std::string* ssid) override;
    bool AskAdhocChannel(uint32_t* channel) override;
    bool AskWepKey(std::string* key) override;
    bool AskWpaKey(std::string* key) override;

  private:
    static bool Ask(CWirelessKeyDialog& dialog, std::string* key);

    wxWindow* parent_;
    wxString wepDialogName_;
    wxString wpaDialogName_;
    CDlgWEPAuth* wep_ = nullptr;
    CDlgWPAAuth* wpa_ = nullptr;
};

#endif
