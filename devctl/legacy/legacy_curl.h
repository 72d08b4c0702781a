// What the legacy transport's HTTP and FTP requests share on libcurl: one handle set up the same way for
// both, the URL built from its parts (so that a host or file name cannot change what the URL names), the
// bounded reply sink and the mapping of libcurl's results onto the transport's codes.
#ifndef SETROVA_LEGACY_CURL_H
#define SETROVA_LEGACY_CURL_H

#include <curl/curl.h>
#include <stdint.h>

#include <string>

#include "devctl/adapter/server_types.h"

// The reply body of one request. A new response header (after an authentication round trip) starts it
// again, so only the final response's body is kept; a body beyond LEGACY_REPLY_MAX ends the transfer.
struct LegacyCurlSink {
    std::string body;
};

// A handle that owns its easy handle and URL; both are freed when it goes.
class LegacyCurlHandle {
  public:
    LegacyCurlHandle();
    ~LegacyCurlHandle();
    LegacyCurlHandle(const LegacyCurlHandle&) = delete;
    LegacyCurlHandle& operator=(const LegacyCurlHandle&) = delete;

    // 0, or LEGACY_TRANSPORT_E_OPEN when libcurl could not give a handle.
    int32_t Open(const ServerInfo* info);
    // Sets scheme://host:port/path[?query]; the path is URL-encoded when encodePath is set (a file name).
    // LEGACY_TRANSPORT_E_REQUEST when the parts do not make a URL.
    int32_t SetUrl(const char* scheme, const char* host, uint32_t port, const char* path, bool encodePath);
    // Receives the body into `sink`.
    void ReceiveInto(LegacyCurlSink* sink);
    CURL* get() const { return curl_; }

  private:
    CURL* curl_ = nullptr;
    CURLU* url_ = nullptr;
};

// The ServerInfo's time-out, LEGACY_DEFAULT_TIMEOUT_MS when it is 0.
uint32_t LegacyCurl_TimeoutMs(const ServerInfo* info);
// True when the text holds no CR or LF (it ends at its NUL): it may go into a protocol line.
bool LegacyCurl_IsLineSafe(const char* text);
// The transport code of a libcurl result that is not CURLE_OK.
int32_t LegacyCurl_Result(CURLcode code);

#endif
