// CKX2DlgAccessInfo: how a set-up device is reached from home, from the Internet and from a phone, with a
// warning button beside each link that has one, the advanced panel with the six status lines, and the
// export of the links to the desktop and to the favourites. Made from the server keeper of the device
// (the main dialog's Access Information, and the wizard after a successful apply); the links are composed
// once, by CAccessInfoHelper, when the dialog is built. Runs on the GUI thread.
#ifndef SETROVA_APP_ACCESS_INFO_DIALOG_H
#define SETROVA_APP_ACCESS_INFO_DIALOG_H

#include <wx/dialog.h>

#include <cstdint>
#include <memory>

#include "accessinfo/access_info_helper.h"
#include "app/title_banner.h"

class CServerKeeper;
class IUserPrompter;
class wxButton;
class wxHyperlinkCtrl;
class wxHyperlinkEvent;
class wxStaticText;

// What the dialog takes from the application.
struct AccessDialogEnvironment {
    IUserPrompter* prompter = nullptr; // every message and busy notice; must outlive the dialog
    AccessNetwork network;             // the PC's network case, Internet and router
    TitleBanner banner;                // the fonts (the picture is the dialog's own)
};

class CKX2DlgAccessInfo : public wxDialog {
  public:
    // Loads dlgAccessInfo and asks the device and the check-IP services what the links need (this takes
    // a few seconds: call it under a busy notice). `keeper` must outlive the dialog.
    CKX2DlgAccessInfo(wxWindow* parent, CServerKeeper& keeper, const AccessDialogEnvironment& environment);
    ~CKX2DlgAccessInfo() override;

    // Shows the links: each warning button only where its link warns. -1 when the resource lacks a
    // control, else 0.
    int32_t Initialise();

    const AccessLinks& Links() const { return helper_->Links(); }

  private:
    struct LinkRow {
        wxHyperlinkCtrl* link = nullptr;
        wxWindow* warningButton = nullptr;
        const TAccessLink* data = nullptr;
    };

    void FetchControls();
    void ShowLink(const LinkRow& row);
    void OnWarning(const LinkRow& row);
    void OnLinkClicked(wxHyperlinkEvent& event);
    void ToggleAdvanced();
    void LoadStatusLines();
    void ExportToDesktop();
    void AddToFavourites();
    void OnPaintTitle(wxPaintEvent& event);

    AccessDialogEnvironment environment_;
    std::unique_ptr<CAccessInfoHelper> helper_;
    LinkRow rows_[3];
    wxWindow* titlePanel_ = nullptr;
    wxWindow* advancedPanel_ = nullptr;
    wxButton* advancedButton_ = nullptr;
    wxWindow* infoText_ = nullptr;
    bool advanced_ = false;
};

#endif
