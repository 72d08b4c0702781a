// Releasing the discovery module while its worker is stuck in a callback, in the program's own network
// namespace (tests/support/private_netns_environment.cpp) with one adapter the test builds.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "discovery/drm_control.h"
#include "lab/labkit/lab_env.h"
#include "tests/discovery/reply_bytes.h"
#include "tests/support/wait_until.h"

namespace {

constexpr char kAddress[] = "10.78.0.1";
constexpr uint16_t kModulePort = 5041;
constexpr uint8_t kAcknowledgementOpcode = 3;

size_t EntriesOf(const char* folder) {
    size_t count = 0;
    if (DIR* dir = opendir(folder)) {
        while (readdir(dir))
            ++count;
        closedir(dir);
    }
    return count;
}

sockaddr_in Endpoint(uint16_t port) {
    sockaddr_in endpoint{};
    endpoint.sin_family = AF_INET;
    endpoint.sin_port = htons(port);
    inet_pton(AF_INET, kAddress, &endpoint.sin_addr);
    return endpoint;
}

// A callback that stays inside the first device report until the test opens its gate (or a minute passes,
// so that a failing test still ends), and counts every call.
struct BlockingCallback {
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;
    int calls = 0;

    static int32_t Call(void* context, uint32_t event, void*) {
        auto* self = static_cast<BlockingCallback*>(context);
        std::unique_lock<std::mutex> hold(self->lock);
        ++self->calls;
        if (event != DRM_EVENT_DEVICE_FOUND || self->entered)
            return 0;
        self->entered = true;
        self->changed.notify_all();
        self->changed.wait_for(hold, std::chrono::minutes(1), [self] { return self->open; });
        return 0;
    }
};

// Release gives up on a worker blocked in a callback longer than its waits (5 s, then OSThread_Stop's 3 s)
// and returns. The worker must still find the module whole when the callback returns: it finishes the reply
// (its acknowledgement comes from the module's socket), calls back no more, frees the module and ends.
TEST(DiscoveryRelease, AWorkerBlockedInACallbackOutlivesReleaseAndFreesTheModule) {
    ASSERT_EQ(lab::RunCommand({"ip", "link", "add", "rl0", "type", "veth", "peer", "name", "rl1"}), 0);
    ASSERT_EQ(lab::RunCommand({"ip", "addr", "add", std::string(kAddress) + "/24", "dev", "rl0"}), 0);
    ASSERT_EQ(lab::RunCommand({"ip", "link", "set", "rl0", "up"}), 0);
    const size_t threadsBefore = EntriesOf("/proc/self/task");

    BlockingCallback callback;
    DRMCreateParams params{kModulePort, 1};
    DRMControl* module = nullptr;
    ASSERT_EQ(DRMControl_Create(&module, &params), 0);
    ASSERT_EQ(DRMControl_SetCallback(module, &callback, BlockingCallback::Call), 0);
    ASSERT_EQ(DRMControl_Start(module), 0);

    // The test plays the device: its reply goes to the module's socket, the acknowledgement comes back.
    const int device = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_in deviceEndpoint = Endpoint(0), moduleEndpoint = Endpoint(kModulePort);
    ASSERT_EQ(bind(device, reinterpret_cast<const sockaddr*>(&deviceEndpoint), sizeof deviceEndpoint), 0);
    const replybytes::Bytes reply = replybytes::Reply(replybytes::HttpPort(80));
    ASSERT_EQ(sendto(device, reply.data(), reply.size(), 0,
                     reinterpret_cast<const sockaddr*>(&moduleEndpoint), sizeof moduleEndpoint),
              static_cast<ssize_t>(reply.size()));
    {
        std::unique_lock<std::mutex> hold(callback.lock);
        ASSERT_TRUE(
            callback.changed.wait_for(hold, std::chrono::seconds(30), [&] { return callback.entered; }));
    }

    EXPECT_EQ(DRMControl_Release(&module), 0);
    EXPECT_EQ(module, nullptr);
    int callsAtRelease = 0;
    {
        std::lock_guard<std::mutex> hold(callback.lock);
        callsAtRelease = callback.calls;
        callback.open = true;
    }
    callback.changed.notify_all();

    pollfd waiting{device, POLLIN, 0};
    ASSERT_EQ(poll(&waiting, 1, 30000), 1)
        << "no acknowledgement: the module's socket was closed under the worker";
    uint8_t acknowledgement[16];
    ASSERT_EQ(recv(device, acknowledgement, sizeof acknowledgement, 0), 5);
    EXPECT_EQ(acknowledgement[0], kAcknowledgementOpcode);
    close(device);

    EXPECT_TRUE(
        WaitUntil([&] { return EntriesOf("/proc/self/task") == threadsBefore; }, std::chrono::seconds(30)))
        << "the worker did not end";
    std::lock_guard<std::mutex> hold(callback.lock);
    EXPECT_EQ(callback.calls, callsAtRelease) << "a released module called back";
}

} // namespace
