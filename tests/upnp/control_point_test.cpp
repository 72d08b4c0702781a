// The control point without a network: its configuration checks, and the walk through device descriptions
// placed in its response buffer as if the router had sent them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/upnp/description_text.h"
#include "upnp/netenv_support_igd.h"
#include "upnp/upnp_control_point.h"
#include "upnp/upnp_xml_parser.h"

namespace {

using upnptest::Device;
using upnptest::IgdDescription;
using upnptest::Service;

constexpr uint32_t kRouter = 0x0101a8c0; // 192.168.1.1 in network byte order

// The configuration Initial accepts. Each ConfigCase spoils exactly one field of it, so each
// refusal points to that field. The mixed-case MAC is later read back unchanged.
UPnPControlPointConfig GoodConfig() {
    UPnPControlPointConfig config{};
    config.version = UPNP_CONTROL_POINT_VERSION;
    config.defaultRouter = kRouter;
    std::snprintf(config.localAddress, sizeof config.localAddress, "192.168.1.20");
    std::snprintf(config.mac, sizeof config.mac, "00A0b0C0d0E0");
    return config;
}

// The name becomes the test's suffix through the generator below. The trace is the exact stdout
// that Initial must print for the case.
struct ConfigCase {
    const char* name;
    void (*spoil)(UPnPControlPointConfig*);
    int32_t result;
    const char* trace;
};

class InitialTest : public testing::TestWithParam<ConfigCase> {};

TEST_P(InitialTest, RefusesABadConfigurationAndLeavesNoControlPoint) {
    UPnPControlPointConfig config = GoodConfig();
    GetParam().spoil(&config);
    // Setting a non-null value first means the final check proves that a refused Initial writes
    // null, not that the pointer was simply left alone.
    UPnPControlPoint* controlPoint = reinterpret_cast<UPnPControlPoint*>(&config); // must be cleared
    // Refusal messages go to stdout and are compared whole, so any extra or missing trace line
    // fails the case.
    testing::internal::CaptureStdout();
    EXPECT_EQ(UPNPControlPoint_Initial(&controlPoint, &config), GetParam().result);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), GetParam().trace);
    EXPECT_EQ(controlPoint, nullptr);
}

// local_unterminated fills the first 16 bytes with '1', so no terminator falls inside them.
// mac_short ends the MAC after 11 digits, and there a validator's length message comes before
// Initial's own line. mac_not_hex puts 'g' at index 3 and prints only Initial's line.
INSTANTIATE_TEST_SUITE_P(
    Configs, InitialTest,
    testing::Values(
        ConfigCase{"version", [](UPnPControlPointConfig* c) { c->version = 0x03000101; }, UPNP_E_VERSION,
                   "[UPNPControlPoint_Initial] Invalid Version\r\n"},
        ConfigCase{"router", [](UPnPControlPointConfig* c) { c->defaultRouter = 0; }, UPNP_E_ARGUMENT,
                   "[UPNPControlPoint_Initial] Invalid ulDefaultRouterIPAddress\r\n"},
        ConfigCase{"local", [](UPnPControlPointConfig* c) { std::strcpy(c->localAddress, "192.168.1.300"); },
                   UPNP_E_ARGUMENT, "[UPNPControlPoint_Initial] Invalid acLocalIPAddress\r\n"},
        ConfigCase{"local_unterminated",
                   [](UPnPControlPointConfig* c) { std::memset(c->localAddress, '1', 16); }, UPNP_E_ARGUMENT,
                   "[UPNPControlPoint_Initial] Invalid acLocalIPAddress\r\n"},
        ConfigCase{"mac_short", [](UPnPControlPointConfig* c) { c->mac[11] = '\0'; }, UPNP_E_ARGUMENT,
                   "[NetUtility_IsValidMACAddr] Invalid MAC address length\r\n"
                   "[UPNPControlPoint_Initial] Invalid MAC Address\r\n"},
        ConfigCase{"mac_not_hex", [](UPnPControlPointConfig* c) { c->mac[3] = 'g'; }, UPNP_E_ARGUMENT,
                   "[UPNPControlPoint_Initial] Invalid MAC Address\r\n"}),
    [](const testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });

// Each missing pointer is refused with UPNP_E_ARGUMENT, as are Release on a handle that is already
// null and SearchIGD with 0. After that refused search, mx still reads 3. A successful Release
// sets the handle to null.
TEST(ControlPoint, MissingPointersAreRefused) {
    UPnPControlPointConfig config = GoodConfig();
    UPnPControlPoint* controlPoint = nullptr;
    EXPECT_EQ(UPNPControlPoint_Initial(nullptr, &config), UPNP_E_ARGUMENT);
    EXPECT_EQ(UPNPControlPoint_Initial(&controlPoint, nullptr), UPNP_E_ARGUMENT);
    EXPECT_EQ(UPNPControlPoint_Release(nullptr), UPNP_E_ARGUMENT);
    EXPECT_EQ(UPNPControlPoint_Release(&controlPoint), UPNP_E_ARGUMENT);
    EXPECT_EQ(UPNPControlPoint_SearchIGD(nullptr, 6), UPNP_E_ARGUMENT);
    ASSERT_EQ(UPNPControlPoint_Initial(&controlPoint, &config), UPNP_OK);
    EXPECT_EQ(UPNPControlPoint_SearchIGD(controlPoint, 0), UPNP_E_ARGUMENT);
    EXPECT_EQ(controlPoint->mx, 3u);
    EXPECT_STREQ(controlPoint->mac, "00A0b0C0d0E0");
    EXPECT_EQ(UPNPControlPoint_Release(&controlPoint), UPNP_OK);
    EXPECT_EQ(controlPoint, nullptr);
}

// For an empty or zero address on either side, or a null router, the detector itself returns
// NETENV_E_NO_ADDRESS. A router text that is not an address, or a four-digit MAC, gets through to
// the control point and comes back as UPNP_E_ARGUMENT. The code therefore shows which layer
// refused.
TEST(SupportIGD, EmptyOrZeroAddressesAreRefusedBeforeAnyPacket) {
    for (const char* missing : {"", "0.0.0.0"}) {
        EXPECT_EQ(NetenvDetector_SupportIGD(missing, "192.168.1.20", "00A0B0C0D0E0", 6), NETENV_E_NO_ADDRESS);
        EXPECT_EQ(NetenvDetector_SupportIGD("192.168.1.1", missing, "00A0B0C0D0E0", 6), NETENV_E_NO_ADDRESS);
    }
    EXPECT_EQ(NetenvDetector_SupportIGD(nullptr, "192.168.1.20", "00A0B0C0D0E0", 6), NETENV_E_NO_ADDRESS);
    // A router text that is no address reaches the control point as 0, which it refuses.
    EXPECT_EQ(NetenvDetector_SupportIGD("router", "192.168.1.20", "00A0B0C0D0E0", 6), UPNP_E_ARGUMENT);
    EXPECT_EQ(NetenvDetector_SupportIGD("192.168.1.1", "192.168.1.20", "00A0", 6), UPNP_E_ARGUMENT);
}

// What the walk of one description must give.
struct WalkCase {
    const char* name;
    std::string description;
    // Port of the location the description came from. It is used when neither URLBase nor an
    // absolute URL names one; for example, ip_only expects 5431 for both the control and event
    // ports.
    uint16_t locationPort;
    int32_t result;
    // Expected serviceKind. It is checked even on failure, where the cases expect
    // UPNP_SERVICE_NONE.
    uint32_t kind;
    uint16_t controlPort;
    const char* controlPath;
    uint16_t eventPort;
    const char* eventPath;
};

class DescriptionWalkTest : public testing::TestWithParam<WalkCase> {
  protected:
    // Each case gets a fresh control point, so no service kind or URLs from an earlier walk carry
    // over.
    void SetUp() override {
        UPnPControlPointConfig config = GoodConfig();
        ASSERT_EQ(UPNPControlPoint_Initial(&controlPoint_, &config), UPNP_OK);
    }
    void TearDown() override { UPNPControlPoint_Release(&controlPoint_); }
    UPnPControlPoint* controlPoint_ = nullptr;
};

TEST_P(DescriptionWalkTest, FindsTheWanConnectionService) {
    const WalkCase& c = GetParam();
    // The strict bound leaves room for the terminator that the copy below includes.
    ASSERT_LT(c.description.size(), sizeof controlPoint_->response);
    std::memcpy(controlPoint_->response, c.description.c_str(), c.description.size() + 1);
    // No fetch takes place, so the location port a real search would have recorded is set by hand.
    controlPoint_->location.port = c.locationPort;
    EXPECT_EQ(UPnPXmlParser_DeviceDescription(controlPoint_, UPNP_DEVICE_IGD), c.result);
    EXPECT_EQ(controlPoint_->serviceKind, c.kind);
    // Failing cases carry zeros and empty strings as placeholders, so the ports and paths are only
    // checked on UPNP_OK.
    if (c.result != UPNP_OK)
        return;
    EXPECT_EQ(controlPoint_->control.port, c.controlPort);
    EXPECT_STREQ(controlPoint_->control.path, c.controlPath);
    EXPECT_EQ(controlPoint_->eventing.port, c.eventPort);
    EXPECT_STREQ(controlPoint_->eventing.path, c.eventPath);
    EXPECT_EQ(std::string(controlPoint_->controlHostPort), "192.168.1.1:" + std::to_string(c.controlPort));
    EXPECT_EQ(std::string(controlPoint_->eventHostPort), "192.168.1.1:" + std::to_string(c.eventPort));
}

const std::string kIpService = Service("WANIPConnection", "/ctl/ip", "/evt/ip");
const std::string kPppService = Service("WANPPPConnection", "/ctl/ppp", "/evt/ppp");

// Wraps a root device in the root element, for cases where the root device is not itself the
// gateway.
std::string WithRoot(const std::string& rootDevice) {
    return "<?xml version=\"1.0\"?><root><specVersion><major>1</major></specVersion>" + rootDevice +
           "</root>";
}

// In url_base_port, port 2869 replaces 5431 for both URLs, while url_base_without_port falls back
// to 80. In no_wan_connection_device, the service sits directly under WANDevice and is not found.
// In bad_control_port, 70000 does not fit a 16-bit port, so the parse fails. In not_xml, the
// parser fails before any walk, with UPNP_E_XML instead of UPNP_E_PARSE.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, DescriptionWalkTest,
    testing::Values(
        WalkCase{"ip_only", IgdDescription(kIpService), 5431, UPNP_OK, UPNP_SERVICE_WANIP, 5431, "/ctl/ip",
                 5431, "/evt/ip"},
        // Both offered: the PPP connection wins, wherever it stands in the list.
        WalkCase{"both_ip_first", IgdDescription(kIpService + kPppService), 5431, UPNP_OK,
                 UPNP_SERVICE_WANPPP, 5431, "/ctl/ppp", 5431, "/evt/ppp"},
        WalkCase{"absolute_control_url",
                 IgdDescription(Service("WANIPConnection", "http://192.168.1.1:49152/ctl/ip", "/evt/ip")),
                 5431, UPNP_OK, UPNP_SERVICE_WANIP, 49152, "/ctl/ip", 5431, "/evt/ip"},
        WalkCase{"url_base_port", IgdDescription(kIpService, "http://192.168.1.1:2869/"), 5431, UPNP_OK,
                 UPNP_SERVICE_WANIP, 2869, "/ctl/ip", 2869, "/evt/ip"},
        WalkCase{"url_base_without_port", IgdDescription(kIpService, "http://192.168.1.1"), 5431, UPNP_OK,
                 UPNP_SERVICE_WANIP, 80, "/ctl/ip", 80, "/evt/ip"},
        WalkCase{"empty_event_url", IgdDescription(Service("WANIPConnection", "/ctl/ip", "")), 5431, UPNP_OK,
                 UPNP_SERVICE_WANIP, 5431, "/ctl/ip", 5431, ""},
        // The gateway may be an embedded device of a root of another type, behind a sibling without it.
        WalkCase{
            "gateway_embedded",
            WithRoot(Device("MediaServer", "",
                            Device("Printer", "") +
                                Device("InternetGatewayDevice", "",
                                       Device("WANDevice", "", Device("WANConnectionDevice", kPppService))))),
            80, UPNP_OK, UPNP_SERVICE_WANPPP, 80, "/ctl/ppp", 80, "/evt/ppp"},
        WalkCase{"no_connection_service", IgdDescription(Service("WANIPv6FirewallControl", "/ctl/fw")), 5431,
                 UPNP_E_PARSE, UPNP_SERVICE_NONE, 0, "", 0, ""},
        WalkCase{"no_wan_connection_device",
                 WithRoot(Device("InternetGatewayDevice", "", Device("WANDevice", kIpService))), 5431,
                 UPNP_E_PARSE, UPNP_SERVICE_NONE, 0, "", 0, ""},
        WalkCase{"missing_control_url",
                 IgdDescription(
                     "<service><serviceType>urn:schemas-upnp-org:service:WANIPConnection:1</serviceType>"
                     "<SCPDURL>/x.xml</SCPDURL></service>"),
                 5431, UPNP_E_PARSE, UPNP_SERVICE_NONE, 0, "", 0, ""},
        WalkCase{"bad_control_port", IgdDescription(Service("WANIPConnection", "http://192.168.1.1:70000/c")),
                 5431, UPNP_E_PARSE, UPNP_SERVICE_NONE, 0, "", 0, ""},
        WalkCase{"not_xml", "HTTP garbage <root><device>", 5431, UPNP_E_XML, UPNP_SERVICE_NONE, 0, "", 0,
                 ""}),
    [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// A device without deviceType ends the search at its level: a gateway listed after it is not reached.
TEST_F(DescriptionWalkTest, DeviceWithoutTypeEndsTheSearchAtItsLevel) {
    // A complete gateway chain: the gateway_embedded case shows a chain like this is found behind
    // a typed sibling. Here, only the untyped sibling placed before it keeps it from being
    // reached.
    const std::string gateway = Device("InternetGatewayDevice", "",
                                       Device("WANDevice", "", Device("WANConnectionDevice", kIpService)));
    const std::string text = WithRoot(
        Device("MediaServer", "", "<device><friendlyName>untyped</friendlyName></device>" + gateway));
    std::memcpy(controlPoint_->response, text.c_str(), text.size() + 1);
    testing::internal::CaptureStdout();
    // This calls the IGD walk directly. The failure trace is matched as a substring, so other
    // trace lines printed during the walk do not matter.
    EXPECT_EQ(UPnPXmlParser_IGDDescription(controlPoint_), UPNP_E_PARSE);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "[UPnPXmlParser_FindWANIPConnService] Find InternetGatewayDevice failed\r\n"),
              std::string::npos);
}

} // namespace
