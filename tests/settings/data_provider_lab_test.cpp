// The settings model over a real server keeper, loaded from simulated devices: the DDNS fields split the
// device's host name as loaded, and saved fields reach the keeper, which refuses what is over its limits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/os_result.h"
#include "brand/brand.h"
#include "settings/data_provider.h"
#include "settings/setting_fields.h"
#include "settings/setting_texts.h"
#include "tests/keeper/server_keeper_lab_fixture.h"

namespace server_keeper_test {
namespace {

using namespace setting_texts;

using SettingsModelLab = ServerKeeperLab;

TEST_F(SettingsModelLab, DdnsFieldsSplitTheLoadedHostName) {
    const std::string maker = brand::kMakerDdnsDomain;
    const struct {
        const char* address;
        const char* host;
        std::string domain;
        const char* provider;
    } cases[] = {
        // A custom server with a host name without a dot: the whole name is both host and domain.
        {kLocked, "gate2", "gate2", kDdnsProviderCustom},
        {kGen4, "gate4", maker, kDdnsProviderMaker},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CServerKeeper> keeper;
        ASSERT_EQ(OS_OK, CreateLocked(c.address, &keeper)) << c.address;
        DataProvider provider(*keeper, false, prompter_);
        EXPECT_EQ(c.host, provider.GetField(kFieldDdnsHost)) << c.address;
        EXPECT_EQ(c.domain, provider.GetField(kFieldDdnsDomain)) << c.address;
        EXPECT_EQ(c.provider, provider.GetField(kFieldDdnsProvider)) << c.address;
    }
}

TEST_F(SettingsModelLab, SavedFieldsReachTheKeeperWithinItsLimits) {
    std::unique_ptr<CServerKeeper> keeper;
    ASSERT_EQ(OS_OK, CreateLocked(kLocked, &keeper));
    DataProvider provider(*keeper, false, prompter_);
    const size_t promptsBefore = prompter_.Lines().size();

    EXPECT_EQ(OS_OK, provider.SetField(kFieldHostName, "Hall 3"));
    EXPECT_EQ(OS_E_BAD_ARGUMENT, provider.SetField(kFieldHostName, std::string(129, 'h')));
    EXPECT_EQ("Hall 3", provider.GetField(kFieldHostName));
    ASSERT_EQ(promptsBefore + 1, prompter_.Lines().size());
    EXPECT_EQ("Hostname Setting Error|Hostname setting error! Please check your input.", prompter_.Lines().back());

    EXPECT_EQ(OS_OK, provider.SetField(kFieldIpAddress, "10.61.1.41"));
    EXPECT_EQ("10.61.1.41", provider.GetField(kFieldIpAddress));
    EXPECT_EQ(OS_E_BAD_ARGUMENT, provider.SetField(kFieldIpAddress, "10.61.101.141.12")); // 16 characters
    EXPECT_EQ("10.61.1.41", provider.GetField(kFieldIpAddress));
}

TEST_F(SettingsModelLab, DdnsReachesTheKeeperOnlyAtItsCommit) {
    std::unique_ptr<CServerKeeper> keeper;
    ASSERT_EQ(OS_OK, CreateLocked(kGen7, &keeper));
    DataProvider provider(*keeper, false, prompter_);
    const std::string maker = brand::kMakerDdnsDomain;

    // The DDNS page's order: the domain before the host, then the commit.
    for (const auto& [field, text] : std::initializer_list<std::pair<int32_t, std::string>>{
             {kFieldDdnsEnabled, kTrue},
             {kFieldDdnsDomain, maker},
             {kFieldDdnsHost, "hall"},
             {kFieldDdnsEmail, "hall@corp.example"},
             {kFieldDdnsKey, "hall-key"},
             {kFieldDdnsProvider, kDdnsProviderMaker},
             {kFieldDdnsServer, ""}})
        provider.SetField(field, text);
    EXPECT_EQ("gate7", keeper->Settings().ddns.hostName); // staged only
    EXPECT_EQ(OS_OK, provider.SetField(kFieldDdnsCommit, kBatchSaving));
    EXPECT_EQ("hall." + maker, keeper->Settings().ddns.hostName);
    EXPECT_TRUE(keeper->Settings().ddns.enabled);
    EXPECT_EQ("hall", provider.GetField(kFieldDdnsHost));
    EXPECT_EQ(kTrue, provider.GetField(kFieldDdnsEnabled));
}

} // namespace
} // namespace server_keeper_test
