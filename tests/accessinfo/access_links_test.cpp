// The links and warnings of the access information, one row per situation.
#include <gtest/gtest.h>

#include "accessinfo/access_links.h"
#include "accessinfo/access_status.h"
#include "keeper/network_decision.h"
#include "keeper/server_keeper.h"
#include "keeper/server_keeper_result.h"

namespace {

// The warning texts must match byte for byte. Several cases below expect two of them joined with
// nothing in between.
const char* const kDhcpFailed = "Get IP by DHCP failed.";
const char* const kNoInternet = "The device cannot be accessed on the Internet due to no Internet connection.";
const char* const kIpMayChange = "IP may be changed after reboot. You can set up DDNS on DDNS page to solve this problem.";
const char* const kDdnsUpdateFailed =
    "The device may not be accessed by domain name on the Internet now due to DDNS update failed.";
const char* const kDdnsAdvice =
    "Because of DDNS updating failed, you can use IP address xxx.xxx.xxx.xxx instead of domain name to access "
    "device on the Internet for the time being. The device will keep updating DDNS periodically to make the "
    "device accessible on Internet by its domain name later.";
const char* const kNoUpnpRouter = "Your router does not support UPnP port forwarding.\nThe device cannot be "
                                  "accessed on the Internet until you have done port mapping in the router manually.";
const char* const kUpnpDisabled =
    "The device may not be accessed on the Internet now due to UPnP port forwarding is disabled."
    "You can enable port mapping or set up port mapping in the router manually.";
const char* const kNoRtsp = "The device does not support RTSP protocol.";

// A device on a private LAN behind a router that forwards ports, with RTSP and no DDNS.
AccessFacts PrivateDevice() {
    AccessFacts facts;
    facts.deviceIp = "192.168.1.20";
    facts.httpPort = 80;
    facts.externalHttpPort = 80;
    facts.rtsp = true;
    facts.rtspPort = 554;
    facts.accessName = "live.sdp";
    facts.networkCase = kNetworkPrivateDhcp;
    facts.internetReachable = true;
    facts.routerForwardsPorts = true;
    return facts;
}

// One situation: a change applied to PrivateDevice's facts and the results expected. An empty text
// means no warning, or no mobile link. internetWarning is a std::string so that rows can join two
// texts.
struct LinkCase {
    const char* name;
    void (*change)(AccessFacts* facts);
    const char* home;
    const char* homeWarning;
    const char* internet;
    std::string internetWarning;
    const char* mobile;
    const char* mobileTip;
};

// Each row starts from PrivateDevice and changes only what its name says. The first row shows that
// port 80 is left out of the links.
const LinkCase kCases[] = {
    {"port80_NoPortInLinks", [](AccessFacts*) {}, "http://192.168.1.20", "", "http://192.168.1.20", "",
     "rtsp://192.168.1.20:554/live.sdp", "Click here to link to your device from QuickTime."},
    {"port8080_AppendedToHomeAndExternalToInternet",
     [](AccessFacts* f) {
         // The device's own port goes into the home link and the outside port into the Internet
         // link, giving :8080 and :8081.
         f->httpPort = 8080;
         f->externalHttpPort = 8081;
     },
     "http://192.168.1.20:8080", "", "http://192.168.1.20:8081", "", "rtsp://192.168.1.20:554/live.sdp",
     "Click here to link to your device from QuickTime."},
    {"linkLocalInCase4_WarnsDhcp", [](AccessFacts* f) { f->deviceIp = "169.254.7.9"; }, "http://169.254.7.9",
     kDhcpFailed, "http://169.254.7.9", "", "rtsp://169.254.7.9:554/live.sdp",
     "Click here to link to your device from QuickTime."},
    {"linkLocalInCase5_NoWarning",
     [](AccessFacts* f) {
         // With the network case changed from kNetworkPrivateDhcp, the link-local address no
         // longer brings the DHCP warning that the row before expects.
         f->deviceIp = "169.254.7.9";
         f->networkCase = kNetworkPrivateFixed;
     },
     "http://169.254.7.9", "", "http://169.254.7.9", "", "rtsp://169.254.7.9:554/live.sdp",
     "Click here to link to your device from QuickTime."},
    {"publicAddressKnown_UsedForPrivateDevice", [](AccessFacts* f) { f->publicIp = "203.0.113.7"; },
     "http://192.168.1.20", "", "http://203.0.113.7", "", "rtsp://203.0.113.7:554/live.sdp",
     "Click here to link to your device from QuickTime."},
    {"ddnsName_UsedEvenWithPublicAddress",
     [](AccessFacts* f) {
         // When DDNS is supported and enabled, its name is preferred over the known public
         // address.
         f->publicIp = "203.0.113.7";
         f->ddnsSupported = f->ddnsEnabled = true;
         f->ddnsHostName = "cam1.kavo300.example";
     },
     "http://192.168.1.20", "", "http://cam1.kavo300.example", "", "rtsp://cam1.kavo300.example:554/live.sdp",
     "Click here to link to your device from QuickTime."},
    {"hostileDdnsName_NotALink",
     [](AccessFacts* f) {
         f->ddnsSupported = f->ddnsEnabled = true;
         // A host name with markup fails the host check, so the links fall back to the device
         // address rather than carrying it.
         f->ddnsHostName = "x\"><script>alert(1)</script>";
     },
     "http://192.168.1.20", "", "http://192.168.1.20", "", "rtsp://192.168.1.20:554/live.sdp",
     "Click here to link to your device from QuickTime."},
    {"noRtsp_MobileWarns", [](AccessFacts* f) { f->rtsp = false; }, "http://192.168.1.20", "",
     "http://192.168.1.20", "", "", ""},
    {"mobileMode_PhoneTipAndEscapedAccessName",
     [](AccessFacts* f) {
         // Mobile mode changes the tip, and the access name is percent-encoded: a space becomes
         // %20, a quote %22 and "<" %3C.
         f->mobileMode = true;
         f->accessName = "a b\"<";
     },
     "http://192.168.1.20", "", "http://192.168.1.20", "", "rtsp://192.168.1.20:554/a%20b%22%3C",
     "Click here to link to your device from your mobile."},
    {"noInternet_Warns", [](AccessFacts* f) { f->internetReachable = false; }, "http://192.168.1.20", "",
     "http://192.168.1.20", kNoInternet, "rtsp://192.168.1.20:554/live.sdp",
     "Click here to link to your device from QuickTime."},
    {"directPublicDhcpDdnsUnused_IpMayChange",
     [](AccessFacts* f) {
         // A public DHCP address with DDNS supported but not enabled warns that the address may
         // change.
         f->deviceIp = "198.51.100.4";
         f->networkCase = kNetworkPublicDhcp;
         f->ddnsSupported = true;
     },
     "http://198.51.100.4", "", "http://198.51.100.4", kIpMayChange, "rtsp://198.51.100.4:554/live.sdp",
     "Click here to link to your device from QuickTime."},
    {"directDdnsFailing_FailureAndAdvice",
     [](AccessFacts* f) {
         f->networkCase = kNetworkPublicFixed;
         f->ddnsSupported = f->ddnsEnabled = true;
         f->ddnsHostName = "cam1.kavo300.example";
         // A failing DDNS status appends the advice to the failure text. The home link keeps the
         // device address, which the row leaves unchanged.
         f->ddnsStatus = SERVER_KEEPER_E_DDNS_STATUS_01;
     },
     "http://192.168.1.20", "", "http://cam1.kavo300.example", std::string(kDdnsUpdateFailed) + kDdnsAdvice,
     "rtsp://cam1.kavo300.example:554/live.sdp", "Click here to link to your device from QuickTime."},
    {"routerWithoutUpnp_DdnsUnused",
     [](AccessFacts* f) {
         // A router that does not forward ports gives the no-UPnP text, followed by the
         // address-may-change text because DDNS is not enabled.
         f->routerForwardsPorts = false;
         f->ddnsSupported = true;
     },
     "http://192.168.1.20", "", "http://192.168.1.20", std::string(kNoUpnpRouter) + kIpMayChange,
     "rtsp://192.168.1.20:554/live.sdp", "Click here to link to your device from QuickTime."},
    {"upnpDisabledDdnsUnused",
     [](AccessFacts* f) {
         f->ddnsSupported = true;
         f->upnpStatus = SERVER_KEEPER_E_UPNP_STATUS_02;
     },
     "http://192.168.1.20", "", "http://192.168.1.20", std::string(kUpnpDisabled) + kIpMayChange,
     "rtsp://192.168.1.20:554/live.sdp", "Click here to link to your device from QuickTime."},
};

class AccessLinksTest : public testing::TestWithParam<LinkCase> {};

// Whatever the row, the home tip is fixed and the shown text equals the address. rtspLinkAvailable
// follows facts.rtsp, and the mobile warning repeats the Internet warning unless RTSP is off, in
// which case it is the no-RTSP text.
TEST_P(AccessLinksTest, LinksAndWarnings) {
    const LinkCase& c = GetParam();
    AccessFacts facts = PrivateDevice();
    c.change(&facts);
    const AccessLinks links = AccessInfo_ComposeLinks(facts);
    EXPECT_EQ(links.home.address, c.home);
    EXPECT_EQ(links.home.shownText, c.home);
    EXPECT_EQ(links.home.toolTip, "Click here to link to your device from your home.");
    EXPECT_EQ(links.home.warning, c.homeWarning);
    EXPECT_EQ(links.internet.address, c.internet);
    EXPECT_EQ(links.internet.warning, c.internetWarning);
    EXPECT_EQ(links.mobile.address, c.mobile);
    EXPECT_EQ(links.mobile.toolTip, c.mobileTip);
    EXPECT_EQ(links.rtspLinkAvailable, facts.rtsp);
    EXPECT_EQ(links.mobile.warning, facts.rtsp ? c.internetWarning : std::string(kNoRtsp));
}

// Each row's name becomes its test name, so names stay letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AccessLinksTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

// A host is a dotted address or dot-separated labels. Empty labels, spaces, line breaks, "/",
// markup, "@" and a port are refused, and so is a 64-character label, while the single label "a"
// passes.
TEST(AccessLinks, HostPartAcceptsOnlyAddressesAndPlainNames) {
    for (const char* good : {"10.61.16.20", "cam-1.kavo300.example", "a"})
        EXPECT_TRUE(AccessInfo_IsLinkHost(good)) << good;
    for (const char* bad : {"", "a..b", ".a", "a.", "cam 1", "cam\r\n1", "cam/1", "<b>", "a@b", "a:80"})
        EXPECT_FALSE(AccessInfo_IsLinkHost(bad)) << bad;
    EXPECT_FALSE(AccessInfo_IsLinkHost(std::string(64, 'a') + ".example"));
}

TEST(AccessStatus, LinesFromTheKeepersAnswers) {
    AccessStatusFacts facts;
    // The OTHER UPnP status reads as a device without UPnP support, and the "no status" values
    // read as "Unknown".
    facts.upnpStatus = SERVER_KEEPER_E_UPNP_STATUS_OTHER;
    facts.ddnsStatus = SERVER_KEEPER_E_DDNS_NO_STATUS;
    facts.pppoeState = kPppoeNoStatus;
    facts.dhcp = true;
    facts.rtsp = true;
    facts.externalHttpPort = 8080;
    facts.rtspPort = 554;
    facts.rtpVideoPort = 5556;
    facts.rtpAudioPort = 5558;
    AccessStatusLines lines = AccessInfo_StatusLines(facts);
    EXPECT_EQ(lines.networkType, "DHCP");
    EXPECT_EQ(lines.upnp, "Your device does not support UPnP port forwarding.");
    // The ports listed are the outside HTTP port, the RTSP port, and each RTP port followed by the
    // next one: 5556 gives 5556, 5557, and 5558 gives 5558, 5559.
    EXPECT_EQ(lines.upnpPorts, "8080, 554, 5556, 5557, 5558, 5559");
    EXPECT_EQ(lines.ddns, "Unknown");
    EXPECT_EQ(lines.pppoe, "Unknown");
    EXPECT_EQ(lines.wireless, "Your device does not support wireless.");

    // With RTSP off only the HTTP port is listed. UPnP status 0 reads "Normal", DDNS status -1
    // "Error", and a wireless connection result of -1 "Unknown".
    facts.pppoeNetworkType = true;
    facts.rtsp = false;
    facts.upnpStatus = 0;
    facts.ddnsStatus = -1;
    facts.wireless = true;
    facts.connectionResult = -1;
    lines = AccessInfo_StatusLines(facts);
    EXPECT_EQ(lines.networkType, "PPPoE");
    EXPECT_EQ(lines.upnp, "Normal");
    EXPECT_EQ(lines.upnpPorts, "8080");
    EXPECT_EQ(lines.ddns, "Error");
    EXPECT_EQ(lines.wireless, "Unknown");

    // A PPPoE result of -1 reads "Error". A connection result of 0 while on the wireless link
    // reads "Connected".
    facts.pppoeResult = -1;
    facts.connectionResult = 0;
    facts.onWirelessLink = 1;
    lines = AccessInfo_StatusLines(facts);
    EXPECT_EQ(lines.pppoe, "Error");
    EXPECT_EQ(lines.wireless, "Connected");
}

} // namespace
