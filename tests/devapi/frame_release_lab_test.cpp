// The socket service released while 16 managers wait for slow devices: every waiting call returns once,
// with 0x80070041, and nothing hangs. The program does this only as it ends, so the test does it in a
// child process that ends right after, and the test itself watches the child from outside.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "devctl/api/server_controller.h"
#include "lab/labkit/lab_env.h"
#include "tests/support/lab_current.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDevices = 16;
constexpr int kDeviceDelayMs = 1500;
// How long the calls may take to return after the release; the devices would answer only much later.
constexpr auto kReturnBudget = std::chrono::milliseconds(1000);
constexpr auto kChildBudget = std::chrono::seconds(60);

std::string Address(int index) {
    return "10.61.4." + std::to_string(index + 1);
}

// The child's work; its exit status is the number of calls that did not end as they should (0 to 16), or
// 100 + a step that failed before.
int ReleaseWithRequestsInFlight() {
    AsyncService* service = nullptr;
    ServerController* controller = nullptr;
    ServerInterfaceVersion version;
    ServerController_InitVersionInfo(&version);
    if (AsyncService_Initial(&service, 1) ||
        ServerController_Initial(&controller, service, kDevices, 0, &version))
        return 101;
    ServerManager* managers[kDevices] = {};
    std::atomic<int> connected{0};
    std::vector<std::thread> connecting;
    for (int i = 0; i < kDevices; ++i) {
        connecting.emplace_back([&, i] {
            ServerInfo info{};
            snprintf(info.host, sizeof info.host, "%s", Address(i).c_str());
            info.timeoutMs = 30000;
            char model[64];
            if (!ServerManager_Initial(controller, &managers[i]) &&
                !ServerManager_SetServerInfo(managers[i], &info) &&
                !ServerManager_Connect(managers[i], model, sizeof model))
                ++connected;
        });
    }
    for (std::thread& thread : connecting)
        thread.join();
    if (connected != kDevices)
        return 102;

    std::atomic<int> returned{0};
    std::atomic<int> asExpected{0};
    std::vector<std::thread> loading;
    for (int i = 0; i < kDevices; ++i) {
        loading.emplace_back([&, i] {
            if (ServerManager_GetRemoteConfigBlock(managers[i]) == (int32_t)0x80070041)
                ++asExpected;
            ++returned;
        });
    }
    // Every load is on the wire, each device still waiting to answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(kDeviceDelayMs / 3));
    if (returned != 0)
        return 103;
    AsyncService_Release(&service);
    const Clock::time_point released = Clock::now();
    while (returned < kDevices && Clock::now() - released < kReturnBudget)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (returned < kDevices) {
        fprintf(stderr, "%d of %d calls still waiting after the release\n", kDevices - returned.load(),
                kDevices);
        _exit(104); // the threads cannot be joined; end without them
    }
    for (std::thread& thread : loading)
        thread.join();
    return kDevices - asExpected;
}

TEST(FrameReleaseLab, ServiceReleasedWithRequestsInFlight) {
    const lab::LabEnvironment& lab = lab::Current();
    std::string error;
    lab::HttpDeviceSimulator::Options options;
    options.deviceLines = {"count=16 address=" + Address(0) + " port=80 auth=none delay=" +
                           std::to_string(kDeviceDelayMs) + " params=" + lab::FixturePath("camera.params")};
    auto simulator = lab::HttpDeviceSimulator::Start(lab, lab.nsDev1, options, &error);
    ASSERT_NE(simulator, nullptr) << error;

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(ReleaseWithRequestsInFlight());
    int status = 0;
    const Clock::time_point started = Clock::now();
    pid_t done = 0;
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && Clock::now() - started < kChildBudget)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the child hung";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "calls that did not end with 0x80070041 (100 + n: step n failed)";
}

} // namespace
