/*
 * Stands in for the user in tests. Every shown message, password request and authentication error
 * is recorded in order, answers and passwords come from queues filled beforehand, and busy notices
 * are counted while they are alive. When the answer queue is empty, Show gives No to a yes-or-no
 * question and OK to anything else, while an empty password queue or a null entry cancels. Lines
 * joins caption and text with '|', and WriteLines and ReadLines turn each newline into a backslash
 * and 'n' and back, so each message takes one file line.
 */
#include "tests/support/scripted_prompter.h"

#include <fstream>

namespace {

class CountedBusyNotice : public IBusyNotice {
  public:
    // Each live notice adds one to the shared count and takes it away when destroyed, so the count
    // tells how many are showing.
    explicit CountedBusyNotice(std::shared_ptr<int> shown) : shown_(std::move(shown)) { ++*shown_; }
    ~CountedBusyNotice() override { --*shown_; }

  private:
    std::shared_ptr<int> shown_;
};

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

} // namespace

PromptAnswer CScriptedPrompter::Show(const PromptMessage& message) {
    messages_.push_back(message);
    // The hook sees the message after it is recorded and before any answer is taken.
    if (onShow)
        onShow(message);
    if (!answers_.empty()) {
        const PromptAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    return message.buttons == PromptButtons::kYesNo ? PromptAnswer::kNo : PromptAnswer::kOk;
}

std::unique_ptr<IBusyNotice> CScriptedPrompter::ShowBusy(const std::string& text) {
    busyTexts_.push_back(text);
    if (onBusy)
        onBusy(text);
    return std::make_unique<CountedBusyNotice>(busyShown_);
}

PromptAnswer CScriptedPrompter::AskPassword(const std::string& caption, const std::string&,
                                            std::string* password) {
    // The request is recorded as an OK message even when the queue then cancels it.
    messages_.push_back({caption, "Please enter the administrator password:", PromptButtons::kOk,
                         PromptIcon::kNone});
    if (passwords_.empty())
        return PromptAnswer::kCancel;
    std::optional<std::string> entry = std::move(passwords_.front());
    passwords_.pop_front();
    if (!entry)
        return PromptAnswer::kCancel;
    *password = *entry;
    return PromptAnswer::kOk;
}

void CScriptedPrompter::ShowAuthenticationError() {
    messages_.push_back(PromptError("Authentication error", "You have entered wrong password three times.\n"
                                                            "Abort the connection to the device."));
}

std::vector<std::string> CScriptedPrompter::Lines() const {
    std::vector<std::string> lines;
    for (const PromptMessage& message : messages_)
        lines.push_back(message.caption + "|" + message.text);
    return lines;
}

bool CScriptedPrompter::WriteLines(const std::string& path) const {
    std::ofstream out(path, std::ios::trunc);
    for (const std::string& line : Lines())
        out << Escaped(line) << '\n';
    // The file is emptied first, and the result is true only when every write went through.
    return static_cast<bool>(out);
}

std::vector<std::string> CScriptedPrompter::ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::string text;
        for (size_t i = 0; i < line.size(); ++i) {
            // Only a backslash followed by 'n' becomes a newline; every other character is copied
            // as it is.
            if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
                text += '\n';
                ++i;
            } else {
                text += line[i];
            }
        }
        lines.push_back(text);
    }
    return lines;
}
