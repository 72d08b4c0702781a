// The access information from the main dialog against a simulated device and the lab's check-IP services
// (the lab PC is behind a router, so its public address is asked): the links as the device and the PC's
// network make them, a warning button only where a link warns, the advanced panel's status lines (asked again
// at each opening), and the
// export to the desktop replacing the file of an earlier export. With SETROVA_SCREENSHOT_DIR set the dialog
// with its advanced panel is saved there as access_info.png.
#include <sys/stat.h>

#include <wx/dialog.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "keeper/network_decision.h"
#include "lab/labkit/ddns_lab.h"
#include "lab/labkit/device_lab.h"
#include "tests/gui/operations/operations_in_lab.h"
#include "tests/gui/support/gui_driver.h"
#include "tests/gui/support/gui_pump.h"
#include "tests/gui/support/window_picture.h"
#include "tests/gui/support/window_watch.h"
#include "tests/support/lab_current.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

const char* const kCameraMac = "025E7A611621";
const char* const kCameraIp = "10.61.16.21";
constexpr char kCheckIpPage[] = "Current Address: IPAddress: Current IP Address: 203.0.113.9</body>";
constexpr int kPaintedAfterMs = 500;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string LinkLabel(wxWindow& dialog, const char* name) {
    auto* link = wxDynamicCast(dialog.FindWindow(name), wxHyperlinkCtrl);
    return link ? link->GetLabel().utf8_string() : "(missing)";
}

bool Shown(wxWindow& dialog, const char* name) {
    wxWindow* window = dialog.FindWindow(name);
    return window != nullptr && window->IsShown();
}

std::string LabelOf(wxWindow& dialog, const char* name) {
    auto* label = wxDynamicCast(dialog.FindWindow(name), wxStaticText);
    return label ? label->GetLabel().utf8_string() : "(missing)";
}

class AccessInfoInTheLab : public OperationsInLab {
  protected:
    static void SetUpTestSuite() {
        const lab::LabEnvironment& lab = lab::Current();
        const std::string line = std::string("mac=") + kCameraMac + " address=" + kCameraIp +
                                 " name=PN2100-SETR-611621 model=PN2100 params=" +
                                 lab::FixturePath("gen2-general.params");
        devices_ = lab::DeviceSimulator::Start(lab, lab.nsDev1, {{line}, {}}, &suiteError_);
        for (size_t i = 0; devices_ && i < 4; ++i) {
            lab::CheckIpService::Options options = lab::CheckIpService::Options::ForService(lab, i);
            options.body = kCheckIpPage;
            services_.push_back(lab::CheckIpService::Start(lab, lab.nsRouter, options, &suiteError_));
            if (!services_.back())
                devices_.reset();
        }
    }
    static void TearDownTestSuite() {
        services_.clear();
        devices_.reset();
    }
    void SetUp() override {
        ASSERT_TRUE(devices_) << suiteError_;
        OperationsInLab::SetUp();
        // The case the network type choice would give: private addresses, no DHCP, the Internet reached.
        analysedNetworkCase_ = App().NetworkType();
        App().SetNetworkType(kNetworkPrivateFixed);
    }
    void TearDown() override {
        App().SetNetworkType(analysedNetworkCase_);
        OperationsInLab::TearDown();
    }

    uint32_t analysedNetworkCase_ = 0;

    static size_t PppoeStatusRequests() {
        size_t count = 0;
        for (const auto& request : devices_->Requests(kCameraMac))
            count += request.path == "/cgi-bin/admin/pppoe_stat.cgi";
        return count;
    }

    static std::unique_ptr<lab::DeviceSimulator> devices_;
    static std::vector<std::unique_ptr<lab::CheckIpService>> services_;
    static std::string suiteError_;
};

std::unique_ptr<lab::DeviceSimulator> AccessInfoInTheLab::devices_;
std::vector<std::unique_ptr<lab::CheckIpService>> AccessInfoInTheLab::services_;
std::string AccessInfoInTheLab::suiteError_;

TEST_F(AccessInfoInTheLab, TheLinksWarningsStatusAndExportOfADevice) {
    ScopedTempDir home("access-info-home");
    const std::string desktop = home.path() + "/Desktop";
    ASSERT_EQ(mkdir(desktop.c_str(), 0700), 0);
    ScopedEnv homeVariable("HOME", home.path());
    ScopedEnv noXdgConfig("XDG_CONFIG_HOME", home.path() + "/config");
    const std::string exported = desktop + "/NorvaleDevice_" + MacText(kCameraMac) + ".html";
    {
        std::ofstream older(exported);
        older << "an older and much longer page that must not survive the export";
    }
    const char* pictureDirectory = std::getenv("SETROVA_SCREENSHOT_DIR");

    ListAndSelect(kCameraMac, kCameraIp);
    bool shown = false;
    WindowWatch watch(kAccessInfoTitle, [&](wxWindow& dialog) {
        shown = true;
        // The device is private and the router forwards no ports; its DDNS name stands for it on the Internet
        // even though the check-IP services named the PC's public address; its HTTP port is 80 at home and
        // its alternate port outside.
        EXPECT_EQ(LinkLabel(dialog, "m_wxlinkHome"), "http://10.61.16.21");
        EXPECT_EQ(LinkLabel(dialog, "m_wxlinkInternet"), "http://gate2:8080");
        EXPECT_EQ(LinkLabel(dialog, "m_wxlinkMobile"), "rtsp://gate2:554/live0.sdp");
        EXPECT_FALSE(Shown(dialog, "m_bbtnWarnHome"));
        EXPECT_TRUE(Shown(dialog, "m_bbtnWarnInternet"));
        EXPECT_TRUE(Shown(dialog, "m_bbtnWarnMobile"));

        // Each opening of the advanced panel asks the device its PPPoE state again.
        const size_t pppoeAsked = PppoeStatusRequests();
        ClickButton(dialog, "m_btnAdvInfo");
        EXPECT_TRUE(Shown(dialog, "m_pnlAccessInfoAdv"));
        ClickButton(dialog, "m_btnAdvInfo");
        EXPECT_FALSE(Shown(dialog, "m_pnlAccessInfoAdv"));
        ClickButton(dialog, "m_btnAdvInfo");
        EXPECT_TRUE(Shown(dialog, "m_pnlAccessInfoAdv"));
        EXPECT_EQ(PppoeStatusRequests(), pppoeAsked + 2);
        EXPECT_EQ(LabelOf(dialog, "m_staticTextStatus_UPnPPort"), "8080, 554, 5556, 5557, 5558, 5559");
        EXPECT_EQ(LabelOf(dialog, "m_staticTextStatus_Wireless"), "Your device does not support wireless.");

        ClickButton(dialog, "m_bbtnWarnInternet");
        ClickButton(dialog, "m_btnExportDesktop");
        PumpEventsFor(kPaintedAfterMs);
        if (pictureDirectory)
            EXPECT_TRUE(SaveWindowPicture(dialog, std::string(pictureDirectory) + "/access_info.png"));
        ClickButton(dialog, "m_btnAccessInfoExit");
    });
    Click("m_btnAccessInfo");
    ASSERT_TRUE(shown) << "the access information was not shown";

    const std::vector<std::string> lines = TakeMessages();
    ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0].rfind("Access warning|Your router does not support UPnP port forwarding.\n", 0), 0u)
        << lines[0];
    EXPECT_EQ(lines[1], "Export to desktop|HTML access files had been created on your desktop.");
    const std::string page = ReadFile(exported);
    EXPECT_EQ(page.find("older"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"http://gate2:8080\">http://gate2:8080</a>"), std::string::npos) << page;
}

} // namespace
