/*
 * Holds the part shared by every validator: showing the error through the prompter, and reading
 * control texts through the engine that added the validator.
 */
#include "wizard/restrict_base.h"

#include <wx/debug.h>

wxIMPLEMENT_ABSTRACT_CLASS(CRestrictBase, wxObject);

CRestrictBase::CRestrictBase(const std::string& controlName, const wxString& message, const wxString& caption,
                             const unsigned char* skipFlag)
    : skipFlag_(skipFlag), message_(message), caption_(caption), controlName_(controlName) {}

int CRestrictBase::ShowError(IUserPrompter& prompter) {
    // An error box: OK, centred.
    prompter.Show(PromptError(caption_.utf8_string(), message_.utf8_string()));
    // Returns 0 whatever the prompt's outcome.
    return 0;
}

std::string CRestrictBase::ControlText(const std::string& name) const {
    // With no engine set, wxCHECK_MSG reports the problem and an empty text is returned.
    wxCHECK_MSG(engine_ != nullptr, std::string(), "a validator runs only once its engine has added it");
    return engine_->GetControlText(name).utf8_string();
}
