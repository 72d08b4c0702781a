/*
 * Checks that platform::InterfaceTypeFromArphrd turns each kernel ARPHRD_* link type into the
 * program's PLATFORM_IFTYPE_* number, one parameter row per case. Both SLIP variants map to the
 * SLIP number, and tunnel and 802.11 links map to the catch-all OTHER value.
 */
#include <gtest/gtest.h>

#include <net/if_arp.h>

#include "platform/interface_type.h"
#include "platform/network_adapters.h"

namespace {

struct TypeCase {
    unsigned int arphrd;
    uint32_t expected;
};

class InterfaceType : public ::testing::TestWithParam<TypeCase> {};

// PPP, token ring, FDDI and SLIP links cannot be made in a test namespace; their numbers are checked here.
TEST_P(InterfaceType, KernelLinkTypeToTheProgramsNumbering) {
    // The streamed ARPHRD number labels a failing row, since gtest names parameter rows only by
    // their index.
    EXPECT_EQ(GetParam().expected, platform::InterfaceTypeFromArphrd(GetParam().arphrd)) << GetParam().arphrd;
}

INSTANTIATE_TEST_SUITE_P(Table, InterfaceType,
                         ::testing::Values(TypeCase{ARPHRD_ETHER, PLATFORM_IFTYPE_ETHERNET},
                                           TypeCase{ARPHRD_PPP, PLATFORM_IFTYPE_PPP},
                                           TypeCase{ARPHRD_LOOPBACK, PLATFORM_IFTYPE_LOOPBACK},
                                           TypeCase{ARPHRD_IEEE802_TR, PLATFORM_IFTYPE_TOKEN_RING},
                                           TypeCase{ARPHRD_FDDI, PLATFORM_IFTYPE_FDDI},
                                           TypeCase{ARPHRD_SLIP, PLATFORM_IFTYPE_SLIP},
                                           TypeCase{ARPHRD_CSLIP, PLATFORM_IFTYPE_SLIP},
                                           TypeCase{ARPHRD_TUNNEL, PLATFORM_IFTYPE_OTHER},
                                           TypeCase{ARPHRD_IEEE80211, PLATFORM_IFTYPE_OTHER}));

} // namespace
