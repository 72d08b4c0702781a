// setrova-cli access-info against a simulated device behind the lab's router (the PC's network is private, so
// the check-IP services are asked for its public address): the links with the DDNS name even though the public
// address is known, the links page written twice to one file with the device's hostile access name escaped,
// and the favourites as link entries under XDG_DATA_HOME; the site report with its QR codes, each decoding
// (zbarimg) back to its link, and JSON that parses.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "lab/labkit/ddns_lab.h"
#include "tests/keeper/sim_device_cli_lab.h"
#include "tests/support/lab_current.h"
#include "tests/support/raw_http.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/text_parts.h"

namespace {

using namespace std::chrono_literals;

// The simulated camera: its MAC without separators, shown by the CLI as 00-AA-55-00-16-01, and its
// address on the lab network.
constexpr SimDevice kCamera = {"00AA55001601", "10.61.16.1", ""};
// The same hostile name the unit tests use; the device must report it back byte for byte after it
// has been set.
constexpr char kHostileAccessName[] = "live\"><script>alert('x')</script>";
// Every service's marker stands before the address, so each of the four finds it.
constexpr char kCheckIpPage[] = "Current Address: IPAddress: Current IP Address: 203.0.113.7</body>";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class AccessInfoCli : public SimDeviceCliLab {
  protected:
    // Sets the access name through the device's setparam CGI with the name percent-encoded in the
    // query, then reads it back. ASSERT failures in a static helper end only the helper, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    static void GiveTheCameraAHostileAccessName() {
        const rawhttp::Exchange change = rawhttp::Send(
            kCamera.address, 80,
            rawhttp::Get("/cgi-bin/admin/setparam.cgi?network_rtsp_s0_accessname=live%22%3E%3Cscript%3Ealert(%27x%27)"
                         "%3C/script%3E"));
        ASSERT_EQ(rawhttp::Status(change.reply), 200);
        ASSERT_EQ(Param(kCamera, "network_rtsp_s0_accessname"), kHostileAccessName);
    }

    // Starts the camera, then four check-IP services in the router's namespace, all serving
    // kCheckIpPage. Whichever service the CLI asks, it finds 203.0.113.7.
    static void SetUpTestSuite() {
        StartDevices({kCamera});
        const lab::LabEnvironment& lab = lab::Current();
        for (size_t i = 0; i < 4; ++i) {
            lab::CheckIpService::Options options = lab::CheckIpService::Options::ForService(lab, i);
            options.body = kCheckIpPage;
            std::string error;
            services_.push_back(lab::CheckIpService::Start(lab, lab.nsRouter, options, &error));
            ASSERT_NE(services_.back(), nullptr) << error;
        }
    }
    // Drops the services first, then lets the base class stop the devices.
    static void TearDownTestSuite() {
        services_.clear();
        SimDeviceCliLab::TearDownTestSuite();
    }

    // Members are initialised in declaration order, so home_ exists before the two variables take
    // its path. Each test gets a fresh HOME and data folder.
    ScopedTempDir home_{"access-info-cli"};
    ScopedEnv homeVariable_{"HOME", home_.path()};
    ScopedEnv dataVariable_{"XDG_DATA_HOME", home_.path() + "/data"};

    static std::vector<std::unique_ptr<lab::CheckIpService>> services_;
};

std::vector<std::unique_ptr<lab::CheckIpService>> AccessInfoCli::services_;

TEST_F(AccessInfoCli, LinksUseTheDdnsNameAndThePublicAddressIsAsked) {
    // Even with the public address known and reported, the Internet and mobile links use the DDNS
    // name gate2, with outside port 8080 for HTTP. exportedHtml is null because no --export-html
    // was given.
    const ProgramRun run = RunCli({"access-info", "--mac", kCamera.mac, "--json"}, 120s, std::nullopt);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ExpectContainsAll(run.out, {"\"mac\": \"00-AA-55-00-16-01\"", "\"publicAddress\": \"203.0.113.7\"",
                                "\"home\": {\"address\": \"http://10.61.16.1\"",
                                "\"internet\": {\"address\": \"http://gate2:8080\"",
                                "\"mobile\": {\"address\": \"rtsp://gate2:554/live0.sdp\"",
                                "\"rtspLinkAvailable\": true", "\"exportedHtml\": null"});
}

TEST_F(AccessInfoCli, ExportReplacesThePageAndEscapesTheDeviceTexts) {
    ASSERT_NO_FATAL_FAILURE(GiveTheCameraAHostileAccessName());

    const std::string page = home_.path() + "/links.html";
    {
        // A longer file is already at the path. If the export overwrote it without truncating, the
        // tail containing "older" would remain and the check below would fail.
        std::ofstream old(page);
        old << "an older and much longer page that must not survive the export";
    }
    const ProgramRun run =
        RunCli({"access-info", "--mac", kCamera.mac, "--export-html", page, "--favourites"}, 120s, std::nullopt);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string html = ReadFile(page);
    EXPECT_EQ(html.find("older"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos) << html;
    ExpectContainsAll(html, {"<meta charset=\"utf-8\">", "<a href=\"http://10.61.16.1\">",
                             "live%22%3E%3Cscript%3Ealert%28%27x%27%29%3C/script%3E", "</html>"});

    // The favourites go under XDG_DATA_HOME, in a folder named with the dashed MAC.
    const std::string folder = home_.path() + "/data/setrova/favourites/Norvale Device 00-AA-55-00-16-01";
    EXPECT_EQ(ReadFile(folder + "/Access Device From Home.desktop"),
              "[Desktop Entry]\nVersion=1.0\nType=Link\nName=Access Device From Home\nURL=http://10.61.16.1\n");
    // Only the start of the URL line is checked, enough to show that the access name stays
    // percent-encoded there.
    EXPECT_NE(ReadFile(folder + "/Access Device From Mobile.desktop").find("URL=rtsp://gate2:554/live%22"), std::string::npos);
}

// Each <svg>...</svg> of `page`.
std::vector<std::string> SvgImages(const std::string& page) {
    std::vector<std::string> images;
    // Cuts from each "<svg" through the following "</svg>", which is 6 bytes long. An image with
    // no closing tag ends the scan.
    for (size_t at = page.find("<svg"); at != std::string::npos; at = page.find("<svg", at + 1)) {
        const size_t end = page.find("</svg>", at);
        if (end == std::string::npos)
            break;
        images.push_back(page.substr(at, end + 6 - at));
    }
    return images;
}

TEST_F(AccessInfoCli, TheSiteReportHoldsEscapedTextsAndQrCodesThatDecodeToTheLinks) {
    ASSERT_NO_FATAL_FAILURE(GiveTheCameraAHostileAccessName());
    const std::string folder = home_.path() + "/report";
    const ProgramRun run = RunCli({"report", "--mac", kCamera.mac, "--out", folder}, 120s, std::nullopt);
    ASSERT_EQ(run.status, 0) << run.out << run.err;

    const std::string html = ReadFile(folder + "/report.html");
    EXPECT_EQ(html.find("<script"), std::string::npos) << html;
    ExpectContainsAll(html, {"<meta charset=\"utf-8\"/>", "PN2100-SETR 00-AA-55-00-16-01", "10.61.16.1",
                             "HTTP 80, outside 8080, RTSP 554", "http://gate2:8080", "</html>"});
    const std::vector<std::string> images = SvgImages(html);
    // Only the mobile link gets a QR code, so exactly one image is expected.
    ASSERT_EQ(images.size(), 1u) << "one QR code, beside the phone link";
    const std::string svg = home_.path() + "/qr.svg";
    {
        std::ofstream out(svg);
        out << images[0];
    }
    // The image is saved to a file and decoded quietly in raw mode. The output is the encoded link
    // plus a newline, matched below exactly.
    const ProgramRun decoded = RunProgram({"zbarimg", "-q", "--raw", svg}, 30s);
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_EQ(decoded.out, "rtsp://gate2:554/live%22%3E%3Cscript%3Ealert%28%27x%27%29%3C/script%3E\n");

    // The script parses the page as XML, which fails unless the page is well-formed, then prints
    // the mobile address from the JSON. argv[1] is the JSON file and argv[2] the page.
    const ProgramRun parsed = RunProgram(
        {"python3", "-c",
         "import json, sys, xml.etree.ElementTree as xml\n"
         "xml.parse(sys.argv[2])\n" // the page is well-formed
         "print(json.load(open(sys.argv[1]))['devices'][0]['links']['mobile']['address'])",
         folder + "/report.json", folder + "/report.html"},
        30s);
    ASSERT_EQ(parsed.status, 0) << parsed.err;
    EXPECT_EQ(parsed.out, "rtsp://gate2:554/live%22%3E%3Cscript%3Ealert%28%27x%27%29%3C/script%3E\n");
}

} // namespace
