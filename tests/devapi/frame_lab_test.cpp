// The public layer over the real parameter library, device HTTP client and socket service, against
// simulated devices in the lab: connecting and reading, the probes that end in the legacy probe, the family
// command table as it arrives at a device, and 16 managers working at once.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devctl/api/server_controller.h"
#include "devctl/api/server_internal.h"
#include "devctl/param/param_adapter.h"
#include "lab/labkit/lab_env.h"
#include "tests/devapi/legacy_standin.h"
#include "tests/support/lab_current.h"

namespace {

using Requests = std::vector<lab::HttpDeviceSimulator::Request>;

// Devices in dev1 (LAN 1), one per behaviour, and 16 alike from 10.61.3.1 on.
constexpr char kDigest[] = "10.61.1.1";
// Each constant is a device line in SetUpTestSuite and selects one behaviour of the simulator.
constexpr char kMissingCache[] = "10.61.1.2";
constexpr char kNoVersion[] = "10.61.1.3";
constexpr char kNoCapability[] = "10.61.1.4";
constexpr char kFamily0[] = "10.61.1.5";
constexpr char kFamily3[] = "10.61.1.6";
constexpr char kFamily4[] = "10.61.1.7";
// Matches the count=16 device line and the controller's manager limit in SixteenManagersAtOnce.
constexpr int kManyDevices = 16;
constexpr char kPassword[] = "lab-pw";
// Set in every record Info builds, so SetServerInfo's default time-out is never used in these
// tests.
constexpr uint32_t kTimeoutMs = 10000;

// The simulator keys its request log by address and port, and every device line uses port=80.
std::string Device(const std::string& address) {
    return address + ":80";
}

// Index 0 to 15 maps to last parts 1 to 16, which are the devices made by the count=16 line.
std::string ManyAddress(int index) {
    return "10.61.3." + std::to_string(index + 1);
}

// snprintf cuts each string to its field's size and always ends it with a terminating zero.
ServerInfo Info(const std::string& address, const char* user = "root", const char* password = kPassword) {
    ServerInfo info{};
    snprintf(info.host, sizeof info.host, "%s", address.c_str());
    snprintf(info.user, sizeof info.user, "%s", user);
    snprintf(info.password, sizeof info.password, "%s", password);
    info.timeoutMs = kTimeoutMs;
    return info;
}

class FrameLab : public ::testing::Test {
  protected:
    // One simulator serves every test in the suite, so request logs pile up across tests and the
    // tests count from a "before" size or look at the newest entries.
    static void SetUpTestSuite() {
        lab_ = lab::Current();
        const std::string camera = "params=" + lab::FixturePath("camera.params");
        const std::string common = std::string(" port=80 realm=lab-device user=root password=") + kPassword;
        lab::HttpDeviceSimulator::Options options;
        options.deviceLines = {
            std::string("address=") + kDigest + common + " auth=digest " + camera,
            std::string("address=") + kMissingCache + common +
                " auth=none missing=/cgi-bin/admin/getparam_cache.cgi " + camera,
            std::string("address=") + kNoVersion + common +
                " auth=none params=" + lab::FixturePath("camera-no-httpversion.params"),
            std::string("address=") + kNoCapability + common +
                " auth=none params=" + lab::FixturePath("no-capability.params"),
            std::string("address=") + kFamily0 + common + " auth=digest " + camera,
            std::string("address=") + kFamily3 + common + " auth=basic family=3 " + camera,
            std::string("address=") + kFamily4 + common + " auth=basic family=4 " + camera,
            "count=16 address=" + ManyAddress(0) + common + " auth=digest " + camera,
        };
        std::string error;
        // Start returns an owning pointer; it is released into the static and deleted in
        // TearDownTestSuite.
        simulator_ = lab::HttpDeviceSimulator::Start(lab_, lab_.nsDev1, options, &error).release();
        // An ASSERT here ends only this function; SetUp's check then fails each test instead of
        // running it against no simulator.
        ASSERT_NE(simulator_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete simulator_;
        simulator_ = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(simulator_, nullptr);
        ASSERT_EQ(AsyncService_Initial(&service_, 1), 0);
    }
    void TearDown() override {
        if (controller_) {
            EXPECT_EQ(ServerController_Release(&controller_), 0);
        }
        AsyncService_Release(&service_);
    }

    // A given legacy table is paired with the real parameter adapter; without one, the plain
    // ServerController_Initial is used. A failed ASSERT here returns from this helper only, not
    // from the calling test.
    void MakeController(uint32_t maxManagers, const ServerAdapterTable* legacy = nullptr) {
        ServerInterfaceVersion version;
        ServerController_InitVersionInfo(&version);
        if (legacy) {
            ASSERT_EQ(ServerController_InitialWithTables(&controller_, service_, maxManagers, 0, &version,
                                                         ParamApi_GetAdapterTable(), legacy),
                      0);
        } else {
            ASSERT_EQ(ServerController_Initial(&controller_, service_, maxManagers, 0, &version), 0);
        }
    }

    // A connected manager; the model name it received goes to *model.
    int32_t Connect(ServerInfo info, ServerManager** manager, std::string* model = nullptr) {
        if (int32_t result = ServerManager_Initial(controller_, manager))
            return result;
        // Unlike the fixture's Connect in the other tests, a SetServerInfo failure stops here.
        if (int32_t result = ServerManager_SetServerInfo(*manager, &info))
            return result;
        char name[64] = {};
        int32_t result = ServerManager_Connect(*manager, name, sizeof name);
        if (model)
            *model = name;
        return result;
    }

    // The returned reference points into a static copy that the next Last call overwrites, so each
    // result must be checked before calling again. An empty log yields a default-built request.
    static const lab::HttpDeviceSimulator::Request& Last(const std::string& address) {
        static lab::HttpDeviceSimulator::Request none;
        static Requests requests;
        requests = simulator_->Requests(Device(address));
        return requests.empty() ? none : requests.back();
    }

    static lab::LabEnvironment lab_;
    static lab::HttpDeviceSimulator* simulator_;
    AsyncService* service_ = nullptr;
    ServerController* controller_ = nullptr;
};

lab::LabEnvironment FrameLab::lab_;
lab::HttpDeviceSimulator* FrameLab::simulator_ = nullptr;

TEST_F(FrameLab, ConnectsAndReadsThroughTheRealStack) {
    MakeController(16);
    // The empty user shows the default being filled in against a real device.
    ServerInfo info = Info(kDigest, "");
    ServerManager* manager = nullptr;
    ASSERT_EQ(ServerManager_Initial(controller_, &manager), 0);
    ASSERT_EQ(ServerManager_SetServerInfo(manager, &info), 0);
    EXPECT_STREQ(info.user, "root") << "the caller's record gets the default user";
    EXPECT_EQ(info.httpPort, 80u);
    char model[64] = {};
    ASSERT_EQ(ServerManager_Connect(manager, model, sizeof model), 0);
    EXPECT_STREQ(model, "PN2100-SETR");
    uint32_t isParameter = 0;
    ASSERT_EQ(ServerManager_IsParameterModel(manager, &isParameter), 0);
    EXPECT_EQ(isParameter, 1u);
    char value[64];
    uint32_t size = sizeof value;
    // No further request is logged below, so this value comes from what the connect probe already
    // fetched.
    ASSERT_EQ(ServerManager_GetParamValue(manager, "system_hostname", value, &size), 0);
    EXPECT_STREQ(value, "Lobby camera");

    // The probe went out without credentials, then with the Digest answer the device asked for.
    const Requests requests = simulator_->Requests(Device(kDigest));
    // The probe's first try without credentials draws a 401. The retry carries Digest with nonce
    // count 00000001, the first use of that nonce.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/cgi-bin/admin/getparam_cache.cgi");
    EXPECT_EQ(requests[0].auth, "none");
    EXPECT_EQ(requests[0].status, "401");
    EXPECT_EQ(requests[1].auth, "digest");
    EXPECT_EQ(requests[1].nc, "00000001");
    EXPECT_EQ(requests[1].status, "200");
}

TEST_F(FrameLab, ProbesThatEndInTheLegacyProbe) {
    MakeController(16);
    const struct {
        const char* what;
        const char* address;
        int tunnelOnly;
    } cases[] = {
        {"404 on getparam_cache", kMissingCache, 0},
        {"404 on getparam_cache, tunnel-only", kMissingCache, 1},
        {"empty capability_api_httpversion", kNoVersion, 0},
        {"no capability at all", kNoCapability, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Requests already logged for this device by earlier cases or tests are skipped by
        // counting from here.
        const size_t before = simulator_->Requests(Device(c.address)).size();
        ServerInfo info = Info(c.address);
        info.tunnelOnly = c.tunnelOnly;
        ServerManager* manager = nullptr;
        // "unset" proves that Connect clears the model name rather than leaving it alone.
        std::string model = "unset";
        // These devices' system information names no legacy model, so the legacy probe says "not this
        // family" too.
        EXPECT_EQ(Connect(info, &manager, &model), SERVER_E_NOT_THIS_FAMILY);
        EXPECT_EQ(model, "");
        int32_t family = 0;
        EXPECT_EQ(ServerManager_GetModelFamily(manager, &family), SERVER_E_NOT_CONNECTED);
        // The parameter probe, then (unless tunnel-only) the legacy probe's system information: nothing else.
        const std::vector<lab::HttpDeviceSimulator::Request> requests = simulator_->Requests(Device(c.address));
        // One request when tunnel-only, which stops after the parameter probe; two otherwise.
        ASSERT_EQ(requests.size(), before + (c.tunnelOnly ? 1 : 2));
        EXPECT_EQ(requests[before].path, "/cgi-bin/admin/getparam_cache.cgi");
        if (!c.tunnelOnly)
            EXPECT_EQ(requests[before + 1].path, "/cgi-bin/sysinfo.cgi");
        EXPECT_EQ(ServerManager_Release(&manager), 0);
    }
}

struct Sent {
    std::string method, path, data;
};

void ExpectLast(const lab::HttpDeviceSimulator::Request& request, const Sent& sent) {
    EXPECT_EQ(request.method, sent.method);
    EXPECT_EQ(request.path, sent.path);
    EXPECT_EQ(request.data, sent.data);
    // Every expected command must also have been accepted by the device.
    EXPECT_EQ(request.status, "200");
}

// Families 3 and 4 are reached through the legacy stand-in (see legacy_standin.h), family 0 as it is.
TEST_F(FrameLab, FamilyCommandTableArrivesAtTheDevice) {
    // Legacy calls go to standin::LegacyTable(), whose reported model name is set per case through
    // standin::modelName.
    MakeController(16, standin::LegacyTable());
    const struct {
        int32_t family;
        const char* address;
        const char* legacyModel; // rewritten to a successor by the product's rules
        Sent dateTime, password, restore, reset;
    } cases[] = {
        {3,
         kFamily3,
         "QN1100",
         {"POST", "/setup/system.cgi", "method=manu&date=2026/12/13&time=08:30:00"},
         {"POST", "/setup/security.cgi", "rootpass=n%20w%26x"},
         {"GET", "/setup/restore.cgi", ""},
         {"GET", "/setup/reset.cgi", ""}},
        {4,
         kFamily4,
         "QN5200",
         {"POST", "/setup/system.cgi", "method=manu&date=2026/12/13&time=08:30:00"},
         // The stand-in sends the update through the parameter library.
         {"POST", "/cgi-bin/admin/setparam.cgi", "security_user_i0_pass=n%20w%26x&&system_reset=1"},
         {"POST", "/cgi-bin/factory.cgi", "restart=go"},
         {"GET", "/cgi-bin/reset.cgi", ""}},
        {0,
         kFamily0,
         nullptr,
         {"GET", "/cgi-bin/admin/setparam.cgi",
          "system_date=2026/12/13&system_time=08:30:00&system_updateinterval=0"},
         {"GET", "/cgi-bin/admin/setparam.cgi", "security_user_i0_pass=n%20w%26x"},
         {"GET", "/cgi-bin/admin/setparam.cgi", "system_restore=1"},
         {"GET", "/cgi-bin/admin/setparam.cgi", "system_reset=1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("family " + std::to_string(c.family));
        ServerInfo info = Info(c.address);
        // Families 3 and 4 are reached by probing legacy first. Family 0 has no legacy model and
        // connects through the parameter probe.
        info.legacyFirst = c.legacyModel ? 1 : 0;
        standin::modelName = c.legacyModel ? c.legacyModel : "";
        ServerManager* manager = nullptr;
        ASSERT_EQ(Connect(info, &manager), 0);
        int32_t family = -9;
        ASSERT_EQ(ServerManager_GetModelFamily(manager, &family), 0);
        ASSERT_EQ(family, c.family);

        ASSERT_EQ(ServerManager_SetSystemDateTimeBlock(manager, "2026/12/13", "08:30:00"), 0);
        ExpectLast(Last(c.address), c.dateTime);
        ASSERT_EQ(ServerManager_SetSystemPasswdBlock(manager, "n w&x"), 0);
        // The password "n w&x" travels percent-encoded: the space becomes %20 and & becomes %26,
        // giving n%20w%26x.
        ExpectLast(Last(c.address), c.password);
        // The manager goes on with the new password: a reload is let in.
        ASSERT_EQ(ServerManager_GetRemoteConfigBlock(manager), 0);
        EXPECT_EQ(Last(c.address).status, "200");
        ASSERT_EQ(ServerManager_RestoreSystemBlock(manager), 0);
        ExpectLast(Last(c.address), c.restore);
        ASSERT_EQ(ServerManager_ResetSystemBlock(manager), 0);
        ExpectLast(Last(c.address), c.reset);
        EXPECT_EQ(ServerManager_Release(&manager), 0);
    }
}

TEST_F(FrameLab, UpdateOnFamilyZeroEndsWithTheFamilysReset) {
    MakeController(16);
    ServerManager* manager = nullptr;
    ASSERT_EQ(Connect(Info(kDigest), &manager), 0);
    // Only stores the change; the update below sends it.
    ASSERT_EQ(ServerManager_SetParamValue(manager, "system_hostname", "Front door", 1), 0);
    ASSERT_EQ(ServerManager_UpdateRemoteConfigBlock(manager), 0);
    const Requests requests = simulator_->Requests(Device(kDigest));
    ASSERT_GE(requests.size(), 2u);
    // The update posts the changed value, with the space encoded, plus system_reset=1 after a
    // double &. Then a separate GET for system_reset=1 comes last.
    ExpectLast(requests[requests.size() - 2],
               {"POST", "/cgi-bin/admin/setparam.cgi", "system_hostname=Front%20door&&system_reset=1"});
    ExpectLast(requests.back(), {"GET", "/cgi-bin/admin/setparam.cgi", "system_reset=1"});
    std::string value;
    // Reads back the simulator's stored parameter, proving the device applied the change.
    ASSERT_TRUE(simulator_->Param(Device(kDigest), "system_hostname", &value));
    EXPECT_EQ(value, "Front door");
}

// 16 managers on 16 devices, all at once through the one service thread: every call returns once with
// success, and every request reached its device once.
TEST_F(FrameLab, SixteenManagersAtOnce) {
    constexpr int kRounds = 25;
    MakeController(kManyDevices);
    ServerManager* managers[kManyDevices] = {};
    for (ServerManager*& manager : managers)
        ASSERT_EQ(ServerManager_Initial(controller_, &manager), 0);
    ServerManager* extra = nullptr;
    // The 17th manager is refused because the controller was made with room for 16.
    EXPECT_EQ(ServerManager_Initial(controller_, &extra), SERVER_E_NO_MANAGER_SLOT);

    std::atomic<int> failures{0};
    std::atomic<int> calls{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < kManyDevices; ++i) {
        // Each worker owns its manager and device; only the atomic counters are shared.
        workers.emplace_back([&, i] {
            ServerInfo info = Info(ManyAddress(i));
            char model[64];
            // A failed connect is counted, and the worker still goes on with its rounds.
            if (ServerManager_SetServerInfo(managers[i], &info) ||
                ServerManager_Connect(managers[i], model, sizeof model))
                ++failures;
            ++calls;
            for (int round = 0; round < kRounds; ++round) {
                char value[64];
                uint32_t size = sizeof value;
                // The || chain stops at the first failure, so strcmp reads value only after
                // GetParamValue filled it.
                if (ServerManager_GetRemoteConfigBlock(managers[i]) ||
                    ServerManager_GetParamValue(managers[i], "system_hostname", value, &size) ||
                    std::strcmp(value, "Lobby camera") != 0)
                    ++failures;
                ++calls;
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(failures.load(), 0);
    // 16 workers times (1 connect + 25 rounds) gives 416 calls.
    EXPECT_EQ(calls.load(), kManyDevices * (1 + kRounds));
    for (int i = 0; i < kManyDevices; ++i) {
        int answered = 0, challenged = 0, other = 0;
        for (const auto& request : simulator_->Requests(Device(ManyAddress(i)))) {
            if (request.status == "200")
                ++answered;
            else if (request.status == "401")
                ++challenged;
            else
                ++other;
        }
        // Each device sees 26 answered requests: the connect probe plus one per
        // GetRemoteConfigBlock. GetParamValue adds none.
        EXPECT_EQ(answered, 1 + kRounds) << ManyAddress(i);
        // Only the first unauthenticated probe is challenged, so each device logs 27 requests in
        // all.
        EXPECT_EQ(challenged, 1) << ManyAddress(i) << ": later requests reuse the Digest credentials";
        EXPECT_EQ(other, 0) << ManyAddress(i);
    }
}

} // namespace
