// Setup through the server keeper against a simulated device that wants a password: the keeper asks for it
// through the prompter; once the device is loaded the wizard is built under the loading notice and shown
// without it, and when the wizard ends the list is refreshed. Cancelling the prompt ends the setup silently.
#include <optional>

#include "lab/labkit/lab_env.h"
#include "tests/gui/operations/operations_in_lab.h"
#include "tests/gui/startup/device_rows.h"
#include "tests/gui/support/gui_driver.h"
#include "tests/gui/support/window_watch.h"
#include "tests/support/lab_current.h"

namespace {

const char* const kDeviceMac = "025E7A610101";
const char* const kDeviceIp = "10.61.1.1";
const char* const kPassword = "lab-secret";
const char* const kLoadingText = "Loading information from the device, please wait for a few seconds";

class SetupInTheLab : public OperationsInLab {
  protected:
    static void SetUpTestSuite() {
        device_ = lab::HttpDeviceSimulator::Start(
            lab::Current(), lab::Current().nsDev1,
            {{std::string("address=") + kDeviceIp + " auth=digest realm=lab user=root password=" + kPassword +
              " params=" + lab::FixturePath("gen2-general.params")},
             {}},
            &suiteError_);
    }
    static void TearDownTestSuite() { device_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(device_) << suiteError_;
        OperationsInLab::SetUp();
    }

    static std::unique_ptr<lab::HttpDeviceSimulator> device_;
    static std::string suiteError_;
};

std::unique_ptr<lab::HttpDeviceSimulator> SetupInTheLab::device_;
std::string SetupInTheLab::suiteError_;

struct PasswordCase {
    const char* name;
    std::optional<std::string> entered; // nullopt: the prompt is cancelled
    bool connected;
};

TEST_F(SetupInTheLab, TheKeeperAsksForThePasswordAndASetupOnlyGoesOnOnceConnected) {
    const PasswordCase cases[] = {
        {"the prompt cancelled", std::nullopt, false},
        {"the right password", std::string(kPassword), true},
    };
    const std::string passwordPrompt =
        "Connecting to the device " + MacText(kDeviceMac) + "|Please enter the administrator password:";
    for (const PasswordCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        ListAndSelect(kDeviceMac, kDeviceIp);
        Prompter().QueuePassword(testCase.entered);
        const size_t busyBefore = Prompter().BusyTexts().size();
        int busyWhileWizardShown = -1;
        WindowWatch wizardShown("Setrova - Setup Your Device", [&](wxWindow& wizard) {
            busyWhileWizardShown = Prompter().BusyShown();
            ClickButton(wizard, "m_btnSystem_Cancel");
        });

        Click("m_btnSetup"); // returns once the setup is over

        EXPECT_EQ(TakeMessages(), std::vector<std::string>{passwordPrompt});
        EXPECT_EQ(wizardShown.Acted(), testCase.connected);
        if (testCase.connected) {
            EXPECT_EQ(busyWhileWizardShown, 0) << "the loading notice sat over the wizard";
            ASSERT_GT(Prompter().BusyTexts().size(), busyBefore);
            EXPECT_EQ(Prompter().BusyTexts().back(), kLoadingText);
        }
        EXPECT_EQ(Prompter().BusyShown(), 0) << "a busy notice outlived the setup";
        // A finished setup refreshes the list, which clears the row this test put there; a cancelled one
        // leaves the list alone.
        EXPECT_EQ(RowsListMac(Rows(), MacText(kDeviceMac)), !testCase.connected);
    }
}

} // namespace
