// Message boxes and busy notices with the toolkit's own windows.
#include "app/wx_prompter.h"

#include <wx/busyinfo.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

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

class CWxBusyNotice : public IBusyNotice {
  public:
    explicit CWxBusyNotice(const wxString& text) : info_(text) {}

  private:
    wxBusyInfo info_;
};

} // namespace

PromptAnswer CWxPrompter::Show(const PromptMessage& message) {
    wxMessageDialog box(nullptr, Translated(message.text), Translated(message.caption),
                        ButtonStyle(message.buttons) | IconStyle(message.icon));
    return AnswerOf(box.ShowModal());
}

std::unique_ptr<IBusyNotice> CWxPrompter::ShowBusy(const std::string& text) {
    return std::make_unique<CWxBusyNotice>(Translated(text));
}
