// The prompter of the smart setup's decisions in the CLI: the DDNS and mobile questions are answered from
// --ddns and --mobile, the wireless question Yes when --wifi-ssid (or --wifi-bssid) names a network; every
// other message goes to the CLI's own prompter. It remembers which of the questions were asked, so that the
// decisions can be reported.
#ifndef SETROVA_CLI_SMART_ANSWERS_H
#define SETROVA_CLI_SMART_ANSWERS_H

#include <string>

#include "prompt/user_prompt.h"

class CSmartAnswers final : public IUserPrompter {
  public:
    // `others` must outlive this object.
    CSmartAnswers(bool ddns, bool mobile, bool wireless, IUserPrompter& others)
        : ddns_(ddns), mobile_(mobile), wireless_(wireless), others_(others) {}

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
    bool wireless_;
    IUserPrompter& others_;
    bool ddnsAsked_ = false;
    bool mobileAsked_ = false;
    bool wirelessAsked_ = false;
};

#endif
