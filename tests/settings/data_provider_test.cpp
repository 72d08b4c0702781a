// The settings model against a recording keeper: what each field shows, which setter its text reaches and
// when (staged fields only at their commit), the messages of a refused host name or password, and the
// translated wireless words.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "base/os_result.h"
#include "brand/brand.h"
#include "settings/data_provider.h"
#include "settings/setting_fields.h"
#include "settings/setting_texts.h"
#include "tests/support/recording_settings_keeper.h"
#include "tests/support/scripted_prompter.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using namespace setting_texts;

// Keeps one recording keeper and one scripted prompter for the whole test and builds the provider
// on demand, so a test can set keeper values first.
class SettingsModel : public testing::Test {
  protected:
    // Each call replaces the previous provider with a new one over the same keeper and prompter;
    // an empty translator is the default.
    DataProvider& Provider(bool routerForwardsPorts = false, SettingsTranslator translate = {}) {
        provider_ = std::make_unique<DataProvider>(keeper_, routerForwardsPorts, prompter_, std::move(translate));
        return *provider_;
    }
    // Saves `text` into each field of `fields` in order.
    void Save(const std::vector<std::pair<int32_t, std::string>>& fields) {
        // Goes through provider_, so Provider() must have been called first; the status of each
        // save is discarded.
        for (const auto& [field, text] : fields)
            provider_->SetField(field, text);
    }

    // Records each setter call as text, returns the status listed in refusals for a named setter,
    // and serves the settings the provider reads.
    RecordingSettingsKeeper keeper_;
    CScriptedPrompter prompter_;
    std::unique_ptr<DataProvider> provider_;
};

TEST_F(SettingsModel, RefusedHostNameOrPasswordIsShownAndReturned) {
    DataProvider& provider = Provider();
    // Refusals map a setter name to the status the keeper returns; each of these two refusals is
    // expected to return its status and add one message.
    keeper_.refusals = {{"SetHostName", OS_E_BAD_ARGUMENT}, {"SetRootPassword", OS_E_BAD_ARGUMENT}};

    EXPECT_EQ(OS_E_BAD_ARGUMENT, provider.SetField(kFieldHostName, std::string(129, 'h')));
    EXPECT_EQ(OS_E_BAD_ARGUMENT, provider.SetField(kFieldRootPassword, std::string(65, 'p')));
    EXPECT_THAT(prompter_.Lines(),
                ElementsAre("Hostname Setting Error|Hostname setting error! Please check your input.",
                            "Root Password Setting Error|Root password setting error! Please check your input."));

    // Once refusals are cleared, an accepted host name and the confirm-password field add no
    // message, and the confirm field makes no keeper call, since SetHostName stays the last call.
    keeper_.refusals.clear();
    EXPECT_EQ(OS_OK, provider.SetField(kFieldHostName, "lobby"));
    EXPECT_EQ(OS_OK, provider.SetField(kFieldConfirmPassword, "ignored"));
    EXPECT_EQ(2u, prompter_.Lines().size());
    EXPECT_EQ("SetHostName(lobby)", keeper_.calls.back());
}

TEST_F(SettingsModel, BothPasswordFieldsShowTheLoginPassword) {
    // Set before the provider is built; both password fields are expected to show this same login
    // password.
    keeper_.loginPassword = "s3cret";
    DataProvider& provider = Provider();
    EXPECT_EQ("s3cret", provider.GetField(kFieldRootPassword));
    EXPECT_EQ("s3cret", provider.GetField(kFieldConfirmPassword));
}

TEST_F(SettingsModel, DateTimeModeNamesItsRadioButton) {
    DataProvider& provider = Provider();
    // Modes 0 to 3 each name a radio button and any other value, here 7, shows kNoRadio; the mode
    // is changed after construction, so GetField reads the keeper on each call.
    const std::pair<uint32_t, const char*> cases[] = {
        {0, kDateTimeKeep}, {1, kDateTimeSync}, {2, kDateTimeManual}, {3, kDateTimeAuto}, {7, kNoRadio}};
    for (const auto& [mode, radio] : cases) {
        keeper_.settings.dateTimeMode = mode;
        EXPECT_EQ(radio, provider.GetField(kFieldDateTimeMode)) << "mode " << mode;
    }
    // The date field is expected empty, and the time field is expected to hold a clock time with
    // two digits in each part.
    EXPECT_EQ("", provider.GetField(kFieldDate));
    EXPECT_TRUE(std::regex_match(provider.GetField(kFieldTime), std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]")));
}

TEST_F(SettingsModel, ManualDateAndTimeReachTheKeeperOnlyAtTheirCommit) {
    DataProvider& provider = Provider();
    // Manual mode, date and time are only staged: no keeper call happens until the commit, which
    // then sends date and time together.
    Save({{kFieldDateTimeMode, kDateTimeManual}, {kFieldDate, "2024/02/29"}, {kFieldTime, "13:45:00"}});
    EXPECT_THAT(keeper_.calls, IsEmpty());

    EXPECT_EQ(OS_OK, provider.SetField(kFieldDateTimeCommit, kBatchSaving));
    EXPECT_THAT(keeper_.calls, ElementsAre("SetManualDateTime(2024/02/29,13:45:00)"));
}

TEST_F(SettingsModel, OtherDateTimeModesGoToTheKeeperAtOnceAndTheCommitAddsNothing) {
    DataProvider& provider = Provider();
    // Keep, sync and auto go to SetDateTimeMode at once as 0, 1 and 3; because the last mode is
    // not manual, the date, time and commit saved afterwards add no call.
    for (const char* radio : {kDateTimeKeep, kDateTimeSync, kDateTimeAuto})
        EXPECT_EQ(OS_OK, provider.SetField(kFieldDateTimeMode, radio));
    Save({{kFieldDate, "2024/02/29"}, {kFieldTime, "13:45:00"}, {kFieldDateTimeCommit, kBatchSaving}});
    EXPECT_THAT(keeper_.calls, ElementsAre("SetDateTimeMode(0)", "SetDateTimeMode(1)", "SetDateTimeMode(3)"));

    // A radio name other than the four returns OS_FAIL and reaches no setter.
    EXPECT_EQ(OS_FAIL, provider.SetField(kFieldDateTimeMode, "m_radioBtnSystem_DateTime_Later"));
    EXPECT_EQ(3u, keeper_.calls.size());
}

// The IP address and each DHCP save send SetNetworkType(0) first, and each PPPoE field sends
// SetNetworkType(1) first; only the exact kTrue text turns DHCP on, so "true" sends SetDhcp(0).
TEST_F(SettingsModel, PppoeFieldsChooseThePppoeNetworkAndAddressFieldsTheLan) {
    DataProvider& provider = Provider();
    Save({{kFieldIpAddress, "192.168.0.90"},
          {kFieldSubnetMask, "255.255.255.0"},
          {kFieldRouter, "192.168.0.1"},
          {kFieldDns1, "192.168.0.2"},
          {kFieldDns2, ""},
          {kFieldDhcp, kTrue},
          {kFieldDhcp, "true"},
          {kFieldPppoeUser, "alice"},
          {kFieldPppoePassword, "pw"}});
    EXPECT_THAT(keeper_.calls,
                ElementsAre("SetNetworkType(0)", "SetIpAddress(192.168.0.90)", "SetSubnetMask(255.255.255.0)",
                            "SetRouter(192.168.0.1)", "SetDns1(192.168.0.2)", "SetDns2()", "SetNetworkType(0)",
                            "SetDhcp(1)", "SetNetworkType(0)", "SetDhcp(0)", "SetNetworkType(1)",
                            "SetPppoeUser(alice)", "SetNetworkType(1)", "SetPppoePassword(pw)"));

    // The DHCP field shows kTrue or kFalse according to the keeper's current flag.
    keeper_.settings.dhcp = true;
    EXPECT_EQ(kTrue, provider.GetField(kFieldDhcp));
    keeper_.settings.dhcp = false;
    EXPECT_EQ(kFalse, provider.GetField(kFieldDhcp));
}

// The wizard ignores these statuses, but the CLI's setup must not report a refused value as set.
TEST_F(SettingsModel, ARefusedValueReturnsTheKeepersStatusWithoutAMessage) {
    // A refused setter's status is returned as it is: the PPPoE user save returns the refusal of
    // the SetNetworkType call that comes before its own; neither refusal adds a prompter line.
    DataProvider& provider = Provider();
    keeper_.refusals = {{"SetIpAddress", OS_E_BAD_ARGUMENT}, {"SetNetworkType", OS_E_BAD_ARGUMENT}};
    EXPECT_EQ(OS_E_BAD_ARGUMENT, provider.SetField(kFieldIpAddress, "192.168.100.100.1"));
    EXPECT_EQ(OS_E_BAD_ARGUMENT, provider.SetField(kFieldPppoeUser, "alice"));
    EXPECT_THAT(prompter_.Lines(), IsEmpty());
}

// The HTTP field shows httpPort until alternateHttpPort is set and then shows the alternate; each
// RTCP field shows its RTP port plus one, e.g. 5556 gives 5557.
TEST_F(SettingsModel, PortsShowTheirRtcpCompanionAndTheAlternateHttpPort) {
    keeper_.httpPort = 80;
    keeper_.settings.rtspPort = 554;
    keeper_.settings.rtpVideoPort = 5556;
    keeper_.settings.rtpAudioPort = 5558;
    DataProvider& provider = Provider();

    EXPECT_EQ("80", provider.GetField(kFieldHttpPort));
    keeper_.settings.alternateHttpPort = 8080;
    EXPECT_EQ("8080", provider.GetField(kFieldHttpPort));
    EXPECT_EQ("554", provider.GetField(kFieldRtspPort));
    EXPECT_EQ("5556", provider.GetField(kFieldRtpVideoPort));
    EXPECT_EQ("5557", provider.GetField(kFieldRtcpVideoPort));
    EXPECT_EQ("5558", provider.GetField(kFieldRtpAudioPort));
    EXPECT_EQ("5559", provider.GetField(kFieldRtcpAudioPort));

    // The RTCP saves make no keeper call, so 7001 and 7003 are not recorded; only the HTTP, RTSP
    // and two RTP ports reach the keeper.
    Save({{kFieldHttpPort, "8081"},
          {kFieldRtspPort, "8554"},
          {kFieldRtpVideoPort, "6000"},
          {kFieldRtcpVideoPort, "7001"},
          {kFieldRtpAudioPort, "6002"},
          {kFieldRtcpAudioPort, "7003"}});
    EXPECT_THAT(keeper_.calls,
                ElementsAre("SetHttpPort(8081)", "SetRtspPort(8554)", "SetRtpVideoPort(6000)", "SetRtpAudioPort(6002)"));
}

// The shown choice follows the flag given at construction, not the keeper's upnpEnabled: false
// shows manual even with UPnP on, and true shows auto with it off.
TEST_F(SettingsModel, UpnpGroupFollowsTheRouterNotTheDevice) {
    keeper_.settings.upnpEnabled = true;
    EXPECT_EQ(kUpnpManual, Provider(false).GetField(kFieldUpnpPortForwarding));
    keeper_.settings.upnpEnabled = false;
    EXPECT_EQ(kUpnpAuto, Provider(true).GetField(kFieldUpnpPortForwarding));

    // Saving auto then manual sends 1 then 0.
    Save({{kFieldUpnpPortForwarding, kUpnpAuto}, {kFieldUpnpPortForwarding, kUpnpManual}});
    EXPECT_THAT(keeper_.calls, ElementsAre("SetUpnpPortForwarding(1)", "SetUpnpPortForwarding(0)"));
}

// The DDNS page saves in this order: enable, domain, host, e-mail, key, key again, provider, server, commit.
TEST_F(SettingsModel, DdnsHostAndDomainMakeOneNameWithOrWithoutTheLeadingDot) {
    // Both domain spellings are expected to give lobby.cams.example.net, with no doubled dot; each
    // round clears the calls and builds a new provider.
    for (const char* domain : {"cams.example.net", ".cams.example.net"}) {
        keeper_.calls.clear();
        DataProvider& provider = Provider();
        Save({{kFieldDdnsEnabled, kTrue},
              {kFieldDdnsDomain, domain},
              {kFieldDdnsHost, "lobby"},
              {kFieldDdnsEmail, "a@example.net"},
              {kFieldDdnsKey, "k3y"},
              {kFieldDdnsKeyConfirm, "other"},
              {kFieldDdnsProvider, kDdnsProviderCustom},
              {kFieldDdnsServer, "ddns.example.net"}});
        EXPECT_THAT(keeper_.calls, IsEmpty()) << domain;
        // The custom provider is sent as 24 with the server text; the key confirmation differing
        // from the key does not stop the commit, which sends the key k3y.
        EXPECT_EQ(OS_OK, provider.SetField(kFieldDdnsCommit, kBatchSaving));
        EXPECT_THAT(keeper_.calls,
                    ElementsAre("SetDdnsSettings(24,ddns.example.net,lobby.cams.example.net,a@example.net,k3y)"))
            << domain;
    }
}

// With the maker provider the commit sends 5, an empty server and the host joined to the maker
// domain; after disabling, the second commit sends only SetDdnsEnabled(0).
TEST_F(SettingsModel, DdnsCommitWithTheMakerProviderOrDisabled) {
    Provider();
    Save({{kFieldDdnsEnabled, kTrue},
          {kFieldDdnsDomain, brand::kMakerDdnsDomain},
          {kFieldDdnsHost, "lobby"},
          {kFieldDdnsEmail, "a@example.net"},
          {kFieldDdnsKey, "k3y"},
          {kFieldDdnsProvider, kDdnsProviderMaker},
          {kFieldDdnsCommit, kBatchSaving},
          {kFieldDdnsEnabled, kFalse},
          {kFieldDdnsCommit, kBatchSaving}});
    EXPECT_THAT(keeper_.calls, ElementsAre("SetDdnsSettings(5,,lobby." + std::string(brand::kMakerDdnsDomain) +
                                               ",a@example.net,k3y)",
                                           "SetDdnsEnabled(0)"));
}

// The host is the part before the first dot and the domain is the rest, while a name without a dot
// is both; for providers 5 and 26 the domain shows the maker domain whatever the name holds.
TEST_F(SettingsModel, DdnsFieldsSplitTheKeepersHostName) {
    struct Case {
        const char* provider;
        const char* hostName;
        const char* host;
        std::string domain;
        const char* radio;
    } cases[] = {
        {"24", "lobby.cams.example.net", "lobby", "cams.example.net", kDdnsProviderCustom},
        {"24", "lobby", "lobby", "lobby", kDdnsProviderCustom},
        {"5", "lobby", "lobby", brand::kMakerDdnsDomain, kDdnsProviderMaker},
        {"26", "lobby.other.example", "lobby", brand::kMakerDdnsDomain, kDdnsProviderMaker},
    };
    DataProvider& provider = Provider();
    for (const Case& c : cases) {
        keeper_.settings.ddns.provider = c.provider;
        keeper_.settings.ddns.hostName = c.hostName;
        EXPECT_EQ(c.host, provider.GetField(kFieldDdnsHost)) << c.hostName;
        EXPECT_EQ(c.host, provider.GetField(kFieldDdnsHostShown)) << c.hostName;
        EXPECT_EQ(c.domain, provider.GetField(kFieldDdnsDomain)) << c.provider << " " << c.hostName;
        EXPECT_EQ(c.radio, provider.GetField(kFieldDdnsProvider)) << c.provider;
    }
}

// A translator that marks its words, so that a comparison with an untranslated word would show.
std::string Marked(const char* word) { return std::string("~") + word; }

// No wireless field reaches the keeper on its own; the commit hands the whole staged config over
// in one SetWirelessConfig call, recorded with its SSID.
TEST_F(SettingsModel, WirelessFieldsAreStagedAndHandedOverTogetherAtTheCommit) {
    // No field sets this flag, so its being true in the committed config shows that staging keeps
    // members taken from the keeper's wireless config.
    keeper_.settings.wirelessConfig.keyLengthSuffix = true;
    // Words must carry the translator's mark to match a choice, so an untranslated word would fail
    // here.
    DataProvider& provider = Provider(false, Marked);
    Save({{kFieldWirelessSsid, "lab-net"},
          {kFieldWirelessMode, "~Ad-Hoc"},
          {kFieldWirelessChannel, "11"},
          {kFieldWirelessEncryption, "~WEP"},
          {kFieldWirelessAuthentication, "~Shared"},
          {kFieldWirelessKeyLength, "~128bits"},
          {kFieldWirelessKeyFormat, "~ASCII"},
          {kFieldWirelessKey1, "0123456789abc"},
          {kFieldWirelessKey1 + 1, std::string(27, 'k')}, // longer than a key: not staged
          {kFieldWirelessKey1 + 3, "four"},
          {kFieldWirelessPreSharedKey, "passphrase"},
          {kFieldWirelessAlgorithm, "~AES"},
          {kFieldWirelessDefaultKey, "m_radioBtnKey3"}});
    EXPECT_THAT(keeper_.calls, IsEmpty());

    EXPECT_EQ(OS_OK, provider.SetField(kFieldWirelessCommit, kBatchSaving));
    ASSERT_THAT(keeper_.calls, ElementsAre("SetWirelessConfig(lab-net)"));
    const TWirelessConfig& staged = keeper_.lastWireless;
    // As this test expects, ~Ad-Hoc maps to 2, ~WEP to 1, ~Shared to 2, ~128bits to 128, ~ASCII to
    // 2, ~AES to 2 and m_radioBtnKey3 to 3; the 27-character second key is not staged, so it stays
    // empty.
    EXPECT_EQ(2u, staged.mode);
    EXPECT_EQ(11u, staged.channel);
    EXPECT_EQ(1u, staged.encryption);
    EXPECT_EQ(2u, staged.authentication);
    EXPECT_EQ(128, staged.keyLength);
    EXPECT_EQ(2u, staged.keyFormat);
    EXPECT_EQ("0123456789abc", staged.keys[0]);
    EXPECT_EQ("", staged.keys[1]);
    EXPECT_EQ("four", staged.keys[3]);
    EXPECT_EQ("passphrase", staged.preSharedKey);
    EXPECT_EQ(2u, staged.algorithm);
    EXPECT_EQ(3u, staged.defaultKey);
    EXPECT_TRUE(staged.keyLengthSuffix);
}

TEST_F(SettingsModel, WirelessWordsThatMatchNoChoiceLeaveTheStagedValues) {
    Provider(false, Marked);
    Save({{kFieldWirelessEncryption, "~WPA2-PSK"},
          {kFieldWirelessAuthentication, "~Open"},
          {kFieldWirelessKeyFormat, "~HEX"},
          {kFieldWirelessAlgorithm, "~TKIP"},
          {kFieldWirelessKeyLength, "~64bits"},
          {kFieldWirelessDefaultKey, "m_radioBtnKey2"},
          {kFieldWirelessSsid, "lab-net"}});
    // Untranslated words, a word of another choice, and texts too long to store.
    Save({{kFieldWirelessEncryption, "WEP"},
          {kFieldWirelessAuthentication, "~WEP"},
          {kFieldWirelessKeyFormat, "HEX"},
          {kFieldWirelessAlgorithm, "~TKIPAES"},
          {kFieldWirelessKeyLength, "~long"},
          {kFieldWirelessDefaultKey, "m_radioBtnKey5"},
          {kFieldWirelessSsid, std::string(33, 's')},
          {kFieldWirelessPreSharedKey, std::string(65, 'p')},
          {kFieldWirelessMode, "Ad-Hoc"}, // the mode takes anything but ad-hoc as infrastructure
          {kFieldWirelessCommit, kBatchSaving}});
    // Every failed word leaves the value staged by the first save, e.g. encryption 3 from
    // ~WPA2-PSK; the too-long pre-shared key leaves it empty, and the unmarked "Ad-Hoc" stages
    // infrastructure, mode 1.
    const TWirelessConfig& staged = keeper_.lastWireless;
    EXPECT_EQ(3u, staged.encryption);
    EXPECT_EQ(1u, staged.authentication);
    EXPECT_EQ(1u, staged.keyFormat);
    EXPECT_EQ(1u, staged.algorithm);
    EXPECT_EQ(64, staged.keyLength);
    EXPECT_EQ(2u, staged.defaultKey);
    EXPECT_EQ("lab-net", staged.ssid);
    EXPECT_EQ("", staged.preSharedKey);
    EXPECT_EQ(1u, staged.mode);
}

// The keeper's wireless values are shown as marked words; an encryption of 4 is expected to show
// nothing.
TEST_F(SettingsModel, WirelessChoicesShowTheTranslatedWordOfTheKeepersValue) {
    DataProvider& provider = Provider(false, Marked);
    TWirelessConfig& wireless = keeper_.settings.wirelessConfig;
    struct Case {
        int32_t field;
        std::function<void()> set;
        const char* shown;
    } cases[] = {
        {kFieldWirelessMode, [&] { wireless.mode = 1; }, "~Infrastructure"},
        {kFieldWirelessMode, [&] { wireless.mode = 2; }, "~Ad-Hoc"},
        {kFieldWirelessEncryption, [&] { wireless.encryption = 0; }, "~None"},
        {kFieldWirelessEncryption, [&] { wireless.encryption = 3; }, "~WPA2-PSK"},
        {kFieldWirelessEncryption, [&] { wireless.encryption = 4; }, ""},
        {kFieldWirelessAuthentication, [&] { wireless.authentication = 2; }, "~Shared"},
        {kFieldWirelessAuthentication, [&] { wireless.authentication = 0; }, "~Auto"},
        {kFieldWirelessKeyLength, [&] { wireless.keyLength = 64; }, "~64bits"},
        {kFieldWirelessKeyLength, [&] { wireless.keyLength = 0; }, "~128bits"},
        {kFieldWirelessKeyFormat, [&] { wireless.keyFormat = 1; }, "~HEX"},
        {kFieldWirelessKeyFormat, [&] { wireless.keyFormat = 0; }, "~ASCII"},
        {kFieldWirelessAlgorithm, [&] { wireless.algorithm = 3; }, "~TKIPAES"},
        {kFieldWirelessAlgorithm, [&] { wireless.algorithm = 4; }, "~None"},
        {kFieldWirelessDefaultKey, [&] { wireless.defaultKey = 0; }, "m_radioBtnKey1"},
        {kFieldWirelessDefaultKey, [&] { wireless.defaultKey = 4; }, "m_radioBtnKey4"},
        {kFieldWirelessChannel, [&] { wireless.channel = 6; }, "6"},
    };
    // Each case sets one keeper value before reading through the same provider; several values
    // fall to a default word, e.g. authentication 0 shows ~Auto, key length 0 ~128bits and
    // algorithm 4 ~None.
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(c.shown, provider.GetField(c.field)) << "field " << c.field;
    }
}

// Field numbers outside the table, here -1, 47 and 1000, show an empty text and return OS_OK on
// save without any keeper call.
TEST_F(SettingsModel, NumbersOutsideTheFieldsShowNothingAndChangeNothing) {
    DataProvider& provider = Provider();
    for (int32_t field : {-1, 47, 1000}) {
        EXPECT_EQ("", provider.GetField(field));
        EXPECT_EQ(OS_OK, provider.SetField(field, "x"));
    }
    EXPECT_THAT(keeper_.calls, IsEmpty());
}

} // namespace
