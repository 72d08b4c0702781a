// Manual Setup on the demo's first camera opens the wizard on its System page, and Cancel there sends the
// device nothing. The demo devices of scripts/run.sh answer the search only, so for the length of this test
// the camera's address also answers HTTP with a parameter list of its model. With SETROVA_SCREENSHOT_DIR set
// (scripts/lab-demo.sh sets it) the page is saved there as wizard-first-page.png.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lab/labkit/lab_env.h"
#include "tests/gui/operations/operations_in_lab.h"
#include "tests/gui/support/gui_driver.h"
#include "tests/gui/support/window_watch.h"
#include "tests/gui/support/wizard_driver.h"
#include "tests/support/lab_current.h"

namespace {

// The first camera of lab/fixtures/demo-lan1.devices.
const char* const kDemoCameraMac = "025E7A0A1B2C";
const char* const kDemoCameraIp = "10.61.0.31";

class WizardFirstPage : public OperationsInLab {
  protected:
    static void SetUpTestSuite() {
        web_ = lab::HttpDeviceSimulator::Start(
            lab::Current(), lab::Current().nsDev1,
            {{std::string("address=") + kDemoCameraIp + " params=" + lab::FixturePath("gen2-general.params")},
             {}},
            &suiteError_);
    }
    static void TearDownTestSuite() { web_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(web_) << suiteError_;
        OperationsInLab::SetUp();
    }

    static std::unique_ptr<lab::HttpDeviceSimulator> web_;
    static std::string suiteError_;
};

std::unique_ptr<lab::HttpDeviceSimulator> WizardFirstPage::web_;
std::string WizardFirstPage::suiteError_;

TEST_F(WizardFirstPage, ManualSetupOnTheDemoCameraOpensOnTheSystemPage) {
    ListAndSelect(kDemoCameraMac, kDemoCameraIp);
    bool shown = false;
    WindowWatch watch(kSetupWizardTitle, [&](wxWindow& wizard) {
        shown = true;
        EXPECT_EQ(ShownPanel(wizard), "pnlSystem");
        SaveScreenshot(wizard, "wizard-first-page.png");
        ClickButton(wizard, "m_btnSystem_Cancel");
    });
    Click("m_btnSetup"); // returns when the wizard has ended
    EXPECT_TRUE(shown) << "the wizard was not shown";
    for (const lab::HttpDeviceSimulator::Request& request : web_->Requests())
        EXPECT_EQ(request.path.find("setparam"), std::string::npos) << request.path << "?" << request.data;

    // The main dialog searches again once the wizard has closed; the test ends after that search.
    EXPECT_TRUE(SearchAfterTheOperationEnded());
}

} // namespace
