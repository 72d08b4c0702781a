// The setup wizard in manual mode on simulated legacy devices, one of each family (config.ini as their
// settings, saved by FTP): the System page's host name and root password and the LAN page's fixed address
// are applied, and each device holds them after its reboot, at its new address. The pages passed with Next
// (ports, DDNS) and the questions answered No (mobile access, wireless) leave the device's wireless, DDNS,
// UPnP and video settings as they were, in the device's own spelling. With SETROVA_SCREENSHOT_DIR set the
// System page on the family-1 device is saved there as setup_system_legacy.png.
#include <gtest/gtest.h>

#include <wx/notebook.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lab/labkit/device_lab.h"
#include "tests/gui/operations/device_readback.h"
#include "tests/gui/operations/operations_in_lab.h"
#include "tests/gui/support/gui_driver.h"
#include "tests/gui/support/wizard_driver.h"
#include "tests/support/lab_current.h"
#include "tests/support/legacy_lab_device.h"
#include "tests/support/root_login.h"

namespace {

using Lines = std::vector<std::string>;

const char* const kFactoryPassword = "legacy-pw";
const char* const kNewPassword = "Legacy-root4";
const char* const kAppliedSuccess = "Apply Setting Status|Applying settings to the device succeeded!";

const char* const kMobileQuestion =
    "Mobile Access Setup|Do you want to access the device by mobile phone? If you "
    "click on the \"Yes\" button, the video resolution of the device will be set "
    "to 176x144.";
const char* const kWirelessQuestion =
    "Wireless Setup|Do you want to setup the wireless configuration for the device?";
// No PPPoE question (no parameter-model device, no smart-setup bit in the listing) leads to the LAN page;
// ports and DDNS are there on every family.
const Lines kPages = {"pnlSystem", "pnlNetwork_LAN", "pnlNetwork_UPnP", "pnlNetwork_DDNS", "pnlApply"};

// The lines of `config` from `header` up to the next section.
std::string Section(const std::string& config, const char* header) {
    const size_t start = config.find(std::string(header) + "\n");
    if (start == std::string::npos)
        return "";
    const size_t end = config.find("\n[", start);
    return config.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

struct LegacyCase : LegacyLabDevice {
    const char* movedTo;
    // The one question on the way, answered No: mobile access on a family-1 model, wireless where the
    // device has it (a family-3 model with an SSID).
    const char* question;
};

const LegacyCase kCases[] = {
    {{1, "QN7120", "legacy-family1.params", "00AA21002301", "10.61.23.1", "basic"},
     "10.61.23.11",
     kMobileQuestion},
    {{2, "QN6130", "legacy-family2.params", "00AA21002302", "10.61.23.2", "basic"}, "10.61.23.12", nullptr},
    {{3, "QN3140", "legacy-family3.params", "00AA21002303", "10.61.23.3", "digest"},
     "10.61.23.13",
     kWirelessQuestion},
    {{4, "QN2150", "legacy-family4.params", "00AA21002304", "10.61.23.4", "basic"}, "10.61.23.14", nullptr},
};

class LegacyWizardInTheLab : public OperationsInLab {
  protected:
    static void SetUpTestSuite() {
        lab::DeviceSimulator::Options options;
        for (const LegacyCase& c : kCases)
            options.deviceLines.push_back(LegacyDeviceLine(c, kFactoryPassword));
        devices_ = lab::DeviceSimulator::Start(lab::Current(), lab::Current().nsDev1, options, &suiteError_);
    }
    static void TearDownTestSuite() { devices_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(devices_) << suiteError_;
        OperationsInLab::SetUp();
        ASSERT_TRUE(NoSearchWaitShown());
    }

    static std::string ConfigIni(const LegacyCase& c) {
        std::stringstream text;
        text << std::ifstream(devices_->FtpRoot(c.mac) + "/config.ini").rdbuf();
        return text.str();
    }

    static std::unique_ptr<lab::DeviceSimulator> devices_;
    static std::string suiteError_;
};

std::unique_ptr<lab::DeviceSimulator> LegacyWizardInTheLab::devices_;
std::string LegacyWizardInTheLab::suiteError_;

TEST_F(LegacyWizardInTheLab, AManualSetupLeavesHostNamePasswordAndFixedAddressOnEachFamily) {
    for (const LegacyCase& c : kCases) {
        SCOPED_TRACE(std::string("family ") + std::to_string(c.family));
        const std::string hostName = "Shed-" + std::to_string(c.family);
        ListAndSelect(c.mac, c.address);
        const std::string before = ConfigIni(c);
        Prompter().QueuePassword(std::string(kFactoryPassword));
        Lines pages;
        Lines questions;
        RunWizard("m_btnSetup", [&](wxWindow& wizard) {
            TakeMessages(); // the password prompt of the connection
            ASSERT_EQ(ShownPanel(wizard), "pnlSystem");
            if (c.family == 1)
                SaveScreenshot(wizard, "setup_system_legacy.png");
            EXPECT_TRUE(TypeIntoBox(wizard, "m_textSystem_Hostname", hostName));
            EXPECT_TRUE(TypeIntoBox(wizard, "m_textSystem_Password", kNewPassword));
            EXPECT_TRUE(TypeIntoBox(wizard, "m_textSystem_ConfirmPwd", kNewPassword));
            ASSERT_TRUE(WalkToPage(wizard, "pnlNetwork_LAN")) << ShownPanel(wizard);
            EXPECT_EQ(BoxText(wizard, "m_textCtrlIPAddr"), c.address);
            EXPECT_TRUE(TypeIntoBox(wizard, "m_textCtrlIPAddr", c.movedTo));
            ASSERT_TRUE(WalkToPage(wizard, "pnlApply")) << ShownPanel(wizard);
            wxNotebook& notebook = *dynamic_cast<wxNotebook*>(wizard.FindWindow("m_nbSetup"));
            for (size_t page = 0; page < notebook.GetPageCount(); ++page)
                pages.push_back(notebook.GetPage(page)->GetName().utf8_string());
            const Lines asked = TakeMessages();
            questions.insert(questions.end(), asked.begin(), asked.end());
            ASSERT_EQ(ShownPanel(wizard), "pnlApply");
            ClickButton(wizard, "m_btnNetwork_ApplyApply");
        });
        EXPECT_EQ(pages, kPages);
        EXPECT_EQ(questions, c.question ? Lines{c.question} : Lines{});
        const Lines lines = TakeMessages();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), kAppliedSuccess) << testing::PrintToString(lines);
        EXPECT_TRUE(DeviceCameUpAt(*devices_, c.mac, c.movedTo));
        EXPECT_EQ(DeviceParam(*devices_, c.mac, "system_hostname"), hostName);
        EXPECT_EQ(DeviceParam(*devices_, c.mac, "network_ipaddress"), c.movedTo);
        const std::string config = ConfigIni(c);
        for (const char* section : {"[WIRELESS]", "[DDNS]", "[UPNP]", "[VIDEO]"})
            EXPECT_EQ(Section(config, section), Section(before, section));
        for (const std::string& part :
             {"<host name>\n" + hostName + "\n", std::string("<ip address>\n") + c.movedTo + "\n",
              std::string("<user password>\n(0)") + kNewPassword + "\n"})
            EXPECT_NE(config.find(part), std::string::npos) << part << "\n" << config;
        EXPECT_EQ(RootLogin(App().Controller(), c.movedTo, kNewPassword), 0);
        ASSERT_TRUE(SearchAfterTheOperationEnded());
    }
}

} // namespace
