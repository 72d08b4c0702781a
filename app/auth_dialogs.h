// The two dialogs of a refused login, loaded from the embedded resources: CDlgAuth asks for the
// administrator password, CDlgAuthenticationError ends the login after three wrong ones.
#ifndef SETROVA_APP_AUTH_DIALOGS_H
#define SETROVA_APP_AUTH_DIALOGS_H

#include <wx/dialog.h>

class wxTextCtrl;

class CDlgAuth : public wxDialog {
  public:
    // "User name:" shows `userName`, not editable; the password entry is masked, at most 64 characters.
    CDlgAuth(wxWindow* parent, const wxString& title, const wxString& userName);

    wxString Password() const;

  private:
    wxTextCtrl* password_ = nullptr;
};

class CDlgAuthenticationError : public wxDialog {
  public:
    explicit CDlgAuthenticationError(wxWindow* parent);
};

#endif
