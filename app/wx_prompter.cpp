// Message boxes and busy notices with the toolkit's own windows.
#include "app/wx_prompter.h"

#include <wx/app.h>
#include <wx/busyinfo.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>

#include <future>

#include "app/auth_dialogs.h"

namespace {

wxString Translated(const std::string& text) {
    return wxGetTranslation(wxString::FromUTF8(text));
}

long IconStyle(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::kInformation:
        return wxICON_INFORMATION;
    case PromptIcon::kQuestion:
        return wxICON_QUESTION;
    case PromptIcon::kWarning:
        return wxICON_WARNING;
    case PromptIcon::kError:
        return wxICON_ERROR;
    case PromptIcon::kNone:
        break;
    }
    // Said explicitly: without an icon bit the toolkit picks one of its own.
    return wxICON_NONE;
}

long ButtonStyle(PromptButtons buttons) {
    return buttons == PromptButtons::kYesNo ? wxYES_NO : wxOK | wxCENTRE;
}

PromptAnswer AnswerOf(int dialogResult) {
    switch (dialogResult) {
    case wxID_OK:
        return PromptAnswer::kOk;
    case wxID_YES:
        return PromptAnswer::kYes;
    case wxID_NO:
        return PromptAnswer::kNo;
    default:
        return PromptAnswer::kCancel;
    }
}

// Runs `work` on the GUI thread and returns its result: at once on the GUI thread, else queued there while
// the calling worker waits. Windows belong to the GUI thread alone.
template <typename Work> auto OnGuiThread(Work work) -> decltype(work()) {
    if (wxIsMainThread())
        return work();
    std::packaged_task<decltype(work())()> task(std::move(work));
    auto answer = task.get_future();
    wxTheApp->CallAfter([&task] { task(); });
    return answer.get();
}

// Made on the GUI thread; taken down there too, whichever thread lets go of it.
class CWxBusyNotice : public IBusyNotice {
  public:
    explicit CWxBusyNotice(const wxString& text) : info_(std::make_unique<wxBusyInfo>(text)) {}
    ~CWxBusyNotice() override {
        OnGuiThread([this] { info_.reset(); });
    }

  private:
    std::unique_ptr<wxBusyInfo> info_;
};

} // namespace

PromptAnswer CWxPrompter::Show(const PromptMessage& message) {
    return OnGuiThread([&message] {
        wxMessageDialog box(nullptr, Translated(message.text), Translated(message.caption),
                            ButtonStyle(message.buttons) | IconStyle(message.icon));
        return AnswerOf(box.ShowModal());
    });
}

std::unique_ptr<IBusyNotice> CWxPrompter::ShowBusy(const std::string& text) {
    return OnGuiThread(
        [&text]() -> std::unique_ptr<IBusyNotice> { return std::make_unique<CWxBusyNotice>(Translated(text)); });
}

PromptAnswer CWxPrompter::AskPassword(const std::string& caption, const std::string& userName,
                                      std::string* password) {
    return OnGuiThread([&] {
        CDlgAuth dialog(nullptr, wxString::FromUTF8(caption), wxString::FromUTF8(userName));
        if (dialog.ShowModal() != wxID_OK)
            return PromptAnswer::kCancel;
        *password = dialog.Password().utf8_string();
        return PromptAnswer::kOk;
    });
}

void CWxPrompter::ShowAuthenticationError() {
    OnGuiThread([] {
        CDlgAuthenticationError dialog(nullptr);
        dialog.ShowModal();
    });
}
