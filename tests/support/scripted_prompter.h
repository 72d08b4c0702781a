// The tests' prompter: records every message, question and busy notice the program shows, and answers
// questions from a list. Tests assert the exact captions and texts the user would see.
#ifndef SETROVA_TESTS_SCRIPTED_PROMPTER_H
#define SETROVA_TESTS_SCRIPTED_PROMPTER_H

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "prompt/user_prompt.h"

class CScriptedPrompter : public IUserPrompter {
  public:
    // Answers for the coming Show calls, used in order. When none is left a message is answered kOk and a
    // question kNo.
    void QueueAnswer(PromptAnswer answer) { answers_.push_back(answer); }
    // Called inside every Show, after the message is recorded (to act while a message "is up").
    std::function<void(const PromptMessage&)> onShow;
    // Called inside every ShowBusy, after the text is recorded (to act while a notice is up).
    std::function<void(const std::string&)> onBusy;

    // Entries for the coming password prompts, used in order: a password is entered with OK, nullopt
    // cancels. When none is left the prompt is cancelled.
    void QueuePassword(std::optional<std::string> password) { passwords_.push_back(std::move(password)); }

    PromptAnswer Show(const PromptMessage& message) override;
    std::unique_ptr<IBusyNotice> ShowBusy(const std::string& text) override;
    // Recorded as a message captioned `caption` with the prompt's text.
    PromptAnswer AskPassword(const std::string& caption, const std::string& userName,
                             std::string* password) override;
    // Recorded as the message "Authentication error" with the dialog's first text.
    void ShowAuthenticationError() override;

    const std::vector<PromptMessage>& Messages() const { return messages_; }
    // "caption|text" of each message, in order: short to compare in a test.
    std::vector<std::string> Lines() const;
    const std::vector<std::string>& BusyTexts() const { return busyTexts_; }
    // How many busy notices are shown right now.
    int BusyShown() const { return *busyShown_; }

    // Writes Lines() to `path`, one per line, with "\n" inside a text written as the two characters \n
    // (for a test that runs the program in a child process). False when the file cannot be written.
    bool WriteLines(const std::string& path) const;
    // Reads what WriteLines wrote; empty when there is no file.
    static std::vector<std::string> ReadLines(const std::string& path);

  private:
    std::deque<PromptAnswer> answers_;
    std::deque<std::optional<std::string>> passwords_;
    std::vector<PromptMessage> messages_;
    std::vector<std::string> busyTexts_;
    std::shared_ptr<int> busyShown_ = std::make_shared<int>(0);
};

#endif
