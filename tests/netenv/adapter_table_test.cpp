// The adapter table built from hand-made platform adapter lists, and the keeper's questions to it.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "netenv/adapter_table_build.h"
#include "netenv/interface_index_list.h"
#include "netenv/netenv_detector.h"

namespace {

// Returns s_addr in network byte order, the same form the adapter table stores, so results compare
// directly with table fields. value is zeroed first.
uint32_t Ip(const char* text) {
    in_addr value{};
    inet_pton(AF_INET, text, &value);
    return value.s_addr;
}

struct AddressSpec {
    const char* address;
    const char* mask;
};

// One adapter of a hand-made list, with its addresses kept alive beside it.
struct AdapterShape {
    // Fields mirror what AdapterList copies into a PlatformAdapter. hardwareAddressLength defaults
    // to 6 so most shapes need not give it.
    const char* name;
    uint32_t type;
    const char* gateway; // "" for none
    bool dhcp;
    std::vector<AddressSpec> addresses;
    uint32_t hardwareAddressLength = 6;
};

// Owns each adapter's address rows beside the adapters, because each PlatformAdapter points at its
// row vector's data. Both outer vectors are sized once in the constructor, and the pointer is
// taken only after all pushes for that adapter.
class AdapterList {
  public:
    explicit AdapterList(const std::vector<AdapterShape>& shapes)
        : addresses_(shapes.size()), adapters_(shapes.size()) {
        for (size_t i = 0; i < shapes.size(); ++i) {
            const AdapterShape& shape = shapes[i];
            for (size_t j = 0; j < shape.addresses.size(); ++j) {
                // Context is 100*(i+1)+j. The second adapter's first address gets 200, and the
                // first adapter's second address gets 101. The tests use this to see which input
                // row an entry came from.
                addresses_[i].push_back({Ip(shape.addresses[j].address), Ip(shape.addresses[j].mask),
                                         static_cast<uint32_t>(100 * (i + 1) + j), 0});
            }
            PlatformAdapter& adapter = adapters_[i];
            // Indexes start at 1, so table[0] has interface index 1.
            adapter.interfaceIndex = static_cast<uint32_t>(i + 1);
            // adapters_ is value-initialised, so copying at most size-1 bytes leaves the name
            // NUL-terminated.
            std::strncpy(adapter.name, shape.name, sizeof adapter.name - 1);
            adapter.type = shape.type;
            // Fills the whole hardware buffer with A0, A1, … whatever the length, so a test can
            // tell how many bytes the builder copied.
            for (uint32_t b = 0; b < PLATFORM_MAX_HWADDR; ++b)
                adapter.hardwareAddress[b] = static_cast<uint8_t>(0xA0 + b);
            adapter.hardwareAddressLength = shape.hardwareAddressLength;
            adapter.dhcpEnabled = shape.dhcp ? 1 : 0;
            // An empty gateway text becomes 0.
            adapter.gateway = shape.gateway[0] ? Ip(shape.gateway) : 0;
            adapter.addressCount = static_cast<uint32_t>(addresses_[i].size());
            adapter.addresses = addresses_[i].data();
        }
    }

    // Builds the table; the caller frees it.
    int32_t Build(NetenvAdapter** table) const {
        return NetenvAdapterTable_Build(adapters_.data(), static_cast<uint32_t>(adapters_.size()), table);
    }

  private:
    std::vector<std::vector<PlatformIPv4Address>> addresses_;
    std::vector<PlatformAdapter> adapters_;
};

// Collects addressText of the listed entries in table order.
std::vector<std::string> ListedAddresses(const NetenvAdapter& adapter) {
    std::vector<std::string> texts;
    for (uint32_t i = 0; i < adapter.addressCount; ++i)
        texts.push_back(adapter.addresses[i].addressText);
    return texts;
}

const AddressSpec kLan{"192.168.1.10", "255.255.255.0"};

TEST(NetenvAdapterTable, ListsAddressesByGatewaySubnetLinkLocalOrNoGateway) {
    const AdapterList list({
        {"eth0",
         PLATFORM_IFTYPE_ETHERNET,
         "192.168.1.1",
         true,
         {{"0.0.0.0", "255.255.255.0"},
          kLan,
          {"10.1.2.3", "255.0.0.0"},
          {"169.254.7.8", "255.255.0.0"},
          {"192.168.1.20", "255.255.255.0"}}},
        {"eth1", PLATFORM_IFTYPE_ETHERNET, "", false, {{"169.254.3.4", "255.255.0.0"}}},
        {"eth2",
         PLATFORM_IFTYPE_ETHERNET,
         "",
         false,
         {{"10.9.8.7", "255.255.255.0"}, {"0.0.0.0", "0.0.0.0"}}},
        {"lo", PLATFORM_IFTYPE_LOOPBACK, "", false, {{"127.0.0.1", "255.0.0.0"}}},
    });
    NetenvAdapter* table = nullptr;
    ASSERT_EQ(list.Build(&table), 0);

    EXPECT_EQ(ListedAddresses(table[0]),
              (std::vector<std::string>{"192.168.1.10", "169.254.7.8", "192.168.1.20"}));
    EXPECT_EQ(ListedAddresses(table[1]), std::vector<std::string>{"169.254.3.4"});
    EXPECT_EQ(ListedAddresses(table[2]), std::vector<std::string>{"10.9.8.7"});
    EXPECT_EQ(ListedAddresses(table[3]), std::vector<std::string>{"127.0.0.1"});

    // A link-local-only adapter without gateway still lists its address, marked link-local and public.
    const NetenvAddressEntry& linkLocal = table[1].addresses[0];
    EXPECT_EQ(linkLocal.linkLocal, 1u);
    EXPECT_EQ(linkLocal.isPublic, 1u);
    EXPECT_STREQ(linkLocal.maskText, "255.255.0.0");
    // 200 is the first input row of the second adapter, carried through unchanged.
    EXPECT_EQ(linkLocal.context, 200u);

    const NetenvAddressEntry& lan = table[0].addresses[0];
    EXPECT_EQ(lan.address, Ip("192.168.1.10"));
    EXPECT_EQ(lan.mask, Ip("255.255.255.0"));
    EXPECT_EQ(lan.linkLocal, 0u);
    EXPECT_EQ(lan.isPublic, 0u);
    EXPECT_EQ(lan.context, 101u);
    // The spare entry after the listed ones, for the keeper's alias, is there and empty.
    EXPECT_EQ(table[0].addresses[3].address, 0u);
    EXPECT_EQ(table[0].addresses[3].addressText[0], '\0');

    // Every entry repeats the adapter count, not just the first.
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(table[i].adapterCount, 4u);
    EXPECT_EQ(table[0].interfaceIndex, 1u);
    EXPECT_STREQ(table[0].name, "eth0");
    EXPECT_EQ(table[0].type, static_cast<uint32_t>(NETENV_TYPE_ETHERNET));
    EXPECT_EQ(table[3].type, static_cast<uint32_t>(NETENV_TYPE_LOOPBACK));
    EXPECT_EQ(table[0].dhcpEnabled, 1u);
    EXPECT_EQ(table[0].gateway, Ip("192.168.1.1"));
    EXPECT_STREQ(table[0].gatewayText, "192.168.1.1");
    // An adapter with no gateway still gets gateway text, 0.0.0.0.
    EXPECT_STREQ(table[1].gatewayText, "0.0.0.0");
    EXPECT_EQ(table[0].hardwareAddressLength, 6u);

    NetenvDetector_FreeAdapterTable(&table);
    EXPECT_EQ(table, nullptr);
}

TEST(NetenvAdapterTable, MapsSystemTypes) {
    // Paired by position with tableTypes. 71 and 0 both map to 0, as any unmapped type is expected
    // to.
    const uint32_t systemTypes[] = {1, 6, 9, 15, 23, 24, 28, 71, 0};
    const uint32_t tableTypes[] = {1, 2, 3, 4, 5, 6, 7, 0, 0};
    std::vector<AdapterShape> shapes;
    for (uint32_t type : systemTypes)
        shapes.push_back({"if", type, "", false, {}});
    NetenvAdapter* table = nullptr;
    ASSERT_EQ(AdapterList(shapes).Build(&table), 0);
    for (size_t i = 0; i < shapes.size(); ++i) {
        EXPECT_EQ(table[i].type, tableTypes[i]) << "system type " << systemTypes[i];
        EXPECT_EQ(table[i].addressCount, 0u);
    }
    NetenvDetector_FreeAdapterTable(&table);
}

// Over 16 bytes (InfiniBand reports 20) the adapter is listed without a hardware address; the table and
// the adapter's other fields stay whole.
TEST(NetenvAdapterTable, KeepsFirstEightHardwareBytesAndDropsAnAddressOverSixteen) {
    // length is what the platform reports, lengthListed what the table records, bytesKept how many
    // leading bytes are copied. For example, 16 is recorded as 16 with only 8 bytes copied, and 17
    // records 0 and copies nothing.
    struct Case {
        uint32_t length;
        uint32_t lengthListed;
        uint32_t bytesKept;
    };
    const Case cases[] = {{0, 0, 0}, {6, 6, 6}, {8, 8, 8}, {16, 16, 8}, {17, 0, 0}, {20, 0, 0}};
    for (const Case& c : cases) {
        // The odd length sits between two ordinary adapters.
        AdapterShape ordinary{"eth0", PLATFORM_IFTYPE_ETHERNET, "", false, {kLan}};
        AdapterShape odd{"ib0", PLATFORM_IFTYPE_OTHER, "", false, {kLan}, c.length};
        NetenvAdapter* table = nullptr;
        // The ordinary adapters on both sides show that an odd length does not shift or corrupt
        // its neighbours in the table.
        ASSERT_EQ(AdapterList({ordinary, odd, ordinary}).Build(&table), 0) << c.length;
        EXPECT_STREQ(table[1].name, "ib0");
        EXPECT_EQ(table[1].addressCount, 1u);
        EXPECT_EQ(table[2].hardwareAddressLength, 6u);
        EXPECT_EQ(table[1].hardwareAddressLength, c.lengthListed);
        // The source holds A8 and beyond past byte 8, so a zero there proves the builder stopped
        // copying.
        for (uint32_t b = 0; b < NETENV_HWADDR_SIZE; ++b)
            EXPECT_EQ(table[1].hardwareAddress[b], b < c.bytesKept ? 0xA0 + b : 0)
                << c.length << " byte " << b;
        NetenvDetector_FreeAdapterTable(&table);
    }
}

struct QueryCase {
    const char* name;
    std::vector<AdapterShape> adapters;
    // Expected positions in the table: adapter index, and address index within that adapter's
    // listed entries.
    int32_t publicAdapter, publicAddress, pppAdapter, dhcpAdapter; // -1 when none
};

class NetenvAdapterQueries : public testing::TestWithParam<QueryCase> {};

TEST_P(NetenvAdapterQueries, FindThePppDhcpAndPublicAdapters) {
    const QueryCase& c = GetParam();
    NetenvAdapter* table = nullptr;
    ASSERT_EQ(AdapterList(c.adapters).Build(&table), 0);

    // Outputs start at 7 so the test sees them overwritten in the not-found case too.
    uint32_t found = 7;
    int32_t adapter = 7, address = 7;
    EXPECT_EQ(NetenvDetector_HasPublicIP(table, &found, &adapter, &address), 0);
    EXPECT_EQ(found, c.publicAdapter >= 0 ? 1u : 0u);
    EXPECT_EQ(adapter, c.publicAdapter);
    EXPECT_EQ(address, c.publicAddress);

    EXPECT_EQ(NetenvDetector_EnablePPPoE(table, &found, &adapter), 0);
    EXPECT_EQ(found, c.pppAdapter >= 0 ? 1u : 0u);
    EXPECT_EQ(adapter, c.pppAdapter);

    EXPECT_EQ(NetenvDetector_EnableDHCP(table, &found, &adapter), 0);
    EXPECT_EQ(found, c.dhcpAdapter >= 0 ? 1u : 0u);
    EXPECT_EQ(adapter, c.dhcpAdapter);
    NetenvDetector_FreeAdapterTable(&table);
}

const AddressSpec kPublicA{"203.0.113.5", "255.255.255.0"};
const AddressSpec kPublicA2{"203.0.113.6", "255.255.255.0"};
const AddressSpec kPublicB{"198.51.100.9", "255.255.255.0"};

INSTANTIATE_TEST_SUITE_P(
    Tables, NetenvAdapterQueries,
    testing::Values(QueryCase{"PrivateOnly",
                              {{"eth0", PLATFORM_IFTYPE_ETHERNET, "192.168.1.1", false, {kLan}}},
                              -1,
                              -1,
                              -1,
                              -1},
                    QueryCase{"PublicOnTwoAdaptersReportsTheLater",
                              {{"eth0", PLATFORM_IFTYPE_ETHERNET, "203.0.113.1", true, {kPublicA, kPublicA2}},
                               {"eth1", PLATFORM_IFTYPE_ETHERNET, "198.51.100.1", false, {kPublicB}}},
                              1,
                              0,
                              -1,
                              0},
                    QueryCase{"FirstPublicAddressOfTheAdapterCounts",
                              {{"eth0",
                                PLATFORM_IFTYPE_ETHERNET,
                                "203.0.113.1",
                                false,
                                {{"169.254.1.1", "255.255.0.0"}, kPublicA, kPublicA2}}},
                              0,
                              1,
                              -1,
                              -1},
                    QueryCase{
                        "PublicWithoutGatewayOrLinkLocalDoesNotCount",
                        {{"eth0", PLATFORM_IFTYPE_ETHERNET, "", false, {kPublicA}},
                         {"eth1", PLATFORM_IFTYPE_ETHERNET, "", false, {{"169.254.3.4", "255.255.0.0"}}},
                         {"lo", PLATFORM_IFTYPE_LOOPBACK, "", false, {{"127.0.0.1", "255.0.0.0"}}}},
                        -1,
                        -1,
                        -1,
                        -1},
                    QueryCase{"FirstPppAndFirstDhcpAdapter",
                              {{"eth0", PLATFORM_IFTYPE_ETHERNET, "192.168.1.1", false, {kLan}},
                               {"ppp0", PLATFORM_IFTYPE_PPP, "198.51.100.1", true, {kPublicB}},
                               {"eth1", PLATFORM_IFTYPE_ETHERNET, "192.168.1.1", true, {kLan}},
                               {"ppp1", PLATFORM_IFTYPE_PPP, "", false, {}}},
                              1,
                              0,
                              1,
                              1}),
    [](const testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

// With a null table, HasPublicIP returns -1 after resetting found to 0 and both indexes to -1. A
// missing output pointer is reported as NETENV_E_NO_OUTPUT even when the table is null too.
TEST(NetenvAdapterQueriesArguments, MissingOutputsAndTable) {
    uint32_t found = 7;
    int32_t adapter = 7, address = 7;
    EXPECT_EQ(NetenvDetector_HasPublicIP(nullptr, &found, &adapter, &address), -1);
    EXPECT_EQ(found, 0u);
    EXPECT_EQ(adapter, -1);
    EXPECT_EQ(address, -1);
    EXPECT_EQ(NetenvDetector_HasPublicIP(nullptr, &found, &adapter, nullptr), NETENV_E_NO_OUTPUT);
    EXPECT_EQ(NetenvDetector_EnablePPPoE(nullptr, nullptr, &adapter), NETENV_E_NO_OUTPUT);
    EXPECT_EQ(NetenvDetector_EnableDHCP(nullptr, &found, nullptr), NETENV_E_NO_OUTPUT);
}

TEST(NetenvInterfaceIndexList, DropsConsecutiveRepeatsAndRespectsCapacity) {
    struct Case {
        std::vector<uint32_t> rowIndexes;
        uint32_t capacity;
        int32_t result;
        int32_t lastPosition;
        std::vector<uint32_t> written;
    };
    // Only consecutive repeats are dropped: {2,5,2} keeps all three. {2,2,5} fits exactly into
    // capacity 2 after deduplication. {2,3,5} overflows, returns -1 and leaves the first two
    // written. lastPosition is the last index written, or -1 when none.
    const Case cases[] = {
        {{2, 2, 5}, 32, 0, 1, {2, 5}}, {{2, 5, 2}, 32, 0, 2, {2, 5, 2}}, {{}, 32, 0, -1, {}},
        {{2, 2, 5}, 2, 0, 1, {2, 5}},  {{2, 3, 5}, 2, -1, 1, {2, 3}},    {{7}, 0, -1, -1, {}},
    };
    for (const Case& c : cases) {
        std::vector<PlatformAddressRow> rows;
        for (uint32_t index : c.rowIndexes)
            rows.push_back({0, 0, 0, index});
        // The extra slot at list[capacity] holds 0xFFFF as a guard that catches any write past the
        // capacity.
        std::vector<uint32_t> list(c.capacity + 1, 0xFFFF);
        int32_t lastPosition = 99;
        EXPECT_EQ(NetenvAddressTable_CollectInterfaceIndexes(rows.data(), static_cast<uint32_t>(rows.size()),
                                                             list.data(), c.capacity, &lastPosition),
                  c.result);
        EXPECT_EQ(lastPosition, c.lastPosition);
        EXPECT_EQ(std::vector<uint32_t>(list.begin(), list.begin() + c.written.size()), c.written);
        EXPECT_EQ(list[c.capacity], 0xFFFFu) << "nothing written past the capacity";
    }
}

} // namespace
