/*
 * Helpers for the device HTTP tests. Completion records a request's callback under a mutex and
 * lets the test thread wait for it. FetchIntoStore starts a store request, waits on a Completion
 * and hands back the result and body. LoopbackRequest builds request records. AuthorizationField
 * and ExpectedDigestResponse recompute a Digest answer from a captured request, apart from the
 * client.
 */
#include "http_test_client.h"

#include <openssl/evp.h>
#include <stdio.h>

#include <chrono>

#include <gtest/gtest.h>

#include "devctl/porting/os_memory.h"

namespace devhttp_test {

namespace {

// Below kWaitMs (8000), so a receive time-out fires before the test stops waiting.
constexpr uint32_t kTestTimeoutMs = 3000;

// MD5 in hexadecimal straight from libcrypto, apart from the client's own helper.
std::string Md5(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    char two[3];
    // Each digest byte becomes two lowercase hex digits; MD5's 16 bytes give 32 characters.
    for (unsigned int i = 0; i < length; ++i) {
        snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

} // namespace

void Completion::Callback(void* self, int32_t result, uint32_t bytes) {
    Completion* c = static_cast<Completion*>(self);
    std::lock_guard<std::mutex> lock(c->mutex_);
    // Every call is counted, so a second callback shows up as calls() == 2.
    ++c->calls_;
    c->result_ = result;
    c->bytes_ = bytes;
    c->changed_.notify_all();
}

bool Completion::Wait(int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate covers spurious wake-ups and returns at once if a callback already came.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return calls_ > 0; });
}

void Completion::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    // result_ and bytes_ keep the last callback's values until the next call.
    calls_ = 0;
}

int Completion::calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

int32_t FetchIntoStore(AsyncService* service, void* owner, const DeviceHttpRequest& request, int waitMs,
                       std::string* body) {
    DeviceHttpStore store = {};
    Completion done;
    const int32_t started = DeviceHttp_StartIntoStore(service, owner, &request, &store, Completion::Callback, &done);
    // A failed start is returned without waiting; no callback is expected then.
    if (started != 0)
        return started;
    EXPECT_TRUE(done.Wait(waitMs));
    EXPECT_EQ(done.calls(), 1);
    if (body != nullptr)
        *body = store.text != nullptr ? std::string(store.text, store.length) : "";
    if (store.text != nullptr) {
        EXPECT_EQ(store.text[store.length], '\0');
    }
    // The block is freed on every path after the wait.
    void* block = store.text;
    OSMemory_Free(&block);
    return done.result();
}

DeviceHttpRequest LoopbackRequest(uint16_t port, const std::string& url, bool post, const char* user,
                                  const char* password) {
    DeviceHttpRequest r = {};
    DeviceHttp_SetupRequest(&r, 0, nullptr, 0, "127.0.0.1", port);
    DeviceHttp_SetUrl(&r, url.c_str());
    r.post = post ? 1 : 0;
    // snprintf cuts user and password to the record's field sizes.
    snprintf(r.user, sizeof r.user, "%s", user);
    snprintf(r.password, sizeof r.password, "%s", password);
    r.receiveTimeoutMs = kTestTimeoutMs;
    return r;
}

std::string AuthorizationField(const std::string& request, const std::string& name) {
    // Only a Digest line is searched, so a Basic header gives "".
    const size_t line = request.find("Authorization: Digest ");
    if (line == std::string::npos)
        return "";
    const size_t end = request.find("\r\n", line);
    const std::string text = request.substr(line, end - line);
    // The leading space or comma keeps "nc" from matching inside "cnonce".
    size_t at = text.find(" " + name + "=");
    if (at == std::string::npos)
        at = text.find("," + name + "=");
    if (at == std::string::npos)
        return "";
    // Skips the separator, the name and '='.
    at += name.size() + 2;
    if (text[at] == '"')
        return text.substr(at + 1, text.find('"', at + 1) - at - 1);
    return text.substr(at, text.find(',', at) - at);
}

std::string ExpectedDigestResponse(const std::string& request, const std::string& method,
                                   const std::string& password) {
    const std::string ha1 = Md5(AuthorizationField(request, "username") + ":" +
                                AuthorizationField(request, "realm") + ":" + password);
    const std::string ha2 = Md5(method + ":" + AuthorizationField(request, "uri"));
    const std::string qop = AuthorizationField(request, "qop");
    // Without qop the response is MD5(HA1:nonce:HA2); with qop, nc, cnonce and qop are inserted
    // between nonce and HA2.
    if (qop.empty())
        return Md5(ha1 + ":" + AuthorizationField(request, "nonce") + ":" + ha2);
    return Md5(ha1 + ":" + AuthorizationField(request, "nonce") + ":" + AuthorizationField(request, "nc") +
               ":" + AuthorizationField(request, "cnonce") + ":" + qop + ":" + ha2);
}

} // namespace devhttp_test
