// CKX2DlgSetup: the modal setup wizard for one loaded device. It starts with the System page and appends
// each further page when the user presses Next on the last page, as the flow of settings/setup_flow.h
// decides; the user moves between the appended pages with Next and Back only. The last page applies the
// settings on a worker behind a progress dialog.
//
// The dialog keeps the frame: the notebook with its step labels, the banner titles, the navigation, the
// Next, Back and Cancel buttons of every page and the Apply page. Each page's own controls are its
// CSetupPage (wizard/setup_page.h).
#ifndef SETROVA_WIZARD_SETUP_DIALOG_H
#define SETROVA_WIZARD_SETUP_DIALOG_H

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/font.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "settings/data_provider.h"
#include "settings/server_keeper_settings.h"
#include "settings/setup_flow.h"
#include "wizard/setup_page.h"

class wxNotebook;
class wxBookCtrlEvent;
struct SetupPageEntry;

// What the wizard takes from the application that opens it.
struct SetupWizardEnvironment {
    IUserPrompter* prompter = nullptr;
    NetworkInformation network = {};  // the PC's network as the analysis found it
    bool routerForwardsPorts = false; // the router offers UPnP port forwarding
    SetupFreeAddressFinder findFreeAddress = {}; // the network keeper's free-address suggestion
    ISetupWorkers* workers = nullptr;
    wxFont titleFont;                 // the banner's title line
    wxFont textFont;                  // the banner's subtitle line
    // Opens the access information of the device modally after a successful apply (over `parent`, the
    // window the wizard was opened from); null: the success message is all.
    std::function<void(wxWindow* parent, CServerKeeper& keeper)> showAccessInformation;
};

class CKX2DlgSetup : public wxDialog {
  public:
    // Loads dlgSetup, sets the icon and creates the settings model over `keeper`, which must outlive the
    // dialog, as must the environment's prompter and workers.
    CKX2DlgSetup(wxWindow* parent, CServerKeeper& keeper, bool smart, const SetupWizardEnvironment& environment);
    ~CKX2DlgSetup() override;

    // The PC's network case (SetupNetworkCase), before Initialise.
    void SetNetworkCase(uint32_t networkCase) { flowState_.networkCase = networkCase; }
    // Loads the page panels hidden, gives the notebook its tab image and enters the System page. -1 when
    // the notebook is missing, else 0.
    int32_t Initialise();

    // The page shown, kNone before Initialise.
    SetupPage SelectedPage() const;
    const SetupFlowState& FlowState() const { return flowState_; }

  private:
    // Entering a page and what it leads to (setup_dialog.cpp).
    void LoadPanels();
    void UseManualSetupPictures();
    // Appends `page` as the next step; false when this build has no page for it (it is then passed over).
    bool EnterPage(SetupPage page);
    wxString StepLabel(const SetupPageEntry& entry) const;
    // Appends the decided page, passing over the pages this build does not have; whether to go on to it.
    bool AppendDecided(SetupDecision decision);

    // Navigation (setup_navigation.cpp).
    void BindPageButtons();
    void OnNext(wxCommandEvent& event);
    void GoOnFrom(SetupPage page);
    void OnBack(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnPageChanging(wxBookCtrlEvent& event);
    void GoNext();
    void GoBack();
    void Select(size_t index);
    void End();

    // The banner (setup_title.cpp).
    void OnPaintTitle(wxPaintEvent& event);

    // The Apply page and applying (setup_apply.cpp).
    void PrepareApplyPage(wxWindow& panel);
    void OnApply(wxCommandEvent& event);
    void OnApplyFinished(int32_t result);

    CServerKeeper& keeper_;
    bool smart_;
    SetupWizardEnvironment environment_;
    ServerKeeperSettings keeperSettings_;
    std::unique_ptr<DataProvider> provider_;
    SetupFlowState flowState_;
    SetupFlowContext flowContext_;
    SetupWizardContext pageContext_;

    wxNotebook* notebook_ = nullptr;
    wxWindow* title_ = nullptr;
    wxBitmap banner_;
    std::map<SetupPage, wxWindow*> panels_;              // loaded, by page
    std::map<SetupPage, std::unique_ptr<CSetupPage>> pages_; // entered
    std::vector<SetupPage> appended_;                    // the notebook's pages in order
    std::set<SetupPage> visited_;                        // for the Apply page's summary
    uint32_t steps_ = 0;
    bool navigating_ = false; // set while the wizard itself changes the notebook's selection
    bool unknownPanelTold_ = false;
};

#endif
