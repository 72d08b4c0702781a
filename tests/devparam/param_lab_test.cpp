// The parameter-API library against simulated devices of the lab: probe, load, update and commands over
// HTTP with Digest authentication, the update that needs several requests, and the request slots.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/os_result.h"
#include "devctl/param/param_api.h"
#include "devctl/param/param_result.h"
#include "devctl/porting/async_service.h"
#include "devctl/porting/os_sync.h"
#include "lab/labkit/lab_env.h"
#include "tests/support/lab_current.h"

namespace {

const char kCamera[] = "10.61.3.1";       // Digest, the full camera list
const char kNoCapability[] = "10.61.3.2"; // answers getparam_cache without any capability
const char kNaFirmware[] = "10.61.3.3";   // firmware version "N/A"
const char kSilent[] = "10.61.3.4";       // reads requests and never answers
// Info sends this password to every device, and the camera line below requires it for Digest.
const char kPassword[] = "lab-pass";

// The simulator keys its records and stored parameters by address and port.
std::string Device(const char* address) {
    return std::string(address) + ":80";
}

// One simulator serves the whole suite, started in the lab's nsDev1 namespace. Each test builds
// its own service, lock and controller, with room for four managers.
class ParamLab : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        lab_ = lab::Current();
        lab::HttpDeviceSimulator::Options options;
        // Each line gives a device address, its options and the parameter fixture it serves. The
        // silent device serves the camera's parameters but never answers.
        options.deviceLines = {
            std::string("address=") + kCamera + " auth=digest password=" + kPassword +
                " params=" + lab::FixturePath("camera.params"),
            std::string("address=") + kNoCapability + " params=" + lab::FixturePath("no-capability.params"),
            std::string("address=") + kNaFirmware +
                " params=" + lab::FixturePath("camera-na-firmware.params"),
            std::string("address=") + kSilent + " silent params=" + lab::FixturePath("camera.params"),
        };
        std::string error;
        // The owning pointer is released into a static raw pointer, which TearDownTestSuite
        // deletes.
        simulator_ = lab::HttpDeviceSimulator::Start(lab_, lab_.nsDev1, options, &error).release();
        // An ASSERT here only leaves this function, which is why SetUp checks simulator_ again
        // before each test.
        ASSERT_NE(nullptr, simulator_) << error;
    }
    static void TearDownTestSuite() {
        delete simulator_;
        simulator_ = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(nullptr, simulator_);
        ASSERT_EQ(0, AsyncService_Initial(&service_, 1));
        ASSERT_EQ(0, OSCriticalSection_Initial(&lock_));
        ServerInterfaceVersion version{};
        ParamController_VersionInfo(&version);
        ASSERT_EQ(0, ParamController_Initial(&controller_, service_, lock_, 4, &version));
    }
    void TearDown() override {
        // Results are ignored. The controller goes before the lock and service it was given.
        ParamController_Release(&controller_);
        OSCriticalSection_Release(&lock_);
        AsyncService_Release(&service_);
    }

    // Every device gets user root, kPassword, port 80 and a default time-out of 10 seconds. The
    // snprintf calls truncate into the fixed arrays.
    static ServerInfo Info(const char* address, uint32_t timeoutMs = 10000) {
        ServerInfo info{};
        snprintf(info.host, sizeof(info.host), "%s", address);
        snprintf(info.user, sizeof(info.user), "root");
        snprintf(info.password, sizeof(info.password), "%s", kPassword);
        info.httpPort = 80;
        info.timeoutMs = timeoutMs;
        return info;
    }

    // Open only sets the server info. Calls that need the store fail until Connect.
    ParamManager* Open(const char* address, uint32_t timeoutMs = 10000) {
        ParamManager* manager = nullptr;
        EXPECT_EQ(0, ParamManager_Open(controller_, this, &manager));
        const ServerInfo info = Info(address, timeoutMs);
        EXPECT_EQ(0, ParamManager_SetServerInfo(manager, &info, ""));
        return manager;
    }

    // A manager connected to the camera, whose log starts fresh.
    ParamManager* Connected(char* model, uint32_t modelSize) {
        ParamManager* manager = Open(kCamera);
        // Connect probes the device, fills the store and writes the model name.
        EXPECT_EQ(0, ParamManager_Connect(manager, model, modelSize));
        return manager;
    }

    // A failure turns into "error N", so a mismatch shows the result code.
    static std::string Value(ParamManager* manager, const char* name) {
        char value[256] = "";
        uint32_t size = sizeof(value);
        const int32_t result = ParamManager_GetValue(manager, name, value, &size);
        return result == 0 ? value : "error " + std::to_string(result);
    }

    std::vector<lab::HttpDeviceSimulator::Request> RequestsTo(const char* address, size_t from) const {
        std::vector<lab::HttpDeviceSimulator::Request> all = simulator_->Requests(Device(address));
        // std::min clamps from, so a start past the end gives an empty list instead of an invalid
        // iterator.
        return std::vector<lab::HttpDeviceSimulator::Request>(all.begin() + std::min(from, all.size()),
                                                              all.end());
    }

    static lab::LabEnvironment lab_;
    static lab::HttpDeviceSimulator* simulator_;
    AsyncService* service_ = nullptr;
    OSCriticalSection* lock_ = nullptr;
    ParamController* controller_ = nullptr;
};

lab::LabEnvironment ParamLab::lab_;
lab::HttpDeviceSimulator* ParamLab::simulator_ = nullptr;

TEST_F(ParamLab, TheProbeFillsTheStoreAndNamesTheModel) {
    // Counting first keeps only this probe's requests in the check below. The probe ends with a
    // Digest GET of getparam_cache.
    const size_t before = simulator_->Requests(Device(kCamera)).size();
    char model[64] = "";
    ParamManager* manager = Connected(model, sizeof(model));
    EXPECT_STREQ("PN2100-SETR", model);
    EXPECT_EQ("0200b", Value(manager, "capability_api_httpversion"));
    EXPECT_EQ("Lobby camera", Value(manager, "system_hostname"));
    const auto requests = RequestsTo(kCamera, before);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ("GET", requests.back().method);
    EXPECT_EQ("/cgi-bin/admin/getparam_cache.cgi", requests.back().path);
    EXPECT_EQ("digest", requests.back().auth);
    EXPECT_EQ(0, ParamManager_Close(&manager));
}

// Without capabilities the probe fails and the model stays as it was. A firmware of "N/A" still
// connects but also leaves the model untouched.
TEST_F(ParamLab, ProbeOutcomesByDevice) {
    struct {
        const char* address;
        int32_t result;
        const char* model;
    } const cases[] = {
        {kNoCapability, PARAM_E_NOT_PARAMETER_API, "keep"},
        {kNaFirmware, 0, "keep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        ParamManager* manager = Open(c.address);
        char model[64] = "keep";
        EXPECT_EQ(c.result, ParamManager_Connect(manager, model, sizeof(model)));
        EXPECT_STREQ(c.model, model);
        EXPECT_EQ(0, ParamManager_Close(&manager));
    }
}

TEST_F(ParamLab, AnUpdateTooLongForOneRequestArrivesWhole) {
    char model[64];
    ParamManager* manager = Connected(model, sizeof(model));
    std::vector<std::pair<std::string, std::string>> changes;
    for (int i = 0; i < 30; ++i) {
        changes.emplace_back("motion_c0_win_i" + std::to_string(i) + "_name",
                             "window " + std::to_string(i) + " by the door, north side");
    }
    // The space and the '&' must both be escaped. Otherwise the '&' would split the item, and the
    // simulator would not store the value whole.
    changes.emplace_back("system_hostname", "Hall & stairs");
    for (const auto& change : changes)
        ASSERT_EQ(0, ParamManager_SetValue(manager, change.first.c_str(), change.second.c_str(), 0));
    const size_t before = simulator_->Requests(Device(kCamera)).size();
    ASSERT_EQ(0, ParamManager_Update(manager));

    const auto requests = RequestsTo(kCamera, before);
    size_t posts = 0;
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ("POST", requests[i].method);
        EXPECT_EQ("/cgi-bin/admin/setparam.cgi", requests[i].path);
        // Every request must be answered 200, so no part of the update was rejected.
        EXPECT_EQ("200", requests[i].status);
        const bool resets = requests[i].data.find("system_reset=1") != std::string::npos;
        EXPECT_EQ(i + 1 == requests.size(), resets) << "the reset rides on the last request only";
        ++posts;
    }
    // The update needs at least two requests, which is the case being tested.
    EXPECT_GE(posts, 2u);
    for (const auto& change : changes) {
        std::string value;
        // Reads what the simulator stored, proving each change arrived with its exact value.
        EXPECT_TRUE(simulator_->Param(Device(kCamera), change.first, &value)) << change.first;
        EXPECT_EQ(change.second, value);
    }
    // Nothing is left pending: the next update carries the reset alone.
    const size_t afterFirst = simulator_->Requests(Device(kCamera)).size();
    ASSERT_EQ(0, ParamManager_Update(manager));
    const auto second = RequestsTo(kCamera, afterFirst);
    ASSERT_EQ(1u, second.size());
    // The data of a request with no items is the suffix alone.
    EXPECT_EQ("&system_reset=1", second[0].data);
    EXPECT_EQ(0, ParamManager_Close(&manager));
}

TEST_F(ParamLab, ALoadReplacesTheStoreAndDropsUnsentChanges) {
    char model[64];
    ParamManager* manager = Connected(model, sizeof(model));
    // With must-exist 1 the store changes at once, so Value sees 8554 before any update.
    ASSERT_EQ(0, ParamManager_SetValue(manager, "network_rtsp_port", "8554", 1));
    EXPECT_EQ("8554", Value(manager, "network_rtsp_port"));
    // Load reads the device again: the store returns to 554, and the change that was never sent is
    // dropped.
    ASSERT_EQ(0, ParamManager_Load(manager));
    EXPECT_EQ("554", Value(manager, "network_rtsp_port"));
    const size_t before = simulator_->Requests(Device(kCamera)).size();
    ASSERT_EQ(0, ParamManager_Update(manager));
    const auto requests = RequestsTo(kCamera, before);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("&system_reset=1", requests[0].data);
    EXPECT_EQ(0, ParamManager_Close(&manager));
}

TEST_F(ParamLab, CommandsGoAsGetOrPostAndReadTheirReply) {
    char model[64];
    ParamManager* manager = Connected(model, sizeof(model));
    const size_t before = simulator_->Requests(Device(kCamera)).size();
    // A final argument of 1 sends the query as a POST body, and 0 sends a GET, as the request
    // checks below show.
    EXPECT_EQ(0, ParamManager_SendCommand(manager, "/cgi-bin/admin/setparam.cgi?system_ledoff=1", 1));
    char reply[64];
    uint32_t size = sizeof(reply);
    // With a large enough buffer, no continuation pointer is needed.
    EXPECT_EQ(0, ParamManager_SendCommandRead(manager, "/cgi-bin/admin/getparam.cgi?system_ledoff", 0, reply,
                                              &size, nullptr));
    EXPECT_STREQ("system_ledoff='1'\r\n", reply);
    // size returns the reply length without the NUL. "system_ledoff='1'\r\n" has 19 characters.
    EXPECT_EQ(19u, size);

    // A reply larger than the buffer: 0x80020 and a handle that reads on.
    char part[8];
    // An 8-byte buffer takes 7 characters plus the NUL, so the first read yields "system_".
    size = sizeof(part);
    void* continuation = nullptr;
    EXPECT_EQ(PARAM_MORE_DATA,
              ParamManager_SendCommandRead(manager, "/cgi-bin/admin/getparam.cgi?system_ledoff", 0, part,
                                           &size, &continuation));
    EXPECT_STREQ("system_", part);
    ASSERT_NE(nullptr, continuation);
    std::string rest;
    // The remaining 12 characters come back 7 and then 5 at a time. The bound of 8 reads stops a
    // continuation that never finishes.
    for (int i = 0; i < 8; ++i) {
        size = sizeof(part);
        const int32_t result = ParamManager_ContinueRead(manager, continuation, part, &size);
        // part is appended as a C string, so every read must terminate it.
        rest += part;
        if (result != PARAM_MORE_DATA) {
            EXPECT_EQ(0, result);
            break;
        }
    }
    EXPECT_EQ("ledoff='1'\r\n", rest);

    const auto requests = RequestsTo(kCamera, before);
    // Only the two command reads make requests. The continuation reads send nothing new.
    ASSERT_EQ(3u, requests.size());
    EXPECT_EQ("POST", requests[0].method);
    EXPECT_EQ("/cgi-bin/admin/setparam.cgi", requests[0].path);
    EXPECT_EQ("system_ledoff=1", requests[0].data);
    EXPECT_EQ("GET", requests[1].method);
    // For a GET, the simulator records the query after '?' as the data.
    EXPECT_EQ("system_ledoff", requests[1].data);
    EXPECT_EQ(0, ParamManager_Close(&manager));
}

TEST_F(ParamLab, TheOneShotRequestNeedsNoManager) {
    const ServerInfo info = Info(kCamera);
    char reply[64];
    uint32_t size = sizeof(reply);
    // The request goes through the controller with its own server info, and the Digest credentials
    // come from Info.
    EXPECT_EQ(0, ParamController_OneShotRequest(controller_, &info,
                                                "/cgi-bin/admin/getparam.cgi?system_info_modelname", 0, reply,
                                                &size, 0));
    EXPECT_STREQ("system_info_modelname='PN2100'\r\n", reply);
}

TEST_F(ParamLab, AnEleventhRequestIsRefusedAndCloseWaitsForTheTen) {
    // The silent device's store comes from a probe of the camera: the slots are what is being tested.
    char model[64];
    // The 3-second time-out makes the silent device's requests end within the test.
    ParamManager* manager = Open(kCamera, 3000);
    ASSERT_EQ(0, ParamManager_Connect(manager, model, sizeof(model)));
    const ServerInfo silent = Info(kSilent, 3000);
    // Switching the server info after Connect keeps the camera's loaded store, which SendCommand
    // needs.
    ASSERT_EQ(0, ParamManager_SetServerInfo(manager, &silent, ""));

    std::atomic<int> timedOut{0};
    std::vector<std::thread> threads;
    // Each thread takes one request slot and blocks on the silent device until its time-out.
    for (int i = 0; i < PARAM_REQUEST_SLOTS; ++i) {
        threads.emplace_back([&] {
            if (ParamManager_SendCommand(manager, "/cgi-bin/admin/getparam.cgi", 0) == OS_E_TIMEOUT)
                ++timedOut;
        });
    }
    // Every request is on the wire well before its 3-second time-out.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    // With every slot in use, one more request is refused at once instead of waiting.
    EXPECT_EQ(PARAM_E_TOO_MANY_REQUESTS, ParamManager_SendCommand(manager, "/cgi-bin/admin/getparam.cgi", 0));
    // Close returns only once the ten have ended (their time-out is the connection time-out it waits for);
    // freeing the manager under them would show in the sanitizer build.
    EXPECT_EQ(0, ParamManager_Close(&manager));
    // Close has already waited for the requests, so these joins only collect threads that are
    // ending.
    for (std::thread& thread : threads)
        thread.join();
    // Every request ran to its own time-out, so Close cut none of them short.
    EXPECT_EQ(PARAM_REQUEST_SLOTS, timedOut.load());
}

} // namespace
