// One page of the setup wizard (CKX2DlgSetup) and what the pages share with the dialog.
//
// The dialog owns the notebook, the step labels, the titles, the navigation and the Next, Back and Cancel
// buttons of every page. A page owns what is its own: the binding engines of its controls, their
// validators and rules, its own handlers (bound on its own controls when it is entered) and the checks of
// its Next beyond its validators. When Next is pressed the dialog asks the page to save; when the page was
// the last one, the dialog then asks the flow (settings/setup_flow.h) which page follows.
//
// A page is created by CreateSetupPage (wizard/setup_pages.cpp) the first time the flow appends it, and
// lives until the dialog is destroyed; a page appended once stays, so Back and Next revisit it without
// entering it again.
#ifndef SETROVA_WIZARD_SETUP_PAGE_H
#define SETROVA_WIZARD_SETUP_PAGE_H

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "keeper/device_settings.h"
#include "keeper/network_keeper.h"
#include "prompt/user_prompt.h"
#include "settings/data_provider.h"
#include "settings/ddns_request.h"
#include "settings/setup_flow.h"

class CServerKeeper;
class wxWindow;

// The long waits of the wizard: a progress dialog over the wizard, and the workers that report to it. The
// application supplies them (the wizard sits below it and cannot make its workers itself).
class ISetupWorkers {
  public:
    virtual ~ISetupWorkers() = default;

    // Shows the progress dialog over `owner` (every other window disabled) until CloseProgress; a dialog
    // still shown is replaced.
    virtual void ShowProgress(wxWindow* owner, const wxString& title, const wxString& message, uint32_t gaugeStep,
                              uint32_t gaugeIntervalMs) = 0;
    virtual void CloseProgress() = 0;
    // Applies the keeper's staged settings on a worker that waits through the device's reboot; `finished`
    // runs on the GUI thread with its result (0 success). False when no worker could be started (the user
    // has been told); `finished` then never runs. `target` must stay open until `finished` has run.
    virtual bool StartApply(wxWindow* target, CServerKeeper& keeper, std::function<void(int32_t)> finished) = 0;
    // Has the device try the PPPoE account `user` / `password` on a worker (the keeper puts the device's
    // account back afterwards); `finished` runs on the GUI thread with the keeper's result (0: the account
    // works). The texts are taken as they are here, on the GUI thread. False when no worker could be started
    // (the user has been told); `finished` then never runs. `target` must stay open until it has run.
    virtual bool StartPppoeTest(wxWindow* target, CServerKeeper& keeper, const std::string& user,
                                const std::string& password, std::function<void(int32_t)> finished) = 0;
    // Runs the DDNS page's request (register, or ask for the key again) against the maker's DDNS service on
    // a worker; `finished` runs on the GUI thread with the DDNS client's result (0 success). False when no
    // worker could be started (the user has been told); `finished` then never runs. `target` must stay
    // open until it has run.
    virtual bool StartDdnsRequest(wxWindow* target, const TDDNSClientInfo& request,
                                  std::function<void(int32_t)> finished) = 0;
    // The smart wireless page's site survey on a worker: the device's reply is written into `reply`, which
    // the caller keeps and reads only in `finished` (GUI thread, the keeper's result). False when no worker
    // could be started (the user has been told "Site survey failed"); `finished` then never runs. `target`
    // must stay open until it has run.
    virtual bool StartSiteSurvey(wxWindow* target, CServerKeeper& keeper, std::string* reply,
                                 std::function<void(int32_t)> finished) = 0;
    // The smart wireless page's connection test on a worker: the device tries to join the network of
    // `config` (copied here, with `pcAddress`, the PC's dotted address); `finished` runs on the GUI thread
    // with the keeper's result (0: it joined). False when no worker could be started (the user has been
    // told, in the page's words "Site survey failed"); `finished` then never runs. `target` must stay open
    // until it has run.
    virtual bool StartWirelessTest(wxWindow* target, CServerKeeper& keeper, const TWirelessConfig& config,
                                   const std::string& pcAddress, std::function<void(int32_t)> finished) = 0;
};

// What the pages share with the dialog, for the length of one wizard. Nothing here is owned by a page.
struct SetupWizardContext {
    wxWindow* dialog = nullptr;           // the wizard: parent of the page panels, root of the pages' engines
    CServerKeeper* keeper = nullptr;      // the loaded device; the pages' own requests (PPPoE test, survey) go here
    DataProvider* provider = nullptr;     // the numbered settings the engines load and save
    IUserPrompter* prompter = nullptr;    // every message, question and validator error
    bool smart = false;                   // smart setup (else manual)
    SetupFlowState* flow = nullptr;       // the network case and the wizard's state flags (DHCP chosen, ...)
    NetworkInformation network = {};      // the PC's network as the application's analysis found it
    bool routerForwardsPorts = false;     // the router offers UPnP port forwarding
    ISetupWorkers* workers = nullptr;     // the progress dialog and the workers of the long waits
    // Goes on from `page` as its Next does once the page has saved: on the last page the flow appends the
    // page that follows, then the wizard goes next. For a page whose Next ends later, on a worker's report
    // (the smart wireless page's connection test): its Save then returns false and it calls this.
    std::function<void(SetupPage page)> goOnFrom;
};

class CSetupPage {
  public:
    explicit CSetupPage(SetupWizardContext& context) : context_(context) {}
    virtual ~CSetupPage() = default;
    CSetupPage(const CSetupPage&) = delete;
    CSetupPage& operator=(const CSetupPage&) = delete;

    // The page's place in the flow; the dialog's page table gives its panel, tab word and titles.
    virtual SetupPage Id() const = 0;
    // Entering: `panel` is the page's loaded panel (a child of the notebook, not yet appended). Builds the
    // page's engines with their bindings, validators and rules, loads them and binds the page's own
    // handlers. Called once.
    virtual void Enter(wxWindow& panel) = 0;
    // Next: the engines' ValidateAndSave and the page's own checks. False keeps the user on the page (the
    // page has said why).
    virtual bool Save() = 0;

  protected:
    SetupWizardContext& Context() const { return context_; }

  private:
    SetupWizardContext& context_;
};

// The page object for `page`, or null for a page this build has no page for yet (the wizard then passes
// over it as if its Next had been pressed).
std::unique_ptr<CSetupPage> CreateSetupPage(SetupPage page, SetupWizardContext& context);

#endif
