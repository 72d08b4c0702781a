// The key dialogs of the smart wireless page, built from the setup resources with the wizard as parent:
// CDlgWEPAuth ("WEP Authentication", dlgNetwork_WEP2) and CDlgWPAAuth ("WPA Authentication",
// dlgNetwork_WPA). OK and Cancel end the modal dialog with wxID_OK and wxID_CANCEL and check nothing; the
// key checks are settings/access_point_choice.h's, run by the page on the key the dialog gives.
#ifndef SETROVA_WIZARD_WIRELESS_KEY_DIALOGS_H
#define SETROVA_WIZARD_WIRELESS_KEY_DIALOGS_H

#include <wx/dialog.h>

#include <string>

class wxTextCtrl;

class CWirelessKeyDialog : public wxDialog {
  public:
    // The key as typed (UTF-8); the dialog keeps it when shown again.
    std::string Key() const;
    // The resource was found and loaded; a dialog that was not is never shown.
    bool Loaded() const { return loaded_; }

  protected:
    // Loads `resource` into this dialog under `parent` and binds its buttons; `keyBox`, `okButton` and
    // `cancelButton` are resource names.
    CWirelessKeyDialog(wxWindow* parent, const char* resource, const char* keyBox, const char* okButton,
                       const char* cancelButton);

  private:
    wxTextCtrl* key_ = nullptr;
    bool loaded_ = false;
};

class CDlgWEPAuth : public CWirelessKeyDialog {
  public:
    CDlgWEPAuth(wxWindow* parent, const wxString& resource);
};

class CDlgWPAAuth : public CWirelessKeyDialog {
  public:
    CDlgWPAAuth(wxWindow* parent, const wxString& resource);
};

#endif
