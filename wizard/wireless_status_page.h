// The smart setup's Wireless Status page (pnlNetwork_WirelessUnplug): after the wireless page's Next it
// shows one of three texts: the device joined the network (unplug the Ethernet cable and press Next), the
// connection test failed (Next keeps the cable and the settings, Back tries again), or no test was made.
// Its Next leads to the Apply page.
#ifndef SETROVA_WIZARD_WIRELESS_STATUS_PAGE_H
#define SETROVA_WIZARD_WIRELESS_STATUS_PAGE_H

#include "wizard/setup_page.h"

class CWirelessStatusPage : public CSetupPage {
  public:
    explicit CWirelessStatusPage(SetupWizardContext& context) : CSetupPage(context) {}

    SetupPage Id() const override { return SetupPage::kWirelessStatus; }
    void Enter(wxWindow&) override {}
    bool Save() override { return true; }
};

// Shows the status text for the last Next of the wireless page on the status panel under `dialog` (which
// may not have been appended yet) and hides the other two: success when the test was attempted and the
// device joined, failure when it was attempted and did not, otherwise the text for no test.
void WirelessStatus_Show(wxWindow& dialog, bool testAttempted, bool connected);

#endif
