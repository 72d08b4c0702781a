/*
 * Shared fixtures for the upgrade library tests. UpgradeLibTest creates an AsyncService in SetUp
 * and releases the library handle and then the service in TearDown. Settings wires that service,
 * ProgressLog::Callback with progress_ as its context, and the caller's HTTP transport into one
 * settings value, so it can only be called after SetUp. Device fills loopback connect settings
 * with a fixed password. RecordingDevice and ProgressLog each keep their vector under their own
 * mutex and hand out copies, so a test can read them while the library may still be calling in.
 */
#include "upgrade_test_kit.h"

#include <cstring>

namespace upgrade_test {

std::string HttpOk(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

std::string NewFormAnswer(uint16_t ftpPort) {
    return "system_info_firmwareversion='PN2100-SETR-0100a'\r\nnetwork_resetip='0'\r\nnetwork_ftp_port='" +
           std::to_string(ftpPort) + "'\r\nsystem_info_serialnumber='0002D1000001'\r\n";
}

std::vector<std::string> RecordingDevice::Urls() {
    const std::lock_guard<std::mutex> hold(mutex);
    return urls;
}

// Keys are tried in std::map order, so if two keys both prefix a URL, the one that sorts first
// answers. A body that does not fit together with its terminator fails with -1, and so does a URL
// that matches no key. For example, a 10-byte body needs *inOutSize of at least 11. On success,
// *inOutSize becomes 10, the length without the NUL.
int32_t RecordingDevice::Transport(void* self, const UpgradeConnectSettings*, const char* url, uint32_t,
                                   char* reply, uint32_t* inOutSize) {
    auto* device = static_cast<RecordingDevice*>(self);
    const std::lock_guard<std::mutex> hold(device->mutex);
    device->urls.push_back(url);
    for (const auto& [prefix, body] : device->answers) {
        if (std::strncmp(url, prefix.c_str(), prefix.size()) != 0)
            continue;
        if (body.size() >= *inOutSize)
            return -1;
        std::memcpy(reply, body.c_str(), body.size() + 1);
        *inOutSize = static_cast<uint32_t>(body.size());
        return 0;
    }
    return -1;
}

std::vector<std::pair<int32_t, std::string>> ProgressLog::Steps() {
    const std::lock_guard<std::mutex> hold(mutex);
    return steps;
}

// Scans a copy from Steps, so the lock is not held during the loop.
bool ProgressLog::Has(int32_t step) {
    for (const auto& s : Steps())
        if (s.first == step)
            return true;
    return false;
}

void ProgressLog::Callback(void* self, int32_t step, uint32_t, const char* text) {
    auto* log = static_cast<ProgressLog*>(self);
    const std::lock_guard<std::mutex> hold(log->mutex);
    // A null text is stored as an empty string, so Steps never holds a null.
    log->steps.emplace_back(step, text ? text : "");
}

void UpgradeLibTest::SetUp() {
    ASSERT_EQ(AsyncService_Initial(&service_, 1), 0);
}

// The library is released only if Initial produced a handle, and it goes before the service it was
// given.
void UpgradeLibTest::TearDown() {
    if (lib_)
        UpgradeLib_Release(&lib_);
    AsyncService_Release(&service_);
}

UpgradeLibSettings UpgradeLibTest::Settings(UpgradeHttpTransport transport, void* transportContext) {
    UpgradeLibSettings settings{};
    settings.version = UPGRADE_LIB_VERSION;
    settings.timeoutMs = kTimeoutMs;
    settings.progress = ProgressLog::Callback;
    settings.userData = &progress_;
    settings.transport = transport;
    settings.transportContext = transportContext;
    settings.service = service_;
    settings.waits = {200, 2, 100, 200};
    return settings;
}

UpgradeConnectSettings UpgradeLibTest::Device(uint16_t httpPort, const char* user) {
    UpgradeConnectSettings device{};
    std::strcpy(device.address, "127.0.0.1");
    // The struct is zero-initialized and at most size-1 bytes are copied, so an over-long user is
    // cut short but still terminated.
    std::strncpy(device.user, user, sizeof device.user - 1);
    std::strcpy(device.password, "secret");
    device.httpPort = httpPort;
    return device;
}

} // namespace upgrade_test
