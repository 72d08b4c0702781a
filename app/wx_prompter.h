// CWxPrompter: the GUI's way of talking to its user, with the toolkit's message boxes and busy notices and the
// login dialogs. A call from a worker thread is carried out on the GUI thread while the worker waits.
#ifndef SETROVA_APP_WX_PROMPTER_H
#define SETROVA_APP_WX_PROMPTER_H

#include "prompt/user_prompt.h"

class CWxPrompter : public IUserPrompter {
  public:
    // A modal message box without a parent window, caption and text passed through the translation lookup:
    // OK and centred for a message, Yes and No for a question.
    PromptAnswer Show(const PromptMessage& message) override;
    // The toolkit's busy information window with the translated text, shown until the notice is destroyed.
    std::unique_ptr<IBusyNotice> ShowBusy(const std::string& text) override;
    // CDlgAuth, modal, titled `caption`.
    PromptAnswer AskPassword(const std::string& caption, const std::string& userName,
                             std::string* password) override;
    // CDlgAuthenticationError, modal.
    void ShowAuthenticationError() override;
};

#endif
