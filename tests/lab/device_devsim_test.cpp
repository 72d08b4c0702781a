// Simulated devices of one identity (setrova-devsim device), seen from the pc namespace: discovery, the
// CGIs and echo answer for the same device at the same address; a reboot takes all three away and brings
// them back at the address the parameters hold; a restore brings the factory parameters back; a device can
// come back through a link-local address; group queries, scripted status replies and the PPPoE test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "lab/labkit/device_lab.h"
#include "netenv/net_utility.h"
#include "tests/support/lab_current.h"
#include "tests/support/raw_http.h"
#include "tests/support/wait_until.h"

namespace {

using namespace std::chrono_literals;
using rawhttp::Body;
using rawhttp::Get;
using rawhttp::Send;
using rawhttp::Status;

// Devices in dev1 (LAN 1), one per behaviour.
constexpr char kMovingMac[] = "00AA33000001";
// The moving device starts here and, after its reboot, comes back at kMovedAddress, which it is
// given through setparam.
constexpr char kMovingAddress[] = "10.61.3.1";
constexpr char kMovedAddress[] = "10.61.3.11";
// Started with never-back, so after a reboot it stays gone.
constexpr char kGoneMac[] = "00AA33000002";
constexpr char kGoneAddress[] = "10.61.3.2";
// The only device that asks for Basic authentication. Its restore test changes the password and
// then restores it.
constexpr char kRestoreMac[] = "00AA33000003";
constexpr char kRestoreAddress[] = "10.61.3.3";
constexpr char kDhcpMac[] = "00AA33000004";
constexpr char kDhcpAddress[] = "10.61.3.4";
constexpr char kDhcpLeaseAddress[] = "10.61.3.14";
constexpr char kLinkLocal[] = "169.254.7.7";
// Carries the scripted status replies and the PPPoE test. No test reboots it, so its address stays
// fixed for the other tests.
constexpr char kScriptedMac[] = "00AA33000005";
constexpr char kScriptedAddress[] = "10.61.3.5";

// Root's Basic credentials of the restore device before (root:factory) and after (root:changed) its change.
constexpr char kFactoryLogin[] = "Authorization: Basic cm9vdDpmYWN0b3J5\r\n";
constexpr char kChangedLogin[] = "Authorization: Basic cm9vdDpjaGFuZ2Vk\r\n";

// Bounds of the waits: the simulator's own reboot times are a few seconds at most.
constexpr std::chrono::milliseconds kEventBudget = 15s;
// Bounds each discovery poll, echo probe and connect attempt.
constexpr auto kProbeBudget = 1500ms;

// What a device reports about itself in its discovery reply: the address of item 3 and the HTTP port of
// sub-item 6. `answered` is false when no reply came within the budget.
struct DiscoveryView {
    bool answered = false;
    std::string address;
    // Stays 0 when the reply has no sub-item 6 of length 2.
    uint16_t httpPort = 0;
};

// Reads the items of a reply: type, length, value, after the 5-byte header; sub-items inside item 4.
DiscoveryView ReadReply(const uint8_t* data, size_t size) {
    DiscoveryView view;
    view.answered = true;
    // The walk moves on by 2 + length and stops as soon as an item's header or value would run
    // past size. A reply of only the 5-byte header therefore gives no items.
    for (size_t at = 5; at + 2 <= size && at + 2 + data[at + 1] <= size; at += 2 + data[at + 1]) {
        const uint8_t type = data[at], length = data[at + 1];
        const uint8_t* value = data + at + 2;
        // Only an item 3 whose value is 4 bytes long is read as an IPv4 address.
        if (type == 3 && length == 4) {
            char text[INET_ADDRSTRLEN] = "";
            inet_ntop(AF_INET, value, text, sizeof text);
            view.address = text;
        }
        // The port is little-endian: the bytes 0x50, 0x00 give 80.
        for (size_t sub = 0; type == 4 && sub + 2 <= length; sub += 2 + value[sub + 1]) {
            if (value[sub] == 6 && value[sub + 1] == 2)
                view.httpPort = static_cast<uint16_t>(value[sub + 2] | value[sub + 3] << 8);
        }
    }
    return view;
}

// One search for the MAC, sent to the device namespace's own address, and the device's reply to it.
DiscoveryView Discover(const std::string& dev1Ip, const std::string& mac) {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // The search is seven fixed bytes followed by the six MAC bytes, each parsed from two hex
    // characters: "00AA33000005" gives 0x00, 0xAA, 0x33, 0x00, 0x00, 0x05.
    std::vector<uint8_t> search = {1, 0x2a, 0, 0, 0, 2, 6};
    for (size_t i = 0; i < 12; i += 2)
        search.push_back(static_cast<uint8_t>(std::stoul(mac.substr(i, 2), nullptr, 16)));
    sockaddr_in target{};
    target.sin_family = AF_INET;
    // Sent to UDP port 10000 at dev1's own address. The device reports its address inside the
    // reply, not through the sender address.
    target.sin_port = htons(10000);
    inet_pton(AF_INET, dev1Ip.c_str(), &target.sin_addr);
    sendto(fd, search.data(), search.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target);
    DiscoveryView view;
    pollfd readable{fd, POLLIN, 0};
    // Takes at most one reply. A timeout, or a read of zero or fewer bytes, leaves answered false.
    if (poll(&readable, 1, static_cast<int>(kProbeBudget.count())) == 1) {
        uint8_t reply[512];
        // A datagram longer than 512 bytes is cut to the buffer, and ReadReply reads only the size
        // received.
        const ssize_t size = recv(fd, reply, sizeof reply, 0);
        if (size > 0)
            view = ReadReply(reply, static_cast<size_t>(size));
    }
    close(fd);
    return view;
}

// True only when the probe returns 0 within kProbeBudget.
bool AnswersEcho(const std::string& address) {
    return NetUtility_EchoProbe(static_cast<uint32_t>(kProbeBudget.count()), address.c_str(),
                                NETUTILITY_ECHO_UNTIL_ANSWER) == 0;
}

std::string SetparamTarget(const std::string& query) {
    return "/cgi-bin/admin/setparam.cgi?" + query;
}

class DeviceDevsimTest : public ::testing::Test {
  protected:
    // One simulator serves the whole suite, and each device line sets its own behaviour. All
    // devices share camera.params except the DHCP device, which reads the inline dhcp.params.
    static void SetUpTestSuite() {
        lab_ = lab::Current();
        const std::string camera = " params=" + lab::FixturePath("camera.params");
        lab::DeviceSimulator::Options options;
        options.deviceLines = {
            std::string("mac=") + kMovingMac + " address=" + kMovingAddress + " reboot-ms=1000" + camera,
            std::string("mac=") + kGoneMac + " address=" + kGoneAddress + " never-back" + camera,
            std::string("mac=") + kRestoreMac + " address=" + kRestoreAddress +
                " auth=basic password=factory reboot-ms=500" + camera,
            std::string("mac=") + kDhcpMac + " address=" + kDhcpAddress + " params=dhcp.params reboot-ms=300" +
                " back-zero-ms=300 back-via-linklocal=" + kLinkLocal + " linklocal-ms=4000 dhcp-address=" +
                kDhcpLeaseAddress,
            std::string("mac=") + kScriptedMac + " address=" + kScriptedAddress + camera +
                " ddns-status=03,03,00 conn-type=01 pppoe-test=05,,00",
        };
        // The fixture is given as text under the name that the DHCP device line refers to.
        options.fixtures = {{"dhcp.params", "system_hostname='dhcp'\r\nnetwork_resetip='Yes'\r\n"
                                            "network_ipaddress='192.168.0.99'\r\n"}};
        std::string error;
        // release() leaves the raw pointer owned by the suite, and TearDownTestSuite deletes it.
        simulator_ = lab::DeviceSimulator::Start(lab_, lab_.nsDev1, options, &error).release();
        ASSERT_NE(simulator_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete simulator_;
        simulator_ = nullptr;
    }
    // A failing assertion in SetUpTestSuite does not keep the tests from running, so each test
    // checks again before it uses the pointer.
    void SetUp() override { ASSERT_NE(simulator_, nullptr); }

    static std::string Param(const char* mac, const char* name) {
        std::string value;
        // EXPECT rather than ASSERT: a missing parameter records a failure and returns an empty
        // string.
        EXPECT_TRUE(simulator_->Param(mac, name, &value)) << mac << " " << name;
        return value;
    }

    // The addresses of the device's "up" events from the mark on, in order.
    static std::vector<std::string> UpAddresses(const char* mac, size_t mark) {
        std::vector<std::string> addresses;
        const std::vector<lab::DeviceSimulator::Event> events = simulator_->Events();
        for (size_t i = mark; i < events.size(); ++i) {
            if (events[i].device == mac && events[i].kind == "up")
                addresses.push_back(events[i].address);
        }
        return addresses;
    }

    // Sends the request and waits for the device to go down.
    static void Reboot(const char* mac, const std::string& address, const std::string& request) {
        // The mark is taken before the request, so a "down" event that comes quickly is not
        // missed.
        const size_t mark = simulator_->EventCount();
        EXPECT_EQ(Status(Send(address, 80, request).reply), 200);
        // Returns once "down" is seen. Callers that need "up" wait for it themselves, from a mark
        // they took earlier.
        EXPECT_TRUE(simulator_->WaitForEvent(mac, "down", mark, kEventBudget)) << mac;
    }

    static lab::LabEnvironment lab_;
    static lab::DeviceSimulator* simulator_;
};

lab::LabEnvironment DeviceDevsimTest::lab_;
lab::DeviceSimulator* DeviceDevsimTest::simulator_ = nullptr;

TEST_F(DeviceDevsimTest, OneIdentityAnswersDiscoveryCgisAndEchoAtOneAddress) {
    // The search goes to dev1's address, and the reply must still name the device's own address
    // and HTTP port 80.
    const DiscoveryView view = Discover(lab_.dev1Ip, kScriptedMac);
    EXPECT_TRUE(view.answered);
    EXPECT_EQ(view.address, kScriptedAddress);
    EXPECT_EQ(view.httpPort, 80);
    // The starting address is written over the fixture's.
    EXPECT_EQ(Body(Send(kScriptedAddress, 80, Get("/cgi-bin/admin/getparam.cgi?network_ipaddress")).reply),
              std::string("network_ipaddress='") + kScriptedAddress + "'\r\n");
    EXPECT_TRUE(AnswersEcho(kScriptedAddress));
}

TEST_F(DeviceDevsimTest, RebootedDeviceThatNeverComesBackAnswersNothing) {
    // Checked first, so a failure after the reboot can only mean that the reboot took the device
    // away.
    ASSERT_TRUE(AnswersEcho(kGoneAddress));
    Reboot(kGoneMac, kGoneAddress, Get(SetparamTarget("system_reset=1")));
    EXPECT_FALSE(rawhttp::Connects(kGoneAddress, 80, kProbeBudget));
    EXPECT_FALSE(Discover(lab_.dev1Ip, kGoneMac).answered);
    EXPECT_FALSE(AnswersEcho(kGoneAddress));
}

TEST_F(DeviceDevsimTest, RebootBringsTheDeviceBackAtTheAddressItWasGiven) {
    // A mark of the test's own, because the one inside Reboot is not returned. The "up" event is
    // then looked for after it.
    const size_t mark = simulator_->EventCount();
    Reboot(kMovingMac, kMovingAddress,
           rawhttp::Post("/cgi-bin/admin/setparam.cgi", std::string("network_ipaddress=") + kMovedAddress +
                                                            "&&system_reset=1"));
    lab::DeviceSimulator::Event up;
    ASSERT_TRUE(simulator_->WaitForEvent(kMovingMac, "up", mark, kEventBudget, &up));
    EXPECT_EQ(up.address, kMovedAddress);
    EXPECT_EQ(Discover(lab_.dev1Ip, kMovingMac).address, kMovedAddress);
    EXPECT_EQ(Status(Send(kMovedAddress, 80, Get("/cgi-bin/sysinfo.cgi")).reply), 200);
    EXPECT_TRUE(AnswersEcho(kMovedAddress));
    // The old address must stop answering, not just the new one start.
    EXPECT_FALSE(AnswersEcho(kMovingAddress));
    EXPECT_EQ(Param(kMovingMac, "network_ipaddress"), kMovedAddress);
}

TEST_F(DeviceDevsimTest, RestoreBringsFactoryParametersPasswordAndAddressBack) {
    const std::string changes = std::string("system_hostname=changed&security_user_i0_pass=changed&") +
                                "network_ipaddress=10.61.3.13";
    // The change is made with the factory credentials. Once it takes hold, only the changed
    // password is accepted, which is why the restore request below uses it.
    ASSERT_EQ(Status(Send(kRestoreAddress, 80, Get(SetparamTarget(changes), kFactoryLogin)).reply), 200);
    ASSERT_EQ(Param(kRestoreMac, "system_hostname"), "changed");
    const size_t mark = simulator_->EventCount();
    Reboot(kRestoreMac, kRestoreAddress, Get(SetparamTarget("system_restore=1"), kChangedLogin));
    lab::DeviceSimulator::Event up;
    ASSERT_TRUE(simulator_->WaitForEvent(kRestoreMac, "up", mark, kEventBudget, &up));
    EXPECT_EQ(up.address, kRestoreAddress);
    EXPECT_EQ(Param(kRestoreMac, "system_hostname"), "Lobby camera");
    EXPECT_EQ(Param(kRestoreMac, "security_user_i0_pass"), "");
    EXPECT_EQ(Param(kRestoreMac, "network_ipaddress"), kRestoreAddress);
    const std::string query = Get("/cgi-bin/admin/getparam.cgi?system_hostname", kFactoryLogin);
    EXPECT_EQ(Body(Send(kRestoreAddress, 80, query).reply), "system_hostname='Lobby camera'\r\n");
    // The changed password is now refused with 401, while the factory login above still reads the
    // parameter.
    EXPECT_EQ(Status(Send(kRestoreAddress, 80, Get("/cgi-bin/sysinfo.cgi", kChangedLogin)).reply), 401);
}

TEST_F(DeviceDevsimTest, DhcpDeviceComesBackThroughZeroAndLinkLocalToItsLease) {
    const size_t mark = simulator_->EventCount();
    Reboot(kDhcpMac, kDhcpAddress, Get(SetparamTarget("system_reset=1")));
    // Found while link-local: the search answers with that address until the lease comes.
    ASSERT_TRUE(WaitUntil([&] { return UpAddresses(kDhcpMac, mark).size() >= 2; }, kEventBudget));
    EXPECT_EQ(UpAddresses(kDhcpMac, mark), (std::vector<std::string>{"0.0.0.0", kLinkLocal}));
    EXPECT_EQ(Discover(lab_.dev1Ip, kDhcpMac).address, kLinkLocal);

    // The third "up" event carries the lease address, which is then also written into
    // network_ipaddress.
    ASSERT_TRUE(WaitUntil([&] { return UpAddresses(kDhcpMac, mark).size() >= 3; }, kEventBudget));
    EXPECT_EQ(UpAddresses(kDhcpMac, mark).back(), kDhcpLeaseAddress);
    EXPECT_EQ(Discover(lab_.dev1Ip, kDhcpMac).address, kDhcpLeaseAddress);
    EXPECT_EQ(Param(kDhcpMac, "network_ipaddress"), kDhcpLeaseAddress);
    EXPECT_EQ(Status(Send(kDhcpLeaseAddress, 80, Get("/cgi-bin/sysinfo.cgi")).reply), 200);
}

TEST_F(DeviceDevsimTest, GroupQueriesAnswerEveryParameterOfTheGroup) {
    // The wireless group in camera.params holds these two parameters, in this order.
    const std::string wireless = "wireless_ssid='default'\r\nwireless_wlmode='0'\r\n";
    const struct {
        const char* target;
        std::string body;
    } kCases[] = {
        {"/cgi-bin/admin/getparam.cgi?wireless", wireless},
        {"/cgi-bin/admin/getparam_cache.cgi?wireless", wireless},
        {"/cgi-bin/admin/getparam.cgi?wireless_ssid", "wireless_ssid='default'\r\n"},
        {"/cgi-bin/admin/getparam.cgi?system_hostname&wireless", "system_hostname='Lobby camera'\r\n" + wireless},
        {"/cgi-bin/admin/getparam.cgi?wire", ""}, // a group is named by whole words
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(Body(Send(kScriptedAddress, 80, Get(c.target)).reply), c.body);
    }
}

// Each request plays the next entry of the script and the last entry then repeats.
// ddns-status=03,03,00 over four requests gives 03, 03, 00, 00; conn-type=01 repeats its single
// entry.
TEST_F(DeviceDevsimTest, StatusCgisPlayTheirScriptAndRepeatTheLastReply) {
    const struct {
        const char* path;
        std::vector<std::string> bodies; // one request each
    } kCases[] = {
        {"/cgi-bin/admin/ddnsupdate_stat.cgi", {"'03'\r\n", "'03'\r\n", "'00'\r\n", "'00'\r\n"}},
        {"/cgi-bin/admin/net_conn_type.cgi", {"'01'\r\n", "'01'\r\n"}},
    };
    for (const auto& c : kCases) {
        for (const std::string& body : c.bodies) {
            SCOPED_TRACE(c.path);
            const rawhttp::Exchange exchange = Send(kScriptedAddress, 80, Get(c.path));
            EXPECT_EQ(Status(exchange.reply), 200);
            EXPECT_EQ(Body(exchange.reply), body);
        }
    }
    // A device without a script lacks the CGI.
    EXPECT_EQ(Status(Send(kScriptedAddress, 80, Get("/cgi-bin/admin/upnppf_stat.cgi")).reply), 404);
    // The device line has no pppoe-stat script, so that CGI answers 404.
    EXPECT_EQ(Status(Send(kScriptedAddress, 80, Get("/cgi-bin/admin/pppoe_stat.cgi")).reply), 404);
    // The moving device's line has no pppoe-test, so it lacks the start CGI.
    EXPECT_EQ(Status(Send(kMovedAddress, 80, Get("/cgi-bin/admin/pppoe_test_start.cgi")).reply), 404);
}

TEST_F(DeviceDevsimTest, PppoeTestPlaysItsResultsFromTheStart) {
    const std::string result = "/cgi-bin/admin/pppoe_test_getresult.cgi";
    EXPECT_EQ(Body(Send(kScriptedAddress, 80, Get(result)).reply), ""); // no test has run
    // Marked before the stop, so only the events of these two requests are counted.
    const size_t mark = simulator_->EventCount();
    EXPECT_EQ(Body(Send(kScriptedAddress, 80, Get("/cgi-bin/admin/pppoe_test_stop.cgi")).reply), "OK\r\n");
    EXPECT_EQ(Body(Send(kScriptedAddress, 80, Get("/cgi-bin/admin/pppoe_test_start.cgi")).reply), "OK\r\n");
    // pppoe-test=05,,00 plays from its first entry after the start. The empty middle entry gives
    // an empty body, and the final '00' repeats.
    for (const char* body : {"'05'\r\n", "", "'00'\r\n", "'00'\r\n"})
        EXPECT_EQ(Body(Send(kScriptedAddress, 80, Get(result)).reply), body);
    std::vector<std::string> kinds;
    const std::vector<lab::DeviceSimulator::Event> events = simulator_->Events();
    for (size_t i = mark; i < events.size(); ++i) {
        if (events[i].device == kScriptedMac)
            kinds.push_back(events[i].kind);
    }
    // Stop and start are logged in the order they were sent, and the result reads add no events.
    EXPECT_EQ(kinds, (std::vector<std::string>{"pppoe-test-stop", "pppoe-test-start"}));
}

} // namespace
