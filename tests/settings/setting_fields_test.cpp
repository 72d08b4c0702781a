// The CLI names of the settings: a setup given as NAME=VALUE pairs, saved in the table's order through the
// settings model, reaches the keeper as the wizard's pages would hand it over; loaded values read back
// under their CLI words.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "settings/data_provider.h"
#include "settings/setting_fields.h"
#include "settings/setting_texts.h"
#include "tests/support/recording_settings_keeper.h"
#include "tests/support/scripted_prompter.h"

namespace {

using testing::ElementsAre;

// Saves NAME=VALUE pairs as the CLI's setup would: every named field in table order, then each commit
// field the named fields need, once.
void SaveByName(IDataProvider& provider, const std::vector<std::pair<std::string, std::string>>& values) {
    // SettingFields_Table fills count, and the loop below walks exactly that many entries.
    size_t count = 0;
    const SettingFieldName* table = SettingFields_Table(&count);
    // A std::set keeps each commit field once, however many named fields share it. It also walks
    // them in ascending field number, not in the order they were met.
    std::set<int32_t> commits;
    // Looping over the table, not over values, is what makes the table's order the order of
    // saving. A pair whose name matches no cliName is skipped without a word.
    for (size_t i = 0; i < count; ++i) {
        for (const auto& [name, value] : values) {
            // Names are compared exactly. A name given twice would be converted and set twice, the
            // later pair last.
            if (name != table[i].cliName)
                continue;
            std::string text;
            // An ASSERT in a void helper returns only from SaveByName, so the test goes on,
            // already marked failed, without the remaining fields.
            ASSERT_TRUE(SettingFields_FieldText(table[i], value, &text)) << name << "=" << value;
            // The provider gets the field text that SettingFields_FieldText made from the CLI
            // word, not the word itself.
            provider.SetField(table[i].field, text);
            if (table[i].commitField != kNoCommit)
                commits.insert(table[i].commitField);
        }
    }
    // Commit fields are set only after every named field has been set.
    for (int32_t commit : commits)
        provider.SetField(commit, setting_texts::kBatchSaving);
}

// The keeper gets grouped calls, not one call per pair. For example, ddns_host "lobby" and
// ddns_domain "cams.example.net" arrive joined as "lobby.cams.example.net", and date and time
// arrive together in one SetManualDateTime.
TEST(SettingFieldNames, ASetupByNameReachesTheKeeperInTheWizardsOrder) {
    RecordingSettingsKeeper keeper;
    CScriptedPrompter prompter;
    DataProvider provider(keeper, false, prompter);

    // Given in an order of their own: the table decides the order of saving.
    SaveByName(provider, {{"ddns_host", "lobby"},
                          {"ddns_domain", "cams.example.net"},
                          {"ddns_enabled", "true"},
                          {"ddns_provider", "custom"},
                          {"ddns_server", "ddns.example.net"},
                          {"ddns_email", "a@example.net"},
                          {"ddns_key", "k3y"},
                          {"date_time_mode", "manual"},
                          {"time", "13:45:00"},
                          {"date", "2024/02/29"},
                          {"wireless_ssid", "lab-net"},
                          {"wireless_mode", "ad-hoc"},
                          {"wireless_encryption", "wpa2-psk"},
                          {"wireless_algorithm", "aes"},
                          {"wireless_key_length", "128"},
                          {"wireless_default_key", "2"},
                          {"dhcp", "false"},
                          {"upnp_port_forwarding", "auto"},
                          {"host_name", "lobby-cam"}});

    // Nineteen pairs become seven calls. The seven wireless pairs arrive as a single
    // SetWirelessConfig(lab-net), whose other values are checked on lastWireless below.
    // SetNetworkType(0) appears although no pair names a network type.
    EXPECT_THAT(keeper.calls,
                ElementsAre("SetHostName(lobby-cam)", "SetNetworkType(0)", "SetDhcp(0)", "SetUpnpPortForwarding(1)",
                            "SetManualDateTime(2024/02/29,13:45:00)",
                            "SetDdnsSettings(24,ddns.example.net,lobby.cams.example.net,a@example.net,k3y)",
                            "SetWirelessConfig(lab-net)"));
    // The wireless words reach the keeper as numbers: "ad-hoc" as 2, "wpa2-psk" as 3 and "aes" as
    // 2. Key length 128 and default key 2 arrive as given.
    EXPECT_EQ(2u, keeper.lastWireless.mode);
    EXPECT_EQ(3u, keeper.lastWireless.encryption);
    EXPECT_EQ(2u, keeper.lastWireless.algorithm);
    EXPECT_EQ(128, keeper.lastWireless.keyLength);
    EXPECT_EQ(2u, keeper.lastWireless.defaultKey);
}

TEST(SettingFieldNames, LoadedValuesReadBackAsCliWordsAndUnknownWordsAreRefused) {
    RecordingSettingsKeeper keeper;
    // These raw numbers are what the cases below expect to read back as words, for example
    // dateTimeMode 3 as "auto" and encryption 2 as "wpa-psk".
    keeper.settings.dateTimeMode = 3;
    keeper.settings.wirelessConfig.encryption = 2;
    keeper.settings.wirelessConfig.defaultKey = 4;
    keeper.settings.ddns.enabled = true;
    keeper.settings.hostName = "lobby-cam";
    CScriptedPrompter prompter;
    // The provider is built over the keeper whose settings were filled above, and GetField is
    // expected to reflect those loaded values.
    DataProvider provider(keeper, true, prompter);

    // upnp_port_forwarding is not set on keeper.settings, so "auto" is what its default reads back
    // as.
    const std::pair<const char*, const char*> cases[] = {
        {"date_time_mode", "auto"},  {"wireless_encryption", "wpa-psk"}, {"wireless_default_key", "4"},
        {"ddns_enabled", "true"},    {"upnp_port_forwarding", "auto"},   {"host_name", "lobby-cam"},
    };
    for (const auto& [name, cliValue] : cases) {
        // Find returns nullptr for a name outside the table. The ASSERT ends the loop before that
        // pointer would be dereferenced.
        const SettingFieldName* entry = SettingFields_Find(name);
        ASSERT_NE(nullptr, entry) << name;
        EXPECT_EQ(cliValue, SettingFields_CliValue(*entry, provider.GetField(entry->field))) << name;
    }

    std::string text;
    // A word outside a field's own list is refused: "WEP" here for encryption, and "yes" for dhcp,
    // which takes "true" and "false".
    EXPECT_FALSE(SettingFields_FieldText(*SettingFields_Find("wireless_encryption"), "WEP", &text));
    EXPECT_FALSE(SettingFields_FieldText(*SettingFields_Find("dhcp"), "yes", &text));
    EXPECT_EQ(nullptr, SettingFields_Find("rtcp_video_port"));
}

TEST(SettingFieldNames, EverySecretIsMarked) {
    for (const char* name : {"root_password", "pppoe_password", "ddns_key", "wireless_key1", "wireless_key4",
                             "wireless_pre_shared_key"})
        EXPECT_TRUE(SettingFields_Find(name)->secret) << name;
    // ddns_email belongs to the same group as ddns_key yet is not secret, so the flag is set field
    // by field.
    EXPECT_FALSE(SettingFields_Find("ddns_email")->secret);
}

} // namespace
