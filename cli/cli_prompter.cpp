/*
 * Answers the libraries' prompts on a terminal, with every message and busy notice printed as a
 * line on stderr. Yes/No questions are answered by --yes alone, without reading input. A password
 * prompt first draws once on the password given by the options, and otherwise reads from the
 * terminal. The busy notice returned is an empty object, since a printed line has nothing to
 * remove.
 */
#include "cli/cli_prompter.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "cli/device_session.h"
#include "cli/terminal_text.h"

namespace {

// A busy notice on a terminal is its line on stderr; there is nothing to take away.
class CLineNotice : public IBusyNotice {};

} // namespace

CCliPrompter::CCliPrompter(bool yes, std::optional<std::string> givenPassword)
    : yes_(yes), givenPassword_(std::move(givenPassword)) {}

// Overwrites the kept password's characters with zero bytes in place, so its text is cleared
// before the string is destroyed.
CCliPrompter::~CCliPrompter() {
    if (givenPassword_)
        givenPassword_->assign(givenPassword_->size(), '\0');
}

PromptAnswer CCliPrompter::Show(const PromptMessage& message) {
    const std::string text = TerminalText(message.caption) + ": " + TerminalText(message.text);
    // Any button set other than Yes/No is only a notice: it is printed and answered OK without
    // waiting.
    if (message.buttons != PromptButtons::kYesNo) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return PromptAnswer::kOk;
    }
    std::fprintf(stderr, "%s %s\n", text.c_str(), yes_ ? "[--yes: Yes]" : "[No; --yes answers Yes]");
    return yes_ ? PromptAnswer::kYes : PromptAnswer::kNo;
}

std::unique_ptr<IBusyNotice> CCliPrompter::ShowBusy(const std::string& text) {
    std::fprintf(stderr, "%s\n", TerminalText(text).c_str());
    return std::make_unique<CLineNotice>();
}

PromptAnswer CCliPrompter::AskPassword(const std::string& caption, const std::string& userName,
                                       std::string* password) {
    std::fprintf(stderr, "%s: the device refused the login of %s\n", TerminalText(caption).c_str(),
                 TerminalText(userName).c_str());
    // With a given password, the first call hands it out and every later call is cancelled, so a
    // refused password ends the login instead of looping.
    if (givenPassword_) {
        // A password from the options is tried once; asking again would only repeat it.
        if (givenPasswordUsed_)
            return PromptAnswer::kCancel;
        givenPasswordUsed_ = true;
        *password = *givenPassword_;
        return PromptAnswer::kOk;
    }
    // With no given password and stdin not a terminal, the prompt is cancelled rather than
    // blocking on input that cannot be typed.
    if (!isatty(STDIN_FILENO)) {
        std::fprintf(stderr, "no --password-file or --password given, and stdin is not a terminal to ask\n");
        return PromptAnswer::kCancel;
    }
    return ReadTerminalPassword("Please enter the administrator password: ", password) ? PromptAnswer::kOk
                                                                                        : PromptAnswer::kCancel;
}

void CCliPrompter::ShowAuthenticationError() {
    std::fprintf(stderr, "Authentication error: You have entered wrong password three times.\n"
                         "Abort the connection to the device.\n"
                         "If you forget your root password, you could reset\n"
                         "the device to factory default setting.\n");
}
