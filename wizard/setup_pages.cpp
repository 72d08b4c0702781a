// The one place where the wizard's pages are made: a page this build has no class for gives null, and the
// wizard passes over it.
#include "wizard/ddns_page.h"
#include "wizard/lan_page.h"
#include "wizard/ports_page.h"
#include "wizard/pppoe_page.h"
#include "wizard/setup_page.h"
#include "wizard/system_page.h"
#include "wizard/wireless_classic_page.h"
#include "wizard/wireless_page.h"
#include "wizard/wireless_status_page.h"

std::unique_ptr<CSetupPage> CreateSetupPage(SetupPage page, SetupWizardContext& context) {
    switch (page) {
    case SetupPage::kSystem:
        return std::make_unique<CSystemPage>(context);
    case SetupPage::kLan:
        return std::make_unique<CLanPage>(context);
    case SetupPage::kPppoe:
        return std::make_unique<CPppoePage>(context);
    case SetupPage::kPorts:
        return std::make_unique<CPortsPage>(context);
    case SetupPage::kDdns:
        return std::make_unique<CDdnsPage>(context);
    case SetupPage::kWireless:
        if (context.smart)
            return std::make_unique<CWirelessPage>(context);
        return std::make_unique<CWirelessClassicPage>(context);
    case SetupPage::kWirelessStatus:
        return std::make_unique<CWirelessStatusPage>(context);
    default:
        return nullptr;
    }
}
