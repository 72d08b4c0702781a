// What the upgrade library's loopback tests share: a service, a device HTTP stand-in that records every URL
// asked for, a recorder of progress steps, library settings with short waits, and HTTP answers to script.
#ifndef SETROVA_TESTS_UPGRADE_UPGRADE_TEST_KIT_H
#define SETROVA_TESTS_UPGRADE_UPGRADE_TEST_KIT_H

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "upgrade/upgrade_lib.h"

namespace upgrade_test {

constexpr uint32_t kTimeoutMs = 2000; // every HTTP request and FTP wait; far above what loopback needs

// "HTTP/1.0 200 OK" with `body`.
std::string HttpOk(const std::string& body);
// The new getparam form naming `ftpPort`.
std::string NewFormAnswer(uint16_t ftpPort);

// Answers a URL whose path and query start with a key of `answers` with its body; other URLs fail.
struct RecordingDevice {
    std::map<std::string, std::string> answers;
    std::mutex mutex;
    std::vector<std::string> urls;

    std::vector<std::string> Urls();
    static int32_t Transport(void* self, const UpgradeConnectSettings* device, const char* url, uint32_t timeoutMs,
                             char* reply, uint32_t* inOutSize);
};

struct ProgressLog {
    std::mutex mutex;
    std::vector<std::pair<int32_t, std::string>> steps;

    std::vector<std::pair<int32_t, std::string>> Steps();
    bool Has(int32_t step);
    static void Callback(void* self, int32_t step, uint32_t value, const char* text);
};

class UpgradeLibTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Settings over `transport` with short waits; the progress goes to progress_.
    UpgradeLibSettings Settings(UpgradeHttpTransport transport, void* transportContext);
    UpgradeConnectSettings Device(uint16_t httpPort, const char* user = "admin");

    AsyncService* service_ = nullptr;
    UpgradeLib* lib_ = nullptr;
    ProgressLog progress_;
};

} // namespace upgrade_test

#endif
