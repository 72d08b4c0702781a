// CRestrictBase: one check of a wizard page's input. A page creates its validators when it is first
// initialised and hands them to its binding engine (AddValidator), which records itself in each as the
// reader of control texts, owns them, and runs them in the order added when the user presses Next: a
// validator whose skip flag is set is passed over, and the first one whose Check fails shows its error and
// stops the run.
//
// ShowError goes through the prompt seam rather than a message box of its own, so that a test records what
// the user would see: the engine passes its prompter. Message and caption are the untranslated texts
// (marked N_() by the page); the prompter translates them when it shows them.
#ifndef SETROVA_WIZARD_RESTRICT_BASE_H
#define SETROVA_WIZARD_RESTRICT_BASE_H

#include <wx/object.h>
#include <wx/string.h>

#include <string>

#include "prompt/user_prompt.h"
#include "wizard/control_reader.h"

class CRestrictBase : public wxObject {
  public:
    // `skipFlag`, a byte owned by the wizard dialog, may be null; while it is non-zero the check is not run
    // (the LAN page's address checks while DHCP is chosen, for example).
    CRestrictBase(const std::string& controlName, const wxString& message, const wxString& caption,
                  const unsigned char* skipFlag);

    // True when the value is acceptable.
    virtual bool Check() = 0;
    // Shows the message titled with the caption, with an OK button, centred; returns 0.
    virtual int ShowError(IUserPrompter& prompter);

    void SetEngine(IControlReader* engine) { engine_ = engine; }
    bool IsSkipped() const { return skipFlag_ != nullptr && *skipFlag_ != 0; }

  protected:
    // The text of a control as UTF-8, which the rules take; empty when the control is missing.
    std::string ControlText(const std::string& name) const;
    // The text of the control this validator checks.
    std::string Value() const { return ControlText(controlName_); }
    void SetMessage(const wxString& message) { message_ = message; }

  private:
    const unsigned char* skipFlag_;
    wxString message_;
    wxString caption_;
    IControlReader* engine_ = nullptr;
    std::string controlName_;

    wxDECLARE_ABSTRACT_CLASS(CRestrictBase);
};

#endif
