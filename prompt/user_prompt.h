// The one way the program talks to its user: message boxes, Yes/No questions and busy notices. The GUI
// implements it with wx dialogs (CWxPrompter), the CLI from flags and the terminal, the tests with a
// scripted prompter that records every caption and text. GUI-free, so the libraries below the front ends
// (the server keeper, the upgrade) can ask their questions through it too.
//
// Captions and texts are UTF-8 in the program's own language; the GUI passes them through the translation
// lookup before showing them, so callers mark them with N_() for the catalogue.
#ifndef SETROVA_PROMPT_USER_PROMPT_H
#define SETROVA_PROMPT_USER_PROMPT_H

#include <memory>
#include <string>

// Marks a text for the translation catalogue without translating it here.
#ifndef N_
#define N_(text) text
#endif

enum class PromptButtons {
    kOk,    // a message: OK, centred
    kYesNo, // a question: Yes and No
};

enum class PromptIcon { kNone, kInformation, kQuestion, kWarning, kError };

enum class PromptAnswer { kOk, kYes, kNo, kCancel };

struct PromptMessage {
    std::string caption;
    std::string text;
    PromptButtons buttons = PromptButtons::kOk;
    PromptIcon icon = PromptIcon::kNone;
};

// A busy notice: shown from creation until the object is destroyed.
class IBusyNotice {
  public:
    virtual ~IBusyNotice() = default;
};

// Every call may come from any thread: the GUI shows its dialogs on the GUI thread and the calling worker
// waits there for the answer.
class IUserPrompter {
  public:
    virtual ~IUserPrompter() = default;

    // Shows a message or asks a question and waits for the answer.
    virtual PromptAnswer Show(const PromptMessage& message) = 0;
    // Shows `text` as a busy notice until the returned object is destroyed.
    virtual std::unique_ptr<IBusyNotice> ShowBusy(const std::string& text) = 0;
    // Asks for the administrator password of a device that refused the login: "Please enter the
    // administrator password:", the user name shown and not editable, a masked entry of at most 64
    // characters. kOk with *password set, or kCancel (*password untouched).
    virtual PromptAnswer AskPassword(const std::string& caption, const std::string& userName,
                                     std::string* password) = 0;
    // Tells the user that the password was wrong three times and the connection is given up, with the hint
    // that a factory reset clears a forgotten password; waits for OK.
    virtual void ShowAuthenticationError() = 0;
};

// The usual shapes of a message.
inline PromptMessage PromptError(const std::string& caption, const std::string& text) {
    return {caption, text, PromptButtons::kOk, PromptIcon::kError};
}
inline PromptMessage PromptInformation(const std::string& caption, const std::string& text) {
    return {caption, text, PromptButtons::kOk, PromptIcon::kInformation};
}
inline PromptMessage PromptQuestion(const std::string& caption, const std::string& text) {
    return {caption, text, PromptButtons::kYesNo, PromptIcon::kQuestion};
}

#endif
