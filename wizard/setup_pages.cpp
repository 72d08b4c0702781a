// The one place where the wizard's pages are made: a page this build has no class for yet gives null, and
// the wizard passes over it.
#include "wizard/setup_page.h"
#include "wizard/system_page.h"

std::unique_ptr<CSetupPage> CreateSetupPage(SetupPage page, SetupWizardContext& context) {
    switch (page) {
    case SetupPage::kSystem:
        return std::make_unique<CSystemPage>(context);
    default:
        return nullptr;
    }
}
