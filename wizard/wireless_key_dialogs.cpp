/*
 * Builds a key dialog from a named resource and finds its key box by name. Its OK and Cancel
 * buttons end the modal loop with wxID_OK or wxID_CANCEL. The two subclasses pass only their
 * resource and control names.
 */
#include "wizard/wireless_key_dialogs.h"

#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

CWirelessKeyDialog::CWirelessKeyDialog(wxWindow* parent, const char* resource, const char* keyBox,
                                       const char* okButton, const char* cancelButton) {
    // When loading fails, Loaded() stays false; the name lookups below then find nothing, and no
    // button is bound.
    loaded_ = wxXmlResource::Get()->LoadDialog(this, parent, resource);
    key_ = dynamic_cast<wxTextCtrl*>(FindWindow(keyBox));
    const auto bind = [this](const char* name, int code) {
        if (wxWindow* button = FindWindow(name))
            button->Bind(wxEVT_BUTTON, [this, code](wxCommandEvent&) { EndModal(code); });
    };
    bind(okButton, wxID_OK);
    bind(cancelButton, wxID_CANCEL);
    if (key_ != nullptr)
        key_->SetFocus();
}

std::string CWirelessKeyDialog::Key() const {
    return key_ != nullptr ? std::string(key_->GetValue().utf8_str()) : std::string();
}

CDlgWEPAuth::CDlgWEPAuth(wxWindow* parent, const wxString& resource)
    : CWirelessKeyDialog(parent, resource.utf8_str(), "m_textCtrlKey1", "m_btnOK", "m_btnCancel") {}

CDlgWPAAuth::CDlgWPAAuth(wxWindow* parent, const wxString& resource)
    : CWirelessKeyDialog(parent, resource.utf8_str(), "m_textCtrlPreSharedKey", "m_btnPresharedKeyOK",
                         "m_btnPresharedKeyCancel") {}
