// The CLI's answer to the libraries' prompts: messages go to stderr; a question is answered Yes only with
// --yes (else No); the administrator password comes once from --password-file / --password - / --password,
// or, without one of those, from the terminal without echo. Nothing waits for input when stdin is not a
// terminal.
#ifndef SETROVA_CLI_CLI_PROMPTER_H
#define SETROVA_CLI_CLI_PROMPTER_H

#include <optional>
#include <string>

#include "prompt/user_prompt.h"

class CCliPrompter : public IUserPrompter {
  public:
    // `givenPassword`: the password the options supplied, if any. It answers the first password prompt
    // only: a device that refuses it again gets a cancelled prompt, not the same password once more.
    CCliPrompter(bool yes, std::optional<std::string> givenPassword);
    ~CCliPrompter() override;

    PromptAnswer Show(const PromptMessage& message) override;
    std::unique_ptr<IBusyNotice> ShowBusy(const std::string& text) override;
    PromptAnswer AskPassword(const std::string& caption, const std::string& userName,
                             std::string* password) override;
    void ShowAuthenticationError() override;

  private:
    bool yes_;
    std::optional<std::string> givenPassword_;
    bool givenPasswordUsed_ = false;
};

#endif
