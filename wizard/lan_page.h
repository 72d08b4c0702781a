// The LAN page: the device's address by DHCP or fixed (address, mask, gateway, two DNS servers). While
// DHCP is chosen the address boxes are disabled and not checked; they are still saved.
#ifndef SETROVA_WIZARD_LAN_PAGE_H
#define SETROVA_WIZARD_LAN_PAGE_H

#include <memory>

#include "wizard/setup_page.h"
#include "wizard/ui_engine.h"

class wxCheckBox;
class wxCommandEvent;

class CLanPage : public CSetupPage {
  public:
    explicit CLanPage(SetupWizardContext& context) : CSetupPage(context) {}

    SetupPage Id() const override { return SetupPage::kLan; }
    void Enter(wxWindow& panel) override;
    bool Save() override;

  private:
    void OnDhcpClicked(wxCommandEvent& event);

    std::unique_ptr<WXUIEngine> engine_;
    wxCheckBox* dhcp_ = nullptr;
};

#endif
