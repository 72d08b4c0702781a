// The legacy name table: names to item codes and indexes per family, the NTP switch read as an update
// interval, the group listing, and where the items live in "config.ini".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/os_result.h"
#include "devctl/legacy/legacy_items.h"
#include "devctl/legacy/legacy_name_data.h"
#include "devctl/legacy/legacy_names.h"

namespace {

struct Translation {
    int32_t result;
    int32_t code;
    int32_t index;
};

Translation Translate(const std::string& name, int32_t family = 1) {
    Translation t{0, -1, -1};
    t.result = LegacyNames_Translate(name.c_str(), family, &t.code, &t.index);
    return t;
}

struct KnownName {
    const char* name;
    int32_t code;
    int32_t index;
};

TEST(LegacyNamesTest, KnownNamesGiveTheirItemAndIndex) {
    const KnownName cases[] = {
        {"system_hostname", LEGACY_ITEM_HOST_NAME, 0},
        {"system_info_firmwareversion", LEGACY_ITEM_SOFTWARE_VERSION, 0},
        {"server_i3_ftp_port", LEGACY_ITEM_FTP_SERVER_PORT, 3},
        {"server_i0_email_address", LEGACY_ITEM_EMAIL_SERVER, 0},
        {"server_i4_ftp_passive", LEGACY_ITEM_FTP_PASSIVE, 4},
        {"network_ftp_port", LEGACY_ITEM_FTP_PORT, 0},
        {"network_resetip", LEGACY_ITEM_INSTALL_ENABLED, 0},
        {"motion_c0_win_i2_left", LEGACY_ITEM_WINDOW_LEFT, 2},
        {"wireless_key1", LEGACY_ITEM_KEY, 1},
        {"wireless_key4", LEGACY_ITEM_KEY, 4},
        {"wireless_keyselect", LEGACY_ITEM_KEY_SELECT, 0},
        // The index word "s#" beside the literal "s0" of the multicast names: both branches are reached.
        {"network_rtsp_s1_accessname", LEGACY_ITEM_STREAM_ACCESS_NAME, 1},
        {"network_rtsp_s0_accessname", LEGACY_ITEM_STREAM_ACCESS_NAME, 0},
        {"network_rtsp_s0_multicast_ttl", LEGACY_ITEM_MULTICAST_TTL, 0},
        // A word that ends one name and goes on in others.
        {"security_user", LEGACY_ITEM_USERS, 0},
        {"security_user_i0_pass", LEGACY_ITEM_USER_PASSWORD, 0},
        {"security_pass", LEGACY_ITEM_USER_PASSWORD, 0},
        {"security_user_i9_name", LEGACY_ITEM_USER_NAME, 9},
        {"camctrl_c0_preset_i7_tilt", LEGACY_ITEM_PRESET_TILT, 7},
        {"alert_mdChannelenabled", LEGACY_ITEM_MOTION_CHANNEL_ENABLED, 0},
        {"alert_timetosnapthotafterevent", LEGACY_ITEM_SNAPSHOTS_AFTER_EVENT, 0},
        {"capability_audio_extmic", LEGACY_ITEM_EXTERNAL_MICROPHONE, 0},
        {"upnpportforwarding_enable", LEGACY_ITEM_PORT_FORWARDING_ENABLED, 0},
    };
    for (const KnownName& c : cases) {
        Translation t = Translate(c.name);
        EXPECT_EQ(t.result, OS_OK) << c.name;
        EXPECT_EQ(t.code, c.code) << c.name;
        EXPECT_EQ(t.index, c.index) << c.name;
    }
}

TEST(LegacyNamesTest, UnknownNamesAreRefused) {
    const std::string cases[] = {
        "",
        "system",
        "system_",
        "_system_hostname",
        "system__hostname",
        "system_hostname_",
        "system_hostname_extra",
        "System_hostname", // words are compared as spelled
        "alert_mdchannelenabled",
        "server_i5_ftp_port", // five servers, i0 to i4
        "server_i03_ftp_port",
        "server_i_ftp_port",
        "server_i-1_ftp_port",
        "server_i+1_ftp_port",
        "server_x3_ftp_port",
        "wireless_key0",
        "wireless_key5",
        "network_rtsp_s2_accessname",
        "network_rtsp_s1_multicast_ttl", // only stream 0 has multicast items
        "motion_c0_win_i3_left",
        "camctrl_c0_preset_i10_name",
        "network_http_alternateport",
        "a_b_c_d_e_f_g_h_i_j_k",                       // eleven words
        std::string(LEGACY_NAME_MAX + 1, 'x'),         // too long
        "system_" + std::string(LEGACY_NAME_MAX, 'h'), // too long, with a known first word
    };
    for (const std::string& name : cases) {
        Translation t = Translate(name);
        EXPECT_EQ(t.result, LEGACY_E_NAME_NOT_IN_TABLE) << name;
        EXPECT_EQ(t.code, -1) << name << ": the out values are left alone";
    }
    int32_t code;
    int32_t index;
    EXPECT_EQ(LegacyNames_Translate(nullptr, 1, &code, &index), OS_E_BAD_ARGUMENT);
    EXPECT_EQ(LegacyNames_Translate("system_hostname", 1, nullptr, &index), OS_E_BAD_ARGUMENT);
}

TEST(LegacyNamesTest, FamiliesThreeAndFourKeepNtpItemsElsewhere) {
    int32_t ntpEnabled = Translate("network_ntpenabled").code;
    for (int32_t family : {-1, 1, 2}) {
        EXPECT_EQ(Translate("system_ntp", family).code, LEGACY_ITEM_SYSTEM_NTP_SERVER) << family;
        EXPECT_EQ(Translate("system_updateinterval", family).code, LEGACY_ITEM_UPDATE_INTERVAL) << family;
        EXPECT_NE(Translate("system_updateinterval", family).code, ntpEnabled) << family;
    }
    for (int32_t family : {3, 4}) {
        EXPECT_EQ(Translate("system_ntp", family).code, LEGACY_ITEM_NETWORK_NTP_SERVER) << family;
        EXPECT_EQ(Translate("system_updateinterval", family).code, ntpEnabled) << family;
        EXPECT_EQ(Translate("network_ntpenabled", family).code, ntpEnabled) << family;
        // Every other name is the same in every family.
        EXPECT_EQ(Translate("system_hostname", family).code, LEGACY_ITEM_HOST_NAME) << family;
    }
}

TEST(LegacyNamesTest, TheNtpSwitchReadsAsAnUpdateInterval) {
    const std::pair<const char*, const char*> cases[] = {
        {"yes", "3600"}, {"YES", "3600"},  {"Yes", "3600"}, {"no", "0"}, {"NO", "0"},
        {"No", "0"},     {"yes ", "yes "}, {"1", "1"},      {"", ""},
    };
    // On a family-3 device, system_updateinterval reads the NTP switch.
    Translation t = Translate("system_updateinterval", 3);
    ASSERT_EQ(t.result, OS_OK);
    for (const auto& [stored, read] : cases)
        EXPECT_STREQ(LegacyNames_ValueForRead(t.code, stored), read) << stored;
    // Any other item is read as stored.
    EXPECT_STREQ(LegacyNames_ValueForRead(Translate("system_updateinterval", 1).code, "yes"), "yes");
    EXPECT_STREQ(LegacyNames_ValueForRead(LEGACY_ITEM_UPNP_ENABLED, "NO"), "NO");
}

// A switch written as "1" or "0" lands in the spelling of the YES/NO word the item holds; other values, other
// stored texts and a new item take the value as given.
TEST(LegacyNames, SwitchesAreWrittenInTheItemsOwnSpelling) {
    const struct {
        const char* stored;
        const char* value;
        const char* written;
    } cases[] = {
        {"NO", "0", "NO"},    {"NO", "1", "YES"}, {"YES", "0", "NO"}, {"yes", "1", "yes"},
        {"no", "0", "no"},    {"Yes", "0", "No"}, {"No", "1", "Yes"}, {"0", "1", "1"},
        {"NO", "YES", "YES"}, {"NO", "10", "10"}, {"lan", "1", "1"},  {nullptr, "1", "1"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(LegacyNames_ValueForWrite(c.stored, c.value), c.written)
            << (c.stored ? c.stored : "(none)") << " <- " << c.value;
}

// The members of a listing, and its length.
struct Listing {
    int32_t result;
    std::vector<std::string> members;
    uint32_t size;
};

Listing ListGroup(const char* group, uint32_t bufferSize = 4096) {
    std::vector<char> buffer(bufferSize + 1, '\x7f');
    Listing listing{0, {}, bufferSize};
    listing.result = LegacyNames_ListGroup(group, buffer.data(), &listing.size);
    EXPECT_EQ(buffer[bufferSize], '\x7f') << group << ": written past the buffer";
    if (listing.result != OS_OK)
        return listing;
    for (const char* at = buffer.data(); *at; at += std::strlen(at) + 1)
        listing.members.emplace_back(at);
    return listing;
}

using Members = std::vector<std::string>;

TEST(LegacyNamesTest, GroupListingNamesEachNextWordOnce) {
    EXPECT_EQ(ListGroup("network").members, (Members{"resetip",
                                                     "ipaddress",
                                                     "subnet",
                                                     "router",
                                                     "dns1",
                                                     "dns2",
                                                     "bandwidthlimit",
                                                     "controlport",
                                                     "ntpenabled",
                                                     "pppenabled",
                                                     "ethernetaddress",
                                                     "audioport",
                                                     "videoport",
                                                     "type",
                                                     "publicip",
                                                     "ftp",
                                                     "http",
                                                     "pppoe",
                                                     "rtp",
                                                     "rtsp"}));
    EXPECT_EQ(ListGroup("server").members, (Members{"i0", "i1", "i2", "i3", "i4"}));
    EXPECT_EQ(ListGroup("server_i3_ftp").members,
              (Members{"address", "port", "username", "passwd", "location", "passive"}));
    EXPECT_EQ(ListGroup("network_rtsp").members, (Members{"port", "accessname", "s0", "s1"}));
    EXPECT_EQ(ListGroup("security").members, (Members{"usercount", "user", "name", "pass"}));
    // The names listed twice give their word once.
    Members alert = ListGroup("alert").members;
    EXPECT_EQ(std::count(alert.begin(), alert.end(), "uploadmethod"), 1);
    EXPECT_EQ(std::count(alert.begin(), alert.end(), "mdChannelenabled"), 1);
    Members channel = ListGroup("videoin_c0").members;
    EXPECT_EQ(std::count(channel.begin(), channel.end(), "imprinttimestamp"), 1);
    // "upnp" is no prefix of "upnpportforwarding": a group ends at its "_".
    EXPECT_EQ(ListGroup("upnp").members, (Members{"enable", "customenable", "servername"}));

    Listing none = ListGroup("nosuchgroup");
    EXPECT_EQ(none.result, OS_OK);
    EXPECT_TRUE(none.members.empty());
    EXPECT_EQ(none.size, 1u) << "the empty list is its closing NUL";
}

TEST(LegacyNamesTest, GroupListingThatDoesNotFitIsRefused) {
    // "i0" to "i4", each with its NUL, and the closing NUL.
    const uint32_t needed = 5 * 3 + 1;
    Listing exact = ListGroup("server", needed);
    EXPECT_EQ(exact.result, OS_OK);
    EXPECT_EQ(exact.size, needed);
    EXPECT_EQ(exact.members.size(), 5u);

    Listing tight = ListGroup("server", needed - 1);
    EXPECT_EQ(tight.result, LEGACY_E_GROUP_OVERFLOW);
    EXPECT_EQ(tight.size, needed) << "the size needed is reported";
    EXPECT_EQ(ListGroup("nosuchgroup", 0).result, LEGACY_E_GROUP_OVERFLOW);

    uint32_t size = 16;
    char buffer[16];
    EXPECT_EQ(LegacyNames_ListGroup(nullptr, buffer, &size), OS_E_BAD_ARGUMENT);
    EXPECT_EQ(LegacyNames_ListGroup("server", buffer, nullptr), OS_E_BAD_ARGUMENT);
}

// Every name the group listing walks translates, and no two of them share an item and index: a name
// that landed on another's item would overwrite that setting on the device.
TEST(LegacyNamesTest, EveryListedNameHasAnItemOfItsOwn) {
    std::set<std::string> names;
    std::set<std::pair<int32_t, int32_t>> items;
    for (size_t i = 0; i < legacy::kListedNameCount; ++i) {
        std::string name = legacy::kListedNames[i];
        Translation t = Translate(name);
        ASSERT_EQ(t.result, OS_OK) << name;
        const LegacyItem* item = LegacyItems_Find(t.code);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_TRUE(t.index == 0 || item->indexed) << name << ": an index needs an indexed item";
        if (names.insert(name).second) {
            EXPECT_TRUE(items.insert({t.code, t.index}).second) << name << " shares its item";
        }
    }
}

// Every item code names one item of a known section, and no two codes name the same line of the file.
TEST(LegacyItemsTest, EveryCodeNamesAnItemOfItsOwn) {
    const std::set<std::string> sections = {"SYSTEM",  "SYSTEM ADDON",   "NETWORK", "WIRELESS", "DDNS",
                                            "UPNP",    "VIDEO",          "AUDIO",   "LAYOUT",   "ALERT",
                                            "FEATURE", "CAMERA CONTROL", "DEMO"};
    std::set<std::pair<std::string, std::string>> places;
    for (int32_t code = LEGACY_ITEM_NONE + 1; code < LEGACY_ITEM_END; ++code) {
        const LegacyItem* item = LegacyItems_Find(code);
        ASSERT_NE(item, nullptr) << code;
        EXPECT_EQ(sections.count(item->section), 1u) << item->section;
        EXPECT_TRUE(places.insert({item->section, item->item}).second) << item->section << " " << item->item;
    }
    EXPECT_EQ(LegacyItems_Find(LEGACY_ITEM_NONE), nullptr);
    EXPECT_EQ(LegacyItems_Find(LEGACY_ITEM_END), nullptr);
    EXPECT_EQ(LegacyItems_Find(-1), nullptr);
}

} // namespace
