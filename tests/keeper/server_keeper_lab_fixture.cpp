/*
 * Starts one HTTP device simulator in dev1 per suite, with a device line per case address; some
 * devices read fixture files rewritten in memory. Each test gets a fresh async service and a
 * controller over the real parameter and legacy tables, which UseTables can swap for others.
 * Keepers are built through Create, which uses the scripted prompter, trace sink and short waits
 * from Services and a descriptor from Describe. Answered then checks the simulator's request log,
 * and TearDown releases the controller before the service.
 */
#include "tests/keeper/server_keeper_lab_fixture.h"

#include <arpa/inet.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "devctl/api/server_internal.h"
#include "devctl/legacy/legacy_adapter.h"
#include "devctl/param/param_adapter.h"
#include "tests/support/lab_current.h"

namespace server_keeper_test {

namespace {

// Reads in binary mode so the "\r\n" endings that FixtureWith searches for survive; a file that
// won't open leaves the text empty.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(lab::FixturePath(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fixture with one parameter's value replaced.
std::string FixtureWith(const std::string& name, const std::string& parameter, const std::string& value) {
    // If the parameter is absent the fixture comes back unchanged.
    std::string text = ReadFixture(name);
    const std::string key = parameter + "='";
    const size_t begin = text.find(key);
    if (begin == std::string::npos)
        return text;
    // For "wireless_key1='abc'\r\n", end is the index of the closing quote, so end - begin + 1
    // characters cover the key, old value and quote, and the line becomes
    // "wireless_key1='61626'\r\n".
    const size_t end = text.find("'\r\n", begin + key.size());
    return text.replace(begin, end - begin + 1, key + value + "'");
}

// Every locked case shares this Digest account: user root with kPassword.
std::string LockedLine(const std::string& address, const std::string& params) {
    return "address=" + address + " auth=digest realm=lab user=root password=" + kPassword + " params=" + params;
}

} // namespace

// Static because one simulator and one lab environment serve every test in the suite.
lab::LabEnvironment ServerKeeperLab::lab_;
lab::HttpDeviceSimulator* ServerKeeperLab::simulator_ = nullptr;

std::string Device(const std::string& address, uint16_t port) {
    return address + ":" + std::to_string(port);
}

void ServerKeeperLab::SetUpTestSuite() {
    lab_ = lab::Current();
    lab::HttpDeviceSimulator::Options options;
    // These in-memory fixtures are named in the device lines below by their bare name rather than
    // through FixturePath.
    options.fixtures = {
        {"bad-hex.params", FixtureWith("gen4-q7-wep.params", "wireless_key1", "61626")},
        {"moved.params", FixtureWith("gen2-general.params", "network_ipaddress", kMovedTo)},
        {"unlisted.params", FixtureWith("gen7-parameter-model.params", "ddns_provider", "Elsewhere")},
    };
    options.deviceLines = {
        std::string("address=") + kOpen + " auth=digest realm=lab user=root params=" +
            lab::FixturePath("gen2-general.params"),
        LockedLine(kLocked, lab::FixturePath("gen2-general.params")),
        LockedLine(kGen3, lab::FixturePath("gen3-oem-wpa2.params")),
        LockedLine(kGen4, lab::FixturePath("gen4-q7-wep.params")),
        LockedLine(kGen6, lab::FixturePath("gen6-marlow-wpa.params")),
        LockedLine(kGen7, lab::FixturePath("gen7-parameter-model.params")),
        LockedLine(kUnknown, lab::FixturePath("unknown-generation.params")),
        LockedLine(kPppoe, lab::FixturePath("pppoe-no-address.params")),
        LockedLine(kBadHex, "bad-hex.params"),
        LockedLine(kMoved, "moved.params"),
        LockedLine(kMovedTo, lab::FixturePath("gen2-general.params")),
        LockedLine(kUnlisted, "unlisted.params"),
        LockedLine(kLate, lab::FixturePath("gen2-general.params")),
    };
    std::string error;
    // Ownership moves to the static pointer, which TearDownTestSuite deletes.
    simulator_ = lab::HttpDeviceSimulator::Start(lab_, lab_.nsDev1, options, &error).release();
    ASSERT_NE(simulator_, nullptr) << error;
}

void ServerKeeperLab::TearDownTestSuite() {
    delete simulator_;
    simulator_ = nullptr;
}

void ServerKeeperLab::SetUp() {
    ASSERT_NE(simulator_, nullptr);
    ASSERT_EQ(AsyncService_Initial(&service_, 1), 0);
    // Each test starts with the real inner libraries; a test may replace them later.
    UseTables(ParamApi_GetAdapterTable(), LegacyApi_GetAdapterTable());
}

void ServerKeeperLab::TearDown() {
    // The controller was built on service_, so it is released first.
    if (controller_)
        EXPECT_EQ(ServerController_Release(&controller_), 0);
    AsyncService_Release(&service_);
}

void ServerKeeperLab::UseTables(const ServerAdapterTable* parameter, const ServerAdapterTable* legacy) {
    // UseTables can run after SetUp, so the existing controller is released before its replacement
    // takes the slot.
    if (controller_)
        ASSERT_EQ(ServerController_Release(&controller_), 0);
    ServerInterfaceVersion version;
    ServerController_InitVersionInfo(&version);
    ASSERT_EQ(ServerController_InitialWithTables(&controller_, service_, 1, 0, &version,
                                                 parameter, legacy),
              0);
}

ServerKeeperServices ServerKeeperLab::Services() {
    ServerKeeperServices services;
    services.prompter = &prompter_;
    services.trace = [this](const std::string& line) { traces_.push_back(line); };
    services.waits.requestTimeoutMs = 5000;
    services.waits.probeAttempts = 3;
    services.waits.probePauseMs = 100;
    services.waits.addressReloadPauseMs = 50;
    services.waits.aliveEchoMs = 3000;
    return services;
}

// The address is truncated to fit ipText, and the MAC is always 00-02-D1-0A-BB-0C, the one the
// prompt caption names.
ServerKeeperDescriptor ServerKeeperLab::Describe(const std::string& address, uint16_t port, uint32_t capability) {
    DeviceRecord record{};
    std::snprintf(record.ipText, sizeof record.ipText, "%s", address.c_str());
    const uint8_t mac[6] = {0x00, 0x02, 0xD1, 0x0A, 0xBB, 0x0C};
    std::copy(mac, mac + 6, record.mac);
    record.httpPort = port;
    record.capability = capability;
    return ServerKeeper_DescribeDevice(record, controller_);
}

int32_t ServerKeeperLab::CreateLocked(const std::string& address, std::unique_ptr<CServerKeeper>* keeper,
                                      uint32_t capability) {
    // Exactly one password is queued, so only the first prompt gets an answer.
    prompter_.QueuePassword(std::string(kPassword));
    return Create(Describe(address, 80, capability), keeper);
}

// Only 200 answers count; a null data matches any query.
size_t ServerKeeperLab::Answered(const std::string& device, const std::string& path, const std::string* data) {
    size_t count = 0;
    for (const auto& request : simulator_->Requests(device)) {
        if (request.path == path && request.status == "200" && (!data || request.data == *data))
            ++count;
    }
    return count;
}

} // namespace server_keeper_test
