/*
 * Runs the Access Information dialog. The constructor loads the XRC layout, looks up controls by
 * name, creates CAccessInfoHelper, points each of the three link rows at one of its links, and
 * binds handlers to whichever controls exist. Initialise must follow: it returns -1 when a
 * required control is missing and fills the links only when all are present. The button handlers
 * toggle the advanced panel, write an HTML file to the desktop or write shortcut files to a
 * favourites folder, and report each outcome through the environment's prompter.
 */
#include "app/access_info_dialog.h"

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/intl.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include <cerrno>

#include "accessinfo/access_export.h"
#include "platform/browser.h"
#include "prompt/user_prompt.h"
#include "resources/embedded_resources.h"

namespace {

// N_ marks these captions for the translation catalogue without translating them here; they are
// passed on as written.
const char* const kWarningCaption = N_("Access warning");
const char* const kExportCaption = N_("Export to desktop");
const char* const kFavouritesCaption = N_("Add to my favorite");

wxString Translated(const std::string& text) {
    return wxGetTranslation(wxString::FromUTF8(text));
}

// Warnings are made of several sentences one after the other: each is translated on its own.
std::string TranslatedUtf8(const char* text) {
    return wxGetTranslation(wxString::FromUTF8(text)).utf8_string();
}

} // namespace

CKX2DlgAccessInfo::CKX2DlgAccessInfo(wxWindow* parent, CServerKeeper& keeper,
                                     const AccessDialogEnvironment& environment)
    : environment_(environment) {
    // LoadDialog creates the window for this default-constructed wxDialog, and every lookup below
    // depends on it having run.
    wxXmlResource::Get()->LoadDialog(this, parent, "dlgAccessInfo");
    SetIcon(EmbeddedResources_ProgramIcon());
    // This overwrites the banner picture, so any picture the caller put in environment.banner is
    // not used.
    environment_.banner.picture = EmbeddedResources_Bitmap("banner1");
    FetchControls();
    helper_ = std::make_unique<CAccessInfoHelper>(keeper, environment_.network);
    // The rows point into the helper's links, so they stay valid only while helper_ lives, which
    // is the dialog's lifetime.
    rows_[0].data = &helper_->Links().home;
    rows_[1].data = &helper_->Links().internet;
    rows_[2].data = &helper_->Links().mobile;
    if (advancedPanel_)
        advancedPanel_->Hide();

    if (titlePanel_)
        titlePanel_->Bind(wxEVT_PAINT, &CKX2DlgAccessInfo::OnPaintTitle, this);
    for (LinkRow& row : rows_) {
        if (row.warningButton)
            row.warningButton->Bind(wxEVT_BUTTON, [this, &row](wxCommandEvent&) { OnWarning(row); });
        if (row.link)
            row.link->Bind(wxEVT_HYPERLINK, &CKX2DlgAccessInfo::OnLinkClicked, this);
    }
    // Buttons missing from the resource are skipped without notice; Initialise checks only the
    // links, warning buttons, panel, advanced button and info text.
    const auto bindButton = [this](const char* name, void (CKX2DlgAccessInfo::*handler)()) {
        if (wxWindow* button = FindWindow(name))
            button->Bind(wxEVT_BUTTON, [this, handler](wxCommandEvent&) { (this->*handler)(); });
    };
    bindButton("m_btnAdvInfo", &CKX2DlgAccessInfo::ToggleAdvanced);
    bindButton("m_btnExportDesktop", &CKX2DlgAccessInfo::ExportToDesktop);
    bindButton("m_btnAddToFavorite", &CKX2DlgAccessInfo::AddToFavourites);
    if (wxWindow* exitButton = FindWindow("m_btnAccessInfoExit"))
        exitButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); });
}

CKX2DlgAccessInfo::~CKX2DlgAccessInfo() = default;

void CKX2DlgAccessInfo::FetchControls() {
    titlePanel_ = FindWindow("m_bitmapAccessInfoTitle");
    infoText_ = FindWindow("m_staticTextAccessInfo_Info1");
    advancedPanel_ = FindWindow("m_pnlAccessInfoAdv");
    advancedButton_ = XRCCTRL(*this, "m_btnAdvInfo", wxButton);
    const char* const links[] = {"m_wxlinkHome", "m_wxlinkInternet", "m_wxlinkMobile"};
    const char* const warnings[] = {"m_bbtnWarnHome", "m_bbtnWarnInternet", "m_bbtnWarnMobile"};
    for (size_t i = 0; i < 3; ++i) {
        // wxDynamicCast yields null when the named window is missing or is not a hyperlink
        // control, and Initialise then returns -1.
        rows_[i].link = wxDynamicCast(FindWindow(links[i]), wxHyperlinkCtrl);
        rows_[i].warningButton = FindWindow(warnings[i]);
    }
}

int32_t CKX2DlgAccessInfo::Initialise() {
    // Every control is checked before any link is shown, so a failed Initialise changes nothing on
    // screen.
    for (const LinkRow& row : rows_)
        if (row.link == nullptr || row.warningButton == nullptr)
            return -1;
    if (advancedPanel_ == nullptr || advancedButton_ == nullptr || infoText_ == nullptr)
        return -1;
    for (const LinkRow& row : rows_)
        ShowLink(row);
    infoText_->GetParent()->Layout();
    Layout();
    return 0;
}

void CKX2DlgAccessInfo::ShowLink(const LinkRow& row) {
    row.warningButton->Show(!row.data->warning.empty());
    row.link->SetURL(wxString::FromUTF8(row.data->address));
    row.link->SetLabel(wxString::FromUTF8(row.data->shownText));
    // Tool tips are translated when shown, while the address and the shown text are used as
    // composed, read as UTF-8.
    if (!row.data->toolTip.empty())
        row.link->SetToolTip(Translated(row.data->toolTip));
    row.link->Show();
    row.link->GetParent()->Layout();
}

void CKX2DlgAccessInfo::OnWarning(const LinkRow& row) {
    environment_.prompter->Show(PromptInformation(kWarningCaption, row.data->warning));
}

// The address is opened as the device list's double click opens a device's page: the browser (or, for the
// stream, what the desktop opens rtsp addresses with), started without a shell.
void CKX2DlgAccessInfo::OnLinkClicked(wxHyperlinkEvent& event) {
    const std::string address = event.GetURL().utf8_string();
    // An empty URL is ignored; any non-zero result from Platform_OpenUrl leads to the error
    // prompt.
    if (!address.empty() && Platform_OpenUrl(address.c_str()) != 0)
        environment_.prompter->Show(PromptError(
            kWarningCaption, N_("No web browser could be started to show the device's web page. "
                                "Please install xdg-open or set the BROWSER variable.")));
}

void CKX2DlgAccessInfo::ToggleAdvanced() {
    // The flag flips first, so successive clicks alternate between loading and showing the panel,
    // and hiding it.
    advanced_ = !advanced_;
    if (advanced_) {
        {
            const std::unique_ptr<IBusyNotice> loading =
                environment_.prompter->ShowBusy(N_("Loading information from the device..."));
            LoadStatusLines();
        }
        advancedPanel_->Show();
        advancedButton_->SetLabel(_("Hide advanced information"));
    } else {
        advancedPanel_->Hide();
        advancedButton_->SetLabel(_("Advanced information"));
    }
    infoText_->GetParent()->Layout();
    Layout();
}

void CKX2DlgAccessInfo::LoadStatusLines() {
    const AccessStatusLines lines = helper_->QueryStatusLines();
    const std::pair<const char*, const std::string*> labels[] = {
        {"m_staticStatus_NetworkType", &lines.networkType}, {"m_staticTextStatus_UPnP", &lines.upnp},
        {"m_staticTextStatus_UPnPPort", &lines.upnpPorts},  {"m_staticTextStatus_DDNS", &lines.ddns},
        {"m_staticTextStatus_PPPoE", &lines.pppoe},         {"m_staticTextStatus_Wireless", &lines.wireless},
    };
    // Labels not found in the resource are skipped; each label that is found shows its line
    // translated.
    for (const auto& [name, text] : labels)
        if (auto* label = wxDynamicCast(FindWindow(name), wxStaticText))
            label->SetLabel(Translated(*text));
}

void CKX2DlgAccessInfo::ExportToDesktop() {
    const AccessTranslate translate = TranslatedUtf8;
    const std::string folder = AccessExport_DesktopFolder();
    const bool reachable = helper_->Facts().internetReachable;
    // A missing desktop folder is mapped to ENOENT so that it and a failed write share one error
    // path.
    int error = folder.empty() ? ENOENT : 0;
    if (error == 0) {
        const std::string path = folder + "/" + AccessExport_HtmlFileName(helper_->MacText(), translate);
        error = AccessExport_WriteFile(path, AccessExport_Html(helper_->Links(), reachable, helper_->MacText(),
                                                               translate));
    }
    if (error != 0) {
        environment_.prompter->Show(
            PromptError(kExportCaption, N_("Create HTML access file on your desktop failed!\n")));
        return;
    }
    environment_.prompter->Show(
        PromptInformation(kExportCaption, N_("HTML access files had been created on your desktop.")));
}

void CKX2DlgAccessInfo::AddToFavourites() {
    const AccessTranslate translate = TranslatedUtf8;
    const std::string folder = AccessExport_FavouritesFolder(helper_->MacText(), translate);
    // After the first failure the loop keeps going but writes nothing more; files already written
    // stay in place.
    int error = folder.empty() ? ENOENT : AccessExport_MakeFolder(folder);
    for (const AccessShortcut& shortcut :
         AccessExport_Shortcuts(helper_->Links(), helper_->Facts().internetReachable, translate)) {
        if (error == 0)
            error = AccessExport_WriteFile(folder + "/" + shortcut.fileName, shortcut.content);
    }
    if (error != 0) {
        environment_.prompter->Show(
            PromptError(kFavouritesCaption, N_("The links could not be added to my favorite.")));
        return;
    }
    environment_.prompter->Show(
        PromptInformation(kFavouritesCaption, N_("The links had been added to my favorite.")));
}

void CKX2DlgAccessInfo::OnPaintTitle(wxPaintEvent&) {
    // This is bound only when the title panel exists, so titlePanel_ is not null here.
    PaintTitleBanner(titlePanel_, environment_.banner, _("Access Information"), _("Access the device everywhere"));
}
