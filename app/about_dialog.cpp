// The About box, laid out in code.
#include "app/about_dialog.h"

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "brand/brand.h"
#include "platform/browser.h"
#include "resources/embedded_resources.h"

namespace {

constexpr int kTitlePoints = 11;
constexpr int kTextPoints = 9;

// The label is created as a child of parent, so the toolkit deletes it with the dialog; only its
// font differs between callers.
wxStaticText* NewText(wxWindow* parent, const wxString& text, const wxFontInfo& font) {
    auto* control = new wxStaticText(parent, wxID_ANY, text);
    control->SetFont(wxFont(font));
    return control;
}

} // namespace

// The layout is built bottom-up: the name row and the text column sit beside the program picture,
// and the OK button goes below. No size is given, so SetSizerAndFit sizes the dialog to its
// contents.
CDlg_CustomAbout::CDlg_CustomAbout(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(NewText(this, _("Setrova "), wxFontInfo(kTitlePoints).Bold()));
    nameRow->AddSpacer(10);
    nameRow->Add(NewText(this, SETROVA_VERSION_TEXT, wxFontInfo(kTitlePoints).Bold()));

    const wxString webAddress = wxString::FromUTF8(brand::kWebAddress);
    // The same address is both the label and the target, so the URL the click handler reads is the
    // text the user sees.
    auto* link = new wxHyperlinkCtrl(this, wxID_ANY, webAddress, webAddress);
    link->SetFont(wxFont(wxFontInfo(kTextPoints).Underlined()));
    link->Bind(wxEVT_HYPERLINK, &CDlg_CustomAbout::OnLinkClicked, this);

    auto* textColumn = new wxBoxSizer(wxVERTICAL);
    textColumn->Add(nameRow);
    textColumn->Add(NewText(this, wxString::FromUTF8(brand::kRightsText), wxFontInfo(kTextPoints)));
    textColumn->Add(link);

    auto* pictureRow = new wxBoxSizer(wxHORIZONTAL);
    pictureRow->Add(new wxStaticBitmap(this, wxID_ANY, wxBitmapBundle(EmbeddedResources_ProgramIcon())),
                    wxSizerFlags().Border(wxALL, 5));
    pictureRow->Add(textColumn, wxSizerFlags().Border(wxALL, 5));

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(pictureRow);
    // The button carries wxID_OK, so wxDialog ends a modal run with that code without a handler of
    // its own; the name lets the control be found by name.
    column->Add(new wxButton(this, wxID_OK, _("OK"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                             "m_btnOK"),
                wxSizerFlags().Center().Border(wxALL, 5));
    SetSizerAndFit(column);
}

void CDlg_CustomAbout::OnLinkClicked(wxHyperlinkEvent& event) {
    // Handled here, so the toolkit does not launch a browser of its own as well. Nothing to tell the user
    // when no browser starts: the address stands in the box to be copied.
    Platform_OpenUrl(event.GetURL().utf8_str());
}
