// CWxPrompter: which box the user sees for each kind of message, the busy notice's lifetime, the login
// dialogs, and a worker's question shown on the GUI thread. A modal dialog hook stands in for the user: it
// reads each box and answers it without showing it.
#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <functional>
#include <future>
#include <optional>
#include <thread>

#include "app/auth_dialogs.h"
#include "app/wx_prompter.h"
#include "resources/embedded_resources.h"
#include "tests/gui/support/gui_pump.h"

namespace {

// What the hook read from a message box.
struct SeenBox {
    wxString caption;
    wxString text;
    long style = 0;
};

// Registered for its scope only. A nonzero value returned from Enter ends the dialog's ShowModal
// with that value without showing the dialog.
class AnsweringHook : public wxModalDialogHook {
  public:
    explicit AnsweringHook(int answer) : answer_(answer) { Register(); }
    ~AnsweringHook() override { Unregister(); }

    std::optional<SeenBox> seen;
    std::optional<wxString> seenTitle; // of any dialog
    bool enteredOnGuiThread = false;
    // Runs on the dialog before it is answered (to type into it).
    std::function<void(wxDialog&)> fillIn;

  private:
    // Called for every modal dialog. It records the thread and title, plus the caption, text and
    // style of message boxes, and runs fillIn before answering.
    int Enter(wxDialog* dialog) override {
        enteredOnGuiThread = wxIsMainThread();
        seenTitle = dialog->GetTitle();
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            seen = SeenBox{box->GetCaption(), box->GetMessage(), box->GetMessageDialogStyle()};
        if (fillIn)
            fillIn(*dialog);
        return answer_;
    }
    void Exit(wxDialog*) override {}

    int answer_;
};

// Buttons are checked under the mask wxOK|wxCENTRE|wxYES_NO and icons under wxICON_MASK.
// PromptIcon::kNone must give wxICON_NONE, and a wxID_CANCEL answer to a yes/no box maps to
// kCancel.
TEST(WxPrompter, EachMessageKindGetsItsButtonsIconAndAnswer) {
    struct Case {
        PromptMessage message;
        long buttons;
        long icon;
        int userAnswer;
        PromptAnswer answer;
    };
    const Case cases[] = {
        {PromptError("Fatal error", "Cannot run thread!"), wxOK | wxCENTRE, wxICON_ERROR, wxID_OK,
         PromptAnswer::kOk},
        {PromptInformation("Upgrade Firmware", "At most 16 devices can be upgraded simutaneously."),
         wxOK | wxCENTRE, wxICON_INFORMATION, wxID_OK, PromptAnswer::kOk},
        {PromptQuestion("Restore to default Setting", "Click on the \"Yes\" button to proceed."), wxYES_NO,
         wxICON_QUESTION, wxID_YES, PromptAnswer::kYes},
        {PromptQuestion("Restore to default Setting", "Click on the \"Yes\" button to proceed."), wxYES_NO,
         wxICON_QUESTION, wxID_NO, PromptAnswer::kNo},
        {{"Caption", "A warning", PromptButtons::kOk, PromptIcon::kWarning},
         wxOK | wxCENTRE,
         wxICON_WARNING,
         wxID_OK,
         PromptAnswer::kOk},
        {{"Caption", "No icon", PromptButtons::kOk, PromptIcon::kNone},
         wxOK | wxCENTRE,
         wxICON_NONE,
         wxID_OK,
         PromptAnswer::kOk},
        {{"Caption", "Closed by the window manager", PromptButtons::kYesNo, PromptIcon::kQuestion},
         wxYES_NO,
         wxICON_QUESTION,
         wxID_CANCEL,
         PromptAnswer::kCancel},
    };
    CWxPrompter prompter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.text);
        // A new hook for each case, so seen holds only this case's box.
        AnsweringHook user(c.userAnswer);
        EXPECT_EQ(c.answer, prompter.Show(c.message));
        ASSERT_TRUE(user.seen);
        // Message texts are narrow UTF-8 strings, so they are converted before comparing.
        EXPECT_EQ(wxString::FromUTF8(c.message.caption), user.seen->caption);
        EXPECT_EQ(wxString::FromUTF8(c.message.text), user.seen->text);
        EXPECT_EQ(c.buttons, user.seen->style & (wxOK | wxCENTRE | wxYES_NO));
        EXPECT_EQ(c.icon, user.seen->style & wxICON_MASK);
    }
}

TEST(WxPrompter, TextsAreReadAsUtf8) {
    CWxPrompter prompter;
    AnsweringHook user(wxID_OK);
    // The literal is split so that "B" is not read as a further hex digit of the escape before it.
    prompter.Show(PromptInformation("Gerät", "Kamera \xe2\x80\x9c"
                                             "Büro\xe2\x80\x9d gefunden"));
    ASSERT_TRUE(user.seen);
    EXPECT_EQ(wxString(L"Ger\u00e4t"), user.seen->caption);
    EXPECT_EQ(wxString(L"Kamera \u201cB\u00fcro\u201d gefunden"), user.seen->text);
}

// The shown top-level window that holds a control labelled `text`, if any.
wxWindow* WindowShowing(const wxString& text) {
    // Recursive search over a whole window tree. std::function lets the lambda call itself.
    std::function<bool(wxWindow*)> holds = [&](wxWindow* window) {
        if (window->GetLabel() == text)
            return true;
        for (wxWindow* child : window->GetChildren()) {
            if (holds(child))
                return true;
        }
        return false;
    };
    // Only shown windows count, so a hidden window reads as gone.
    for (wxWindow* window : wxTopLevelWindows) {
        if (window->IsShown() && holds(window))
            return window;
    }
    return nullptr;
}

TEST(WxPrompter, BusyNoticeStaysUntilItsObjectGoes) {
    const std::string text = "Loading information from the device, please wait for a few seconds";
    CWxPrompter prompter;
    // The notice has no modal loop, so the hook plays no part. It stays only while the returned
    // object lives.
    std::unique_ptr<IBusyNotice> notice = prompter.ShowBusy(text);
    EXPECT_NE(nullptr, WindowShowing(text));
    notice.reset();
    // The notice's window may go only after events run, hence the pump.
    EXPECT_TRUE(PumpEventsUntil([&] { return WindowShowing(text) == nullptr; }, 5000));
}

// A worker thread's question is shown on the GUI thread, and the worker gets the user's answer.
TEST(WxPrompter, AWorkersQuestionIsAskedOnTheGuiThread) {
    CWxPrompter prompter;
    AnsweringHook user(wxID_YES);
    // The worker blocks in Show while the main thread pumps. The box is shown and answered by the
    // hook during that pumping.
    std::future<PromptAnswer> answer = std::async(std::launch::async, [&prompter] {
        return prompter.Show(PromptQuestion("Switch Network", "You can switch to Ad-Hoc mode now."));
    });
    // Polls the future without blocking, so the GUI thread keeps running events.
    ASSERT_TRUE(PumpEventsUntil(
        [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000));
    EXPECT_EQ(PromptAnswer::kYes, answer.get());
    ASSERT_TRUE(user.seen);
    EXPECT_EQ("You can switch to Ad-Hoc mode now.", user.seen->text);
    EXPECT_TRUE(user.enteredOnGuiThread);
}

class LoginDialogs : public ::testing::Test {
  protected:
    // Once per suite: image and XRC handlers plus the embedded resources, which the login dialogs
    // load from.
    static void SetUpTestSuite() {
        wxInitAllImageHandlers();
        wxXmlResource::Get()->InitAllHandlers();
        ASSERT_TRUE(EmbeddedResources_Register());
    }
};

// The password entered in CDlgAuth comes back with OK; Cancel leaves the caller's text alone.
TEST_F(LoginDialogs, ThePasswordPromptReturnsWhatWasEntered) {
    CWxPrompter prompter;
    {
        AnsweringHook user(wxID_OK);
        // Runs inside the hook before the answer: it types the password and checks that the user
        // name field shows "root" and cannot be edited.
        user.fillIn = [](wxDialog& dialog) {
            // ChangeValue sets the text without sending a text-changed event.
            XRCCTRL(dialog, "m_textCtrlPassword", wxTextCtrl)->ChangeValue("s3cret");
            EXPECT_EQ("root", XRCCTRL(dialog, "m_textCtrlUserName", wxTextCtrl)->GetValue());
            EXPECT_FALSE(XRCCTRL(dialog, "m_textCtrlUserName", wxTextCtrl)->IsEnabled());
        };
        std::string password;
        EXPECT_EQ(PromptAnswer::kOk,
                  prompter.AskPassword("Connecting to the device 02-5E-7A-61-01-01", "root", &password));
        EXPECT_EQ("s3cret", password);
        ASSERT_TRUE(user.seenTitle);
        EXPECT_EQ("Connecting to the device 02-5E-7A-61-01-01", *user.seenTitle);
    }
    {
        // A Cancel answer must leave the caller's string as it was.
        AnsweringHook user(wxID_CANCEL);
        std::string password = "unchanged";
        EXPECT_EQ(PromptAnswer::kCancel, prompter.AskPassword("Connecting to the device", "root", &password));
        EXPECT_EQ("unchanged", password);
    }
}

// Only the error dialog's title is checked.
TEST_F(LoginDialogs, TheAuthenticationErrorDialogIsShown) {
    CWxPrompter prompter;
    AnsweringHook user(wxID_OK);
    prompter.ShowAuthenticationError();
    ASSERT_TRUE(user.seenTitle);
    EXPECT_EQ("Authentication error", *user.seenTitle);
}

} // namespace
