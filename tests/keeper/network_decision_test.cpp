// The network type decision and the choice of the DNS server for the Internet probe, on hand-made adapter
// tables built through the detector's own table builder.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "keeper/network_decision.h"
#include "netenv/adapter_table_build.h"
#include "netenv/dotted_text.h"

namespace {

struct AdapterShape {
    uint32_t type; // PLATFORM_IFTYPE_*
    bool dhcp;
    const char* gateway;                // "" for none
    std::vector<const char*> addresses; // "a.b.c.d/m.m.m.m"
};

// A table built from shapes; freed with the object.
class Table {
  public:
    // Builds one PlatformAdapter per shape, numbered from interface index 1 and named "if" plus
    // its position, then passes the whole array to NetenvAdapterTable_Build. rows_ and adapters_
    // are sized once, before any pointer is taken, so each adapter's addresses pointer into rows_
    // stays valid while the builder reads it.
    explicit Table(const std::vector<AdapterShape>& shapes) : rows_(shapes.size()), adapters_(shapes.size()) {
        for (size_t i = 0; i < shapes.size(); ++i) {
            for (const char* addressText : shapes[i].addresses) {
                const std::string text(addressText);
                const size_t slash = text.find('/');
                rows_[i].push_back({DottedAddress(text.substr(0, slash).c_str()),
                                    DottedAddress(text.substr(slash + 1).c_str()),
                                    static_cast<uint32_t>(i + 1), 1});
            }
            PlatformAdapter& adapter = adapters_[i];
            adapter.interfaceIndex = static_cast<uint32_t>(i + 1);
            std::snprintf(adapter.name, sizeof adapter.name, "if%zu", i);
            adapter.type = shapes[i].type;
            adapter.dhcpEnabled = shapes[i].dhcp;
            // A gateway text that ends at once stores 0. Any other text is parsed.
            adapter.gateway = shapes[i].gateway[0] ? DottedAddress(shapes[i].gateway) : 0;
            // The count and the pointer both come from rows_[i], which this constructor no longer
            // grows once the inner loop is done.
            adapter.addressCount = static_cast<uint32_t>(rows_[i].size());
            adapter.addresses = rows_[i].data();
        }
        // A failed build is only recorded here. The test body's ASSERT_NE on get() is what stops a
        // case whose table was not made.
        EXPECT_EQ(
            NetenvAdapterTable_Build(adapters_.data(), static_cast<uint32_t>(adapters_.size()), &table_), 0);
    }
    // The built table belongs to this object, so a pointer from get() must not outlive the Table.
    ~Table() { NetenvDetector_FreeAdapterTable(&table_); }
    const NetenvAdapter* get() const { return table_; }

  private:
    // Holds one vector of address rows per adapter. The PlatformAdapter entries point into these
    // vectors.
    std::vector<std::vector<PlatformIPv4Address>> rows_;
    std::vector<PlatformAdapter> adapters_;
    NetenvAdapter* table_ = nullptr;
};

constexpr uint32_t kEth = PLATFORM_IFTYPE_ETHERNET;
constexpr uint32_t kPpp = PLATFORM_IFTYPE_PPP;
constexpr uint32_t kLoop = PLATFORM_IFTYPE_LOOPBACK;

// A decision case holds the adapters in the system's order and whether the Internet probe got
// through. It also holds the expected type number and the adapter and address indices into the
// built table, where adapter 0 is always kLoopback.
struct TypeCase {
    const char* name;
    std::vector<AdapterShape> adapters;
    bool internetReached;
    uint32_t type;
    uint32_t adapter, address;
};

// Loopback is placed first in every case so that it takes adapter index 0, as in the system's own
// list.
const AdapterShape kLoopback{kLoop, false, "", {"127.0.0.1/255.0.0.0"}};

// In "PrivateFixedTakesTheLastAdapterWithAGateway", adapters 1 and 2 have gateways and adapter 3
// has none, so adapter 2 is chosen. Its address index is 1 because address 0 is link-local. "No
// address" is named by an index just past the end: loopback's single address makes index 1 one
// past its end, and adapter 1 in "NoAddressBesideLoopbackNamesNoAddress" has no addresses, so its
// index 0 is past the end.
const TypeCase kTypeCases[] = {
    // Loopback comes first in the system's list but never stands for the PC.
    {"NoInternetChoosesTheFirstAdapterBesideLoopback",
     {kLoopback, {kEth, true, "203.0.113.1", {"203.0.113.7/255.255.255.0"}}},
     false,
     0,
     1,
     0},
    {"IsolatedCameraLanSkipsEmptyAdaptersAndLinkLocalAddresses",
     {kLoopback,
      {kEth, false, "", {}},
      {kEth, false, "", {"169.254.9.9/255.255.0.0", "192.168.0.10/255.255.255.0"}}},
     false,
     0,
     2,
     1},
    {"NoAddressBesideLoopbackNamesNoAddress", {kLoopback, {kEth, false, "", {}}}, false, 0, 1, 0},
    {"OnlyLoopbackNamesNoAddress", {kLoopback}, false, 0, 0, 1},
    {"PppWinsOverAPublicAddress",
     {kLoopback,
      {kEth, false, "198.51.100.1", {"198.51.100.9/255.255.255.0"}},
      {kPpp, false, "", {"100.64.3.4/255.255.255.255"}}},
     true,
     1,
     2,
     0},
    {"PublicAddressOnTheDhcpAdapter",
     {kLoopback, {kEth, true, "203.0.113.1", {"203.0.113.7/255.255.255.0"}}},
     true,
     2,
     1,
     0},
    {"PublicAddressBesideAnotherDhcpAdapter",
     {kLoopback,
      {kEth, true, "192.168.1.1", {"192.168.1.20/255.255.255.0"}},
      {kEth, false, "198.51.100.1", {"198.51.100.9/255.255.255.0"}}},
     true,
     3,
     2,
     0},
    {"LaterPublicAdapterIsChosen",
     {kLoopback,
      {kEth, false, "198.51.100.1", {"198.51.100.9/255.255.255.0"}},
      {kEth, false, "203.0.113.1", {"203.0.113.7/255.255.255.0"}}},
     true,
     3,
     2,
     0},
    {"PublicAddressAfterALinkLocalOne",
     {kLoopback, {kEth, false, "203.0.113.1", {"169.254.3.3/255.255.0.0", "203.0.113.7/255.255.255.0"}}},
     true,
     3,
     1,
     1},
    {"PrivateWithDhcp",
     {kLoopback,
      {kEth, false, "10.1.0.1", {"10.1.0.5/255.255.0.0"}},
      {kEth, true, "192.168.1.1", {"192.168.1.20/255.255.255.0"}}},
     true,
     4,
     2,
     0},
    {"PrivateFixedTakesTheLastAdapterWithAGateway",
     {kLoopback,
      {kEth, false, "10.1.0.1", {"10.1.0.5/255.255.0.0"}},
      {kEth, false, "192.168.1.1", {"169.254.7.7/255.255.0.0", "192.168.1.20/255.255.255.0"}},
      {kEth, false, "", {"172.16.0.4/255.255.0.0"}}},
     true,
     5,
     2,
     1},
    {"PrivateFixedWithoutAnyGatewayChoosesTheFirstAdapterBesideLoopback",
     {kLoopback, {kEth, false, "", {"10.1.0.5/255.255.0.0"}}},
     true,
     5,
     1,
     0},
};

class NetworkTypeDecision : public testing::TestWithParam<TypeCase> {};

// The findings are read from the same table that DecideNetworkType is given, so the adapter and
// address indices in the choice refer to that table.
TEST_P(NetworkTypeDecision, ChoosesTypeAdapterAndAddress) {
    const TypeCase& c = GetParam();
    Table table(c.adapters);
    ASSERT_NE(table.get(), nullptr);
    const NetworkChoice choice =
        DecideNetworkType(table.get(), ReadNetworkFindings(table.get()), c.internetReached);
    EXPECT_EQ(choice.type, c.type);
    EXPECT_EQ(choice.adapter, c.adapter);
    EXPECT_EQ(choice.address, c.address);
}

// Each case's name becomes the test name, so the names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Tables, NetworkTypeDecision, testing::ValuesIn(kTypeCases),
                         [](const testing::TestParamInfo<TypeCase>& info) { return info.param.name; });

// A DNS case lists the servers in their order and whether a public address was found. leadOut
// names the servers whose probe succeeds. expected is the returned index, or -1, and probed lists
// the servers the probe must be asked about, in order.
struct DnsCase {
    const char* name;
    std::vector<const char*> servers;
    bool publicFound;
    std::set<std::string> leadOut; // servers through which the Internet answers
    int32_t expected;
    std::vector<std::string> probed;
};

const DnsCase kDnsCases[] = {
    {"FirstThatLeadsOutWins",
     {"10.0.0.1", "192.168.1.1", "8.8.4.4"},
     false,
     {"192.168.1.1", "8.8.4.4"},
     1,
     {"10.0.0.1", "192.168.1.1"}},
    {"PrivateServersSkippedWithAPublicAddress",
     {"10.0.0.1", "172.16.0.1", "9.9.9.9"},
     true,
     {"10.0.0.1", "9.9.9.9"},
     2,
     {"9.9.9.9"}},
    {"OnlyPrivateServersWithAPublicAddress", {"10.0.0.1", "192.168.0.1"}, true, {"10.0.0.1"}, -1, {}},
    {"NoneLeadsOut", {"10.0.0.1", "1.1.1.1"}, false, {}, -1, {"10.0.0.1", "1.1.1.1"}},
    {"NoServers", {}, false, {}, -1, {}},
};

class InternetDnsServer : public testing::TestWithParam<DnsCase> {};

TEST_P(InternetDnsServer, ProbesInOrderAndStopsAtTheFirstWayOut) {
    const DnsCase& c = GetParam();
    std::vector<uint32_t> servers;
    // The probe below turns each value back into text through in_addr::s_addr, so its text matches
    // leadOut only when DottedAddress yields network byte order.
    for (const char* text : c.servers)
        servers.push_back(DottedAddress(text));
    std::vector<std::string> probed;
    const int32_t index = FindInternetDnsServer(servers.data(), static_cast<uint32_t>(servers.size()),
                                                c.publicFound, [&](uint32_t server) {
                                                    char text[INET_ADDRSTRLEN];
                                                    in_addr value{};
                                                    value.s_addr = server;
                                                    inet_ntop(AF_INET, &value, text, sizeof text);
                                                    probed.push_back(text);
                                                    return c.leadOut.count(text) > 0;
                                                });
    EXPECT_EQ(index, c.expected);
    EXPECT_EQ(probed, c.probed);
}

INSTANTIATE_TEST_SUITE_P(Tables, InternetDnsServer, testing::ValuesIn(kDnsCases),
                         [](const testing::TestParamInfo<DnsCase>& info) { return info.param.name; });

} // namespace
