/*
 * Loads the two login dialogs from their XRC layouts. Each constructor loads the layout before
 * anything else, because the control lookups, Fit and Centre all need its children.
 */
#include "app/auth_dialogs.h"

#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

CDlgAuth::CDlgAuth(wxWindow* parent, const wxString& title, const wxString& userName) {
    wxXmlResource::Get()->LoadDialog(this, parent, "dlgPasswordAndPort");
    SetTitle(title);
    XRCCTRL(*this, "m_textCtrlUserName", wxTextCtrl)->ChangeValue(userName);
    XRCCTRL(*this, "m_textCtrlUserName", wxTextCtrl)->Disable();
    // Password() reads this stored control after the dialog has closed, so the pointer is kept
    // rather than looked up again.
    password_ = XRCCTRL(*this, "m_textCtrlPassword", wxTextCtrl);
    password_->SetFocus();
    // Fit runs after the user name is filled in, so the dialog's size follows its content.
    Fit();
    Centre();
}

wxString CDlgAuth::Password() const {
    return password_->GetValue();
}

CDlgAuthenticationError::CDlgAuthenticationError(wxWindow* parent) {
    wxXmlResource::Get()->LoadDialog(this, parent, "dlgAuthenticationError");
    Fit();
    Centre();
}
