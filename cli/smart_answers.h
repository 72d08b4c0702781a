// The prompter of the smart setup's decisions in the CLI: the DDNS and mobile questions are answered from
// --ddns and --mobile, the wireless question No (the CLI's smart setup does not set up wireless yet); every
// other message goes to the CLI's own prompter. It remembers which of the questions were asked, so that the
// decisions can be reported.
#ifndef SETROVA_CLI_SMART_ANSWERS_H
#define SETROVA_CLI_SMART_ANSWERS_H

#include <string>

#include "prompt/user_prompt.h"

class CSmartAnswers final : public IUserPrompter {
  public:
    // `others` must outlive this object.
    CSmartAnswers(bool ddns, bool mobile, IUserPrompter& others) : ddns_(ddns), mobile_(mobile), others_(others) {}

    PromptAnswer Show(const PromptMessage& message) override;
    std::unique_ptr<IBusyNotice> ShowBusy(const std::string& text) override { return others_.ShowBusy(text); }
    PromptAnswer AskPassword(const std::string& caption, const std::string& userName,
                             std::string* password) override {
        return others_.AskPassword(caption, userName, password);
    }
    void ShowAuthenticationError() override { others_.ShowAuthenticationError(); }

    bool ddnsAsked() const { return ddnsAsked_; }
    bool mobileAsked() const { return mobileAsked_; }
    bool wirelessAsked() const { return wirelessAsked_; }

  private:
    bool ddns_;
    bool mobile_;
    IUserPrompter& others_;
    bool ddnsAsked_ = false;
    bool mobileAsked_ = false;
    bool wirelessAsked_ = false;
};

#endif
