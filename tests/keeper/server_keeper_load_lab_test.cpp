// The server keeper's load against simulated devices of every generation: the DDNS variant the firmware
// selects and what it reads, the device's boolean spelling, the network and port settings, the wireless
// record, and the failures that end the load.
#include "brand/brand.h"
#include "keeper/server_keeper.h"
#include "netenv/net_utility.h"
#include "tests/keeper/server_keeper_lab_fixture.h"

namespace server_keeper_test {
namespace {

// Each row creates its device locked and checks the reported generation, the word FormatBoolean
// gives for false, and every DDNS field. The kGen6 and kGen7 rows both report generation 6 but
// expect "NO" and "False", so the false word does not follow from the generation alone.
TEST_F(ServerKeeperLab, EachGenerationReadsItsOwnDdnsParameters) {
    // The gen-4 row's expected host name is built from the brand's maker DDNS domain, so the row
    // keeps matching whatever that constant holds.
    const std::string makerHost = std::string("gate4.") + brand::kMakerDdnsDomain;
    const struct {
        const char* address;
        int32_t generation;
        const char* falseWord; // the device's own spelling, from network_resetip
        DdnsSettings ddns;
    } cases[] = {
        {kLocked, 2, "No",
         {true, true, "24", "ddns.corp.example", true, "gate2", "gate2@corp.example", "gen2-ddns-key"}},
        {kGen3, 3, "0",
         {true, true, "26", brand::kPublicDdnsUpdateHost, true, "gate3", "gate3@corp.example", "gen3-ddns-key"}},
        {kGen4, 4, "false", {true, true, "5", "", false, makerHost, "gate4@corp.example", "gen4-ddns-key"}},
        {kGen6, 6, "NO",
         {true, true, "24", "ddns.corp.example", true, "gate6", "gate6@corp.example", "gen6-ddns-key"}},
        {kGen7, 6, "False", {true, false, "5", "", false, "gate7", "gate7@corp.example", "gen7-ddns-key"}},
        // A provider name outside the table is some other service: no table entry's parameters are read.
        {kUnlisted, 6, "False", {true, false, "24", "", true, "", "", ""}},
    };
    // An ASSERT failing inside this loop returns from the whole test, so the rows after it are not
    // checked. SCOPED_TRACE tags every failure with the row's address.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        std::unique_ptr<CServerKeeper> keeper;
        ASSERT_EQ(CreateLocked(c.address, &keeper), 0);
        EXPECT_EQ(keeper->Generation(), c.generation);
        std::string word;
        ASSERT_EQ(keeper->FormatBoolean(false, &word), 0);
        EXPECT_EQ(word, c.falseWord);
        // The reference points into the keeper created in this iteration and is valid only until
        // that keeper is destroyed at the end of the iteration.
        const DdnsSettings& ddns = keeper->Settings().ddns;
        EXPECT_EQ(ddns.supported, c.ddns.supported);
        EXPECT_EQ(ddns.enabled, c.ddns.enabled);
        EXPECT_EQ(ddns.provider, c.ddns.provider);
        EXPECT_EQ(ddns.server, c.ddns.server);
        EXPECT_EQ(ddns.customServer, c.ddns.customServer);
        EXPECT_EQ(ddns.hostName, c.ddns.hostName);
        EXPECT_EQ(ddns.user, c.ddns.user);
        EXPECT_EQ(ddns.key, c.ddns.key);
    }
}

// A single device, kLocked, is checked field by field across its system, network, PPPoE, port,
// RTSP/RTP, UPnP and wireless settings.
TEST_F(ServerKeeperLab, SystemNetworkAndPortSettingsAreLoaded) {
    std::unique_ptr<CServerKeeper> keeper;
    ASSERT_EQ(CreateLocked(kLocked, &keeper), 0);
    const DeviceSettings& s = keeper->Settings();
    EXPECT_TRUE(keeper->IsParameterModel());
    EXPECT_TRUE(keeper->DerivativeBrand());
    EXPECT_EQ(s.hostName, "Gate 2");
    EXPECT_EQ(s.dateTimeMode, 3u);
    EXPECT_TRUE(s.pppoeCapable);
    EXPECT_EQ(s.networkType, 0u);
    EXPECT_EQ(s.pppoeUser, "isp-user");
    EXPECT_EQ(s.pppoePassword, "isp-secret");
    EXPECT_EQ(s.ipAddress, "10.61.1.40");
    EXPECT_EQ(s.subnetMask, "255.255.0.0");
    EXPECT_EQ(s.router, "10.61.0.1");
    EXPECT_EQ(s.dns2, "10.61.0.2");
    EXPECT_TRUE(s.dhcp) << "network_resetip 'Yes'";
    EXPECT_EQ(s.loadedIp, kLocked) << "no echo probe: the address the device was found at stays";
    EXPECT_TRUE(s.privateAddress);
    EXPECT_EQ(s.alternateHttpPort, 8080u);
    EXPECT_FALSE(s.noAudio);
    EXPECT_TRUE(s.rtspCapable);
    EXPECT_EQ(s.rtspPort, 554u);
    EXPECT_EQ(s.rtpVideoPort, 5556u);
    EXPECT_EQ(s.rtpAudioPort, 5558u);
    EXPECT_TRUE(s.upnpCapable);
    EXPECT_TRUE(s.upnpEnabled);
    EXPECT_FALSE(s.wireless);
    // Every collected trace line is scanned, so a load that wrote the login password or the PPPoE
    // password into any trace fails here.
    for (const std::string& line : traces_) {
        EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
        EXPECT_EQ(line.find("isp-secret"), std::string::npos) << line;
    }
}

TEST_F(ServerKeeperLab, MissingParametersLeaveTheirFeatureOut) {
    std::unique_ptr<CServerKeeper> keeper;
    // No network_type: LAN, PPPoE not offered and its fields not read; no UPnP port forwarding.
    ASSERT_EQ(CreateLocked(kGen3, &keeper), 0);
    EXPECT_FALSE(keeper->Settings().pppoeCapable);
    EXPECT_EQ(keeper->Settings().networkType, 0u);
    EXPECT_EQ(keeper->Settings().pppoeUser, "");
    EXPECT_FALSE(keeper->Settings().upnpCapable);
    // The first keeper is released before the second load, so only one keeper is alive at a time.
    keeper.reset();

    // No network_rtsp_port: RTSP not offered, the RTP ports and the access name not read.
    ASSERT_EQ(CreateLocked(kGen4, &keeper), 0);
    EXPECT_FALSE(keeper->Settings().rtspCapable);
    EXPECT_EQ(keeper->Settings().rtpVideoPort, 0u);
    EXPECT_EQ(keeper->Settings().mobileAccessName, "");
}

// The rows show that kinds 0, 2 and 4 map to live0, live1 and live2. Kind 1 maps to a 3gp name,
// and kind 3 maps to no access name at all.
TEST_F(ServerKeeperLab, MobileStreamKindChoosesTheAccessName) {
    const struct {
        uint32_t kind;
        const char* name;
    } cases[] = {{0, "live0.sdp"}, {1, "mobile.3gp"}, {2, "live1.sdp"}, {3, ""}, {4, "live2.sdp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<CServerKeeper> keeper;
        // The kind travels in the upper 16 bits of Describe's third argument. For example, kind 2
        // becomes 0x20000, and MobileStreamKind reads 2 back from it. This device is created with
        // Create rather than CreateLocked.
        ASSERT_EQ(Create(Describe(kOpen, 80, c.kind << 16), &keeper), 0);
        EXPECT_EQ(keeper->MobileStreamKind(), c.kind);
        EXPECT_EQ(keeper->Settings().mobileAccessName, c.name);
    }
}

// One pointer is reused for four loads. Each CreateLocked replaces the previous keeper, which is
// why every block takes its own reference to wirelessConfig.
TEST_F(ServerKeeperLab, WirelessSettingsOfEachKind) {
    std::unique_ptr<CServerKeeper> keeper;
    ASSERT_EQ(CreateLocked(kGen3, &keeper), 0);
    {
        SCOPED_TRACE("WPA2-PSK, upper-case enumerations");
        const TWirelessConfig& w = keeper->Settings().wirelessConfig;
        EXPECT_TRUE(keeper->Settings().wireless);
        EXPECT_EQ(w.ssid, "lab-wpa2");
        EXPECT_EQ(w.mode, 1u);
        EXPECT_TRUE(w.keyLengthSuffix);
        EXPECT_TRUE(w.wpa2Capable);
        EXPECT_EQ(w.keyFormatCase, LetterCase::kUpper);
        EXPECT_EQ(w.authenticationCase, LetterCase::kUpper);
        EXPECT_EQ(w.encryption, 3u);
        EXPECT_FALSE(w.encryptionIsWord);
        EXPECT_EQ(w.preSharedKey, "wpa2-passphrase");
        EXPECT_EQ(w.algorithm, 2u);
    }
    ASSERT_EQ(CreateLocked(kGen4, &keeper), 0);
    {
        SCOPED_TRACE("WEP on firmware that keeps ASCII keys as hexadecimal text, ad-hoc");
        const TWirelessConfig& w = keeper->Settings().wirelessConfig;
        EXPECT_TRUE(keeper->Settings().wireless);
        EXPECT_EQ(w.mode, 2u);
        EXPECT_EQ(w.channel, 6u);
        EXPECT_EQ(w.encryption, 1u);
        EXPECT_TRUE(w.encryptionIsWord);
        EXPECT_EQ(w.keyLength, 64);
        EXPECT_FALSE(w.keyLengthSuffix);
        EXPECT_EQ(w.defaultKey, 2u);
        EXPECT_EQ(w.keyFormat, 2u);
        EXPECT_EQ(w.keyFormatCase, LetterCase::kCapitalised);
        EXPECT_EQ(w.keys[0], "abc");
        EXPECT_EQ(w.keys[1], "key21");
        EXPECT_EQ(w.keys[2], "");
        EXPECT_EQ(w.authentication, 2u);
        EXPECT_EQ(w.authenticationCase, LetterCase::kCapitalised);
        EXPECT_FALSE(w.wpa2Capable);
    }
    // The count of answered getparam.cgi requests for the capability parameter is taken before the
    // load. The load must then add exactly one such request.
    const std::string capability = "capability_network_wireless";
    const size_t capabilityRequests = Answered(Device(kGen6), "/cgi-bin/admin/getparam.cgi", &capability);
    ASSERT_EQ(CreateLocked(kGen6, &keeper), 0);
    EXPECT_EQ(Answered(Device(kGen6), "/cgi-bin/admin/getparam.cgi", &capability), capabilityRequests + 1);
    {
        SCOPED_TRACE("WPA-PSK, found by the capability request");
        const TWirelessConfig& w = keeper->Settings().wirelessConfig;
        EXPECT_TRUE(keeper->Settings().wireless);
        EXPECT_EQ(w.encryption, 2u);
        EXPECT_EQ(w.algorithm, 1u);
        EXPECT_EQ(w.keyFormatCase, LetterCase::kLower);
        EXPECT_EQ(w.preSharedKey, "wpa-passphrase");
    }
    // The gen-7 device answers the capability request with '0', so the load marks the device as
    // having no wireless.
    ASSERT_EQ(CreateLocked(kGen7, &keeper), 0);
    EXPECT_FALSE(keeper->Settings().wireless) << "capability_network_wireless='0'";
}

// Each failed creation returns -1 and leaves the output pointer null, so no half-loaded keeper can
// be used.
TEST_F(ServerKeeperLab, FailedLoadsLeaveNoKeeper) {
    std::unique_ptr<CServerKeeper> keeper;
    // The bad-hex device fails while its settings are read. By that point the prompter has shown
    // only the password prompt, and no error message has followed.
    EXPECT_EQ(CreateLocked(kBadHex, &keeper), -1) << "a WEP key of odd length is no hexadecimal text";
    EXPECT_EQ(keeper, nullptr);
    EXPECT_EQ(prompter_.Lines().size(), 1u) << "only the password prompt";

    EXPECT_EQ(CreateLocked(kUnknown, &keeper), -1);
    EXPECT_EQ(keeper, nullptr);
    // For an unknown device, the last prompter line is the error message, and the last trace is
    // the init failure code.
    EXPECT_EQ(prompter_.Lines().back(), "Message|Unknown camera type !");
    EXPECT_EQ(traces_.back(), "[CServerKeeper] LoadInfoFromServer_Init SCODE:FFFFFFFF");
}

// A PPPoE device still at 0.0.0.0 has its store reloaded four times; a LAN device reads its address once.
TEST_F(ServerKeeperLab, PppoeDeviceWithoutAnAddressIsReloadedFourTimes) {
    // The empty name is passed to Answered for both the cached and the plain getparam CGI. The
    // loads lambda adds the two counts together.
    const std::string wholeList;
    const auto loads = [&](const char* address) {
        return Answered(Device(address), "/cgi-bin/admin/getparam_cache.cgi", &wholeList) +
               Answered(Device(address), "/cgi-bin/admin/getparam.cgi", &wholeList);
    };
    std::unique_ptr<CServerKeeper> keeper;
    const size_t lanBefore = loads(kLocked);
    ASSERT_EQ(CreateLocked(kLocked, &keeper), 0);
    // The simulator's counts keep growing across tests, so each device's loads are measured as the
    // difference between the counts before and after its CreateLocked.
    const size_t lanLoads = loads(kLocked) - lanBefore;

    const size_t pppoeBefore = loads(kPppoe);
    ASSERT_EQ(CreateLocked(kPppoe, &keeper), 0);
    // The PPPoE device must take exactly four more whole-list loads than the LAN device. For
    // example, if the LAN load took 1, the PPPoE load takes 5.
    EXPECT_EQ(loads(kPppoe) - pppoeBefore, lanLoads + 4);
    EXPECT_EQ(keeper->Settings().networkType, 1u);
    EXPECT_EQ(keeper->IpText(), kPppoe) << "0.0.0.0 never becomes the device's address";
}

TEST_F(ServerKeeperLab, TheDevicesOwnAddressIsTakenWhenItAnswersEcho) {
    // Unlike the fixture's default services, this test installs the real NetUtility_EchoProbe. The
    // device's answer then gives the keeper kMovedTo, and that address replaces kMoved both in
    // IpText and in loadedIp.
    ServerKeeperServices services = Services();
    services.echoProbe = [](uint32_t timeoutMs, const char* ip, uint32_t mode) {
        return NetUtility_EchoProbe(timeoutMs, ip, mode);
    };
    // Create is called directly with custom services instead of through CreateLocked, so the
    // password the load will prompt for has to be queued first.
    prompter_.QueuePassword(std::string(kPassword));
    std::unique_ptr<CServerKeeper> keeper;
    ASSERT_EQ(CServerKeeper::Create(Describe(kMoved), services, &keeper), 0);
    EXPECT_EQ(keeper->IpText(), kMovedTo);
    EXPECT_EQ(keeper->Settings().loadedIp, kMovedTo);
}

} // namespace
} // namespace server_keeper_test
