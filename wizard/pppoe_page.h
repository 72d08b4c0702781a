// The PPPoE page: the Internet account the device dials with (user name and password). In a smart setup its
// Next has the device test the account against the modem first, unless the same account has passed
// already, and offers to stay on the page while the last test has failed.
#ifndef SETROVA_WIZARD_PPPOE_PAGE_H
#define SETROVA_WIZARD_PPPOE_PAGE_H

#include <memory>
#include <string>

#include "wizard/pppoe_tester.h"
#include "wizard/setup_page.h"
#include "wizard/ui_engine.h"

class CPppoePage : public CSetupPage {
  public:
    explicit CPppoePage(SetupWizardContext& context) : CSetupPage(context) {}

    SetupPage Id() const override { return SetupPage::kPppoe; }
    void Enter(wxWindow& panel) override;
    bool Save() override;

  private:
    // The smart setup's test on Next; false keeps the user on the page.
    bool CheckTheAccount();
    bool Ask(const char* caption, const char* question) const;

    std::unique_ptr<WXUIEngine> engine_;
    std::unique_ptr<CPPPoETester> tester_;
};

#endif
