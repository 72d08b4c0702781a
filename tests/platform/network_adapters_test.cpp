// Runs inside the program's own network namespace (tests/support/private_netns_environment.cpp), where the test builds the
// interfaces it expects to read back.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <string>
#include <vector>

#include "platform/network_adapters.h"
#include "lab/labkit/lab_env.h"

namespace {

// Runs `ip` with the given arguments; its exit status, or -1 when it could not be started.
int Ip(std::vector<std::string> arguments) {
    // Puts the tool name first so lab::RunCommand gets a full argument vector; `arguments` is
    // taken by value, so the caller's list is unchanged.
    arguments.insert(arguments.begin(), "ip");
    return lab::RunCommand(arguments);
}

// Dotted text to an IPv4 address in network byte order, the s_addr form the adapter fields are
// compared against.
uint32_t Address(const char* text) {
    in_addr address{};
    inet_pton(AF_INET, text, &address);
    return address.s_addr;
}

// The namespace's interfaces:
//   st0 (veth, fixed MAC)  192.168.50.10/24 with broadcast, 192.168.50.11/24; default routes via .1, then
//                          via .2 at a higher metric; one via .9 in table 100, which the kernel dumps
//                          before the main table
//   st1 (veth peer)        10.9.0.5/16 leased (valid_lft), 10.9.0.6/16 permanent; default via 10.9.0.1
//   sb0 (bridge)           no address, no route
class NetworkAdapters : public ::testing::Test {
  protected:
    // Runs once for the whole suite, so every test reads the same links: lo plus st0, st1 and sb0.
    // The order matters: st1 exists only once st0's veth pair is made, and each default route
    // comes after the address that puts its gateway on-link.
    static void SetUpTestSuite() {
        const std::vector<std::vector<std::string>> commands = {
            {"link", "add", "st0", "type", "veth", "peer", "name", "st1"},
            {"link", "set", "st0", "address", "02:00:00:00:00:10"},
            {"link", "add", "sb0", "type", "bridge"},
            {"link", "set", "st0", "up"},
            {"link", "set", "st1", "up"},
            {"link", "set", "sb0", "up"},
            {"addr", "add", "192.168.50.10/24", "brd", "+", "dev", "st0"},
            {"addr", "add", "192.168.50.11/24", "dev", "st0"},
            {"addr", "add", "10.9.0.5/16", "dev", "st1", "valid_lft", "300", "preferred_lft", "300"},
            {"addr", "add", "10.9.0.6/16", "dev", "st1"},
            {"route", "add", "default", "via", "192.168.50.1", "dev", "st0"},
            {"route", "add", "default", "via", "192.168.50.2", "dev", "st0", "metric", "100"},
            {"route", "add", "default", "via", "10.9.0.1", "dev", "st1", "metric", "50"},
            {"route", "add", "default", "via", "192.168.50.9", "dev", "st0", "table", "100"},
        };
        // Stops at the first command that fails and keeps its text instead of asserting, so each
        // test's SetUp reports it, e.g. "ip link add sb0 type bridge exited with 2".
        for (const auto& command : commands) {
            int status = Ip(command);
            if (status != 0) {
                std::string line;
                for (const std::string& word : command)
                    line += " " + word;
                setUpError_ = "ip" + line + " exited with " + std::to_string(status);
                return;
            }
        }
    }

    // Every test reads the adapter list afresh and stops at once when the namespace could not be
    // built.
    void SetUp() override {
        ASSERT_EQ("", setUpError_);
        ASSERT_EQ(0, Platform_GetAdapters(&adapters_, &count_));
    }
    // Platform_FreeAdapters takes the pointer by address, and the test requires it to leave the
    // pointer null.
    void TearDown() override {
        EXPECT_EQ(0, Platform_FreeAdapters(&adapters_, count_));
        EXPECT_EQ(nullptr, adapters_);
    }

    // Linear search by name. A missing adapter adds a non-fatal failure and returns a zero-filled
    // static adapter, whose address count of 0 keeps the callers' address loops from running.
    const PlatformAdapter& Named(const std::string& name) {
        for (uint32_t i = 0; i < count_; ++i) {
            if (name == adapters_[i].name)
                return adapters_[i];
        }
        ADD_FAILURE() << "no adapter " << name;
        static const PlatformAdapter none{};
        return none;
    }

    static std::string setUpError_;
    PlatformAdapter* adapters_ = nullptr;
    uint32_t count_ = 0;
};

std::string NetworkAdapters::setUpError_;

// Four links are expected, in strictly rising interface index, with loopback first.
TEST_F(NetworkAdapters, EveryLinkInIndexOrder) {
    ASSERT_EQ(4u, count_);
    for (uint32_t i = 1; i < count_; ++i)
        EXPECT_LT(adapters_[i - 1].interfaceIndex, adapters_[i].interfaceIndex);
    EXPECT_EQ(std::string("lo"), adapters_[0].name);
}

TEST_F(NetworkAdapters, TypeAndHardwareAddress) {
    EXPECT_EQ(uint32_t{PLATFORM_IFTYPE_LOOPBACK}, Named("lo").type);
    // The bridge counts as Ethernet as well as the veth.
    EXPECT_EQ(uint32_t{PLATFORM_IFTYPE_ETHERNET}, Named("sb0").type);
    const PlatformAdapter& st0 = Named("st0");
    EXPECT_EQ(uint32_t{PLATFORM_IFTYPE_ETHERNET}, st0.type);
    ASSERT_EQ(6u, st0.hardwareAddressLength);
    // The same bytes that SetUpTestSuite gave st0.
    const uint8_t mac[6] = {0x02, 0, 0, 0, 0, 0x10};
    EXPECT_EQ(0, memcmp(mac, st0.hardwareAddress, sizeof mac));
}

struct ExpectedAddress {
    const char* address;
    const char* mask;
    uint32_t permanent;
};

struct AdapterCase {
    const char* name;
    std::vector<ExpectedAddress> addresses; // in the kernel's order
    uint32_t dhcpEnabled;
    const char* gateway; // nullptr when none
};

TEST_F(NetworkAdapters, AddressesLeasesAndFirstMainTableGateway) {
    const AdapterCase cases[] = {
        {"lo", {{"127.0.0.1", "255.0.0.0", 1}}, 0, nullptr},
        {"st0",
         {{"192.168.50.10", "255.255.255.0", 1}, {"192.168.50.11", "255.255.255.0", 1}},
         0,
         "192.168.50.1"},
        {"st1", {{"10.9.0.5", "255.255.0.0", 0}, {"10.9.0.6", "255.255.0.0", 1}}, 1, "10.9.0.1"},
        {"sb0", {}, 0, nullptr},
    };
    for (const AdapterCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PlatformAdapter& adapter = Named(c.name);
        EXPECT_EQ(c.dhcpEnabled, adapter.dhcpEnabled);
        // An adapter without a gateway must report 0.
        EXPECT_EQ(c.gateway != nullptr ? Address(c.gateway) : 0u, adapter.gateway);
        ASSERT_EQ(c.addresses.size(), adapter.addressCount);
        // An adapter with no address must give a null array, not an empty allocation.
        EXPECT_EQ(c.addresses.empty(), adapter.addresses == nullptr);
        for (uint32_t i = 0; i < adapter.addressCount; ++i) {
            const PlatformIPv4Address& row = adapter.addresses[i];
            EXPECT_EQ(Address(c.addresses[i].address), row.address) << i;
            EXPECT_EQ(Address(c.addresses[i].mask), row.mask) << i;
            EXPECT_EQ(c.addresses[i].permanent, row.permanent) << i;
            // Each address row's context must equal its adapter's interface index.
            EXPECT_EQ(adapter.interfaceIndex, row.context) << i;
        }
    }
}

// The flat table must list the same addresses in the same order as walking each adapter's address
// list in turn.
TEST_F(NetworkAdapters, AddressTableListsTheSameAddressesWithBroadcasts) {
    PlatformAddressRow* rows = nullptr;
    uint32_t rowCount = 0;
    ASSERT_EQ(0, Platform_GetAddressTable(&rows, &rowCount));
    std::vector<PlatformAddressRow> expected;
    for (uint32_t i = 0; i < count_; ++i) {
        for (uint32_t j = 0; j < adapters_[i].addressCount; ++j) {
            const PlatformIPv4Address& address = adapters_[i].addresses[j];
            // This row's zero broadcast field is never compared; the broadcast is checked on its
            // own below.
            expected.push_back({address.address, address.mask, 0, adapters_[i].interfaceIndex});
        }
    }
    ASSERT_EQ(expected.size(), rowCount);
    for (uint32_t i = 0; i < rowCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].address, rows[i].address);
        EXPECT_EQ(expected[i].mask, rows[i].mask);
        EXPECT_EQ(expected[i].interfaceIndex, rows[i].interfaceIndex);
        uint32_t broadcast = rows[i].address == Address("192.168.50.10") ? Address("192.168.50.255") : 0;
        EXPECT_EQ(broadcast, rows[i].broadcast);
    }
    // Like Platform_FreeAdapters, it must reset the caller's pointer to null.
    EXPECT_EQ(0, Platform_FreeAddressTable(&rows));
    EXPECT_EQ(nullptr, rows);
}

} // namespace
