// The Ports page: UPnP port forwarding by the router, or the device's port numbers set by hand (two radio
// buttons); the manual port panel is shown only with Manual. With UPnP port forwarding chosen the port
// numbers are neither checked nor saved. The RTCP boxes show the RTP port + 1 as it is typed and are never
// saved (the device derives them).
#ifndef SETROVA_WIZARD_PORTS_PAGE_H
#define SETROVA_WIZARD_PORTS_PAGE_H

#include <memory>

#include "wizard/setup_page.h"
#include "wizard/ui_engine.h"

class wxCommandEvent;
class wxRadioButton;
class wxTextCtrl;

class CPortsPage : public CSetupPage {
  public:
    explicit CPortsPage(SetupWizardContext& context) : CSetupPage(context) {}

    SetupPage Id() const override { return SetupPage::kPorts; }
    void Enter(wxWindow& panel) override;
    bool Save() override;

  private:
    void ShowRouterHint(wxWindow& panel);
    void BuildEngine();
    void OnAutoClicked(wxCommandEvent& event);
    void OnManualClicked(wxCommandEvent& event);
    // UPnP port forwarding (`autoChosen`) or the manual ports has been chosen.
    void Choose(bool autoChosen);

    std::unique_ptr<WXUIEngine> engine_;
};

#endif
