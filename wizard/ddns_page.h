// The DDNS page: a host name under the maker's DDNS service (or a custom server of that service) with the
// account's e-mail and key. "Register DDNS" registers the name from the PC and "Forget Key" has the key
// mailed again (CDdnsRegistrar). A smart setup has no Register button: its Next registers the name when it
// has not been registered yet, or asks to register again after a failure or a change, and offers to stay
// on the page while the last registration has failed. With "Enable DDNS" unchecked nothing is checked and
// only the switch-off reaches the device.
#ifndef SETROVA_WIZARD_DDNS_PAGE_H
#define SETROVA_WIZARD_DDNS_PAGE_H

#include <memory>

#include "settings/ddns_request.h"
#include "wizard/ddns_registrar.h"
#include "wizard/setup_page.h"
#include "wizard/ui_engine.h"

class wxCommandEvent;

class CDdnsPage : public CSetupPage {
  public:
    explicit CDdnsPage(SetupWizardContext& context) : CSetupPage(context) {}

    SetupPage Id() const override { return SetupPage::kDdns; }
    void Enter(wxWindow& panel) override;
    bool Save() override;

  private:
    void BuildEngine();
    void BindHandlers();
    // The request as the page's controls stand now.
    TDDNSClientInfo Request(uint32_t operation) const;
    // The smart setup's registration on Next; false keeps the user on the page.
    bool CheckTheRegistration();
    void FollowTheRegistration(int32_t result);
    bool Ask(const char* question) const;

    void SetDomainLabel(const wxString& domain);
    // Shows or hides the advanced settings (the service provider) and the hint that stands for them.
    void ShowAdvanced(bool shown);
    void FollowTheAccount();
    void OnEnableClicked(wxCommandEvent& event);
    void OnMakerChosen(wxCommandEvent& event);
    void OnCustomChosen(wxCommandEvent& event);
    void OnAdvancedClicked(wxCommandEvent& event);
    void OnRegisterClicked(wxCommandEvent& event);
    void OnRequestKeyClicked(wxCommandEvent& event);

    std::unique_ptr<WXUIEngine> engine_;
    std::unique_ptr<CDdnsRegistrar> registrar_;
};

#endif
