// Runs device HTTP requests from a test thread and waits (bounded) for their one completion.
#ifndef SETROVA_TESTS_HTTP_TEST_CLIENT_H
#define SETROVA_TESTS_HTTP_TEST_CLIENT_H

#include <condition_variable>
#include <mutex>
#include <string>

#include "devctl/http/device_http.h"

namespace devhttp_test {

// One completion: counts its calls so that a second one is seen.
class Completion {
  public:
    static void Callback(void* self, int32_t result, uint32_t bytes);
    // False when nothing arrived within timeoutMs.
    bool Wait(int timeoutMs);
    void Reset();
    int32_t result() const { return result_; }
    uint32_t bytes() const { return bytes_; }
    int calls();

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int calls_ = 0;
    int32_t result_ = 0;
    uint32_t bytes_ = 0;
};

// Runs one request into a growing store and waits (bounded) for its one completion: the result, and the body
// in *body. Checks that the callback ran exactly once and that the store stays NUL-terminated.
int32_t FetchIntoStore(AsyncService* service, void* owner, const DeviceHttpRequest& request, int waitMs,
                       std::string* body = nullptr);

// A record for 127.0.0.1:port and `url`, with a receive time-out that keeps every test short.
DeviceHttpRequest LoopbackRequest(uint16_t port, const std::string& url, bool post, const char* user = "",
                                  const char* password = "");

// The quoted or plain value of `name=` in the Authorization line of a received request ("" when absent).
std::string AuthorizationField(const std::string& request, const std::string& name);
// The Digest response a server computes from the fields it received and the password it knows.
std::string ExpectedDigestResponse(const std::string& request, const std::string& method,
                                   const std::string& password);

} // namespace devhttp_test

#endif
