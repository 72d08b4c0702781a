// The legacy transport's blocking HTTP and FTP requests.
#include "devctl/legacy/legacy_transport.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "base/os_result.h"
#include "devctl/legacy/legacy_curl.h"
#include "devctl/porting/os_trace.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kDefaultHttpPort = 80;
constexpr uint32_t kConnectRetryPauseMs = 200; // between attempts at a device that refuses connections

// The HTTP status maps onto the transport's own result codes. Any status not listed, including
// other 2xx codes, is LEGACY_TRANSPORT_E_STATUS.
int32_t StatusResult(long status) {
    switch (status) {
    case LEGACY_HTTP_OK:
        return OS_OK;
    case LEGACY_HTTP_UNAUTHORIZED:
    case LEGACY_HTTP_PROXY_AUTH_REQUIRED: // no proxy credentials are ever known
        return LEGACY_TRANSPORT_E_AUTH;
    case LEGACY_HTTP_NOT_FOUND:
        return LEGACY_TRANSPORT_E_NOT_FOUND;
    default:
        return LEGACY_TRANSPORT_E_STATUS;
    }
}

bool CredentialsAreLineSafe(const ServerInfo* info) {
    return LegacyCurl_IsLineSafe(info->user) && LegacyCurl_IsLineSafe(info->password);
}

// The body is copied into a malloc'd block one byte longer, for a closing NUL. The caller frees it
// with LegacyReply_Release. outReply is written only when the copy succeeded.
int32_t HandOver(LegacyCurlSink* sink, LegacyReply* outReply) {
    char* data = static_cast<char*>(std::malloc(sink->body.size() + 1));
    if (!data)
        return LEGACY_E_NO_MEMORY;
    std::memcpy(data, sink->body.data(), sink->body.size());
    data[sink->body.size()] = '\0';
    outReply->data = data;
    outReply->size = sink->body.size();
    return OS_OK;
}

// Runs the transfer again while the device refuses the connection, until the time-out runs out; each
// attempt gets the time that is left. A device that keeps refusing ends with the time-out's code.
CURLcode PerformUntilConnected(LegacyCurlHandle* handle, LegacyCurlSink* sink, uint32_t timeoutMs,
                               bool* outTimedOut) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // One attempt per 200 ms pause plus one. For example, 45000 ms allows 226 attempts. With 0 ms,
    // the deadline has already passed, so the loop breaks at once and reports a time-out.
    const uint32_t maxAttempts = timeoutMs / kConnectRetryPauseMs + 1;
    *outTimedOut = false;
    CURLcode code = CURLE_COULDNT_CONNECT;
    for (uint32_t attempt = 0; attempt < maxAttempts; ++attempt) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            break;
        // A refused attempt may have left bytes in the sink, so each attempt starts from an empty
        // body.
        sink->body.clear();
        // Each attempt is limited to the time left before the shared deadline, so retries never
        // run past the caller's time-out.
        curl_easy_setopt(handle->get(), CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        code = curl_easy_perform(handle->get());
        if (code != CURLE_COULDNT_CONNECT)
            return code;
        // The pause is cut short near the deadline, so the next check sees no time left and ends
        // the loop.
        std::this_thread::sleep_for(
            std::min(std::chrono::milliseconds(kConnectRetryPauseMs),
                     std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())));
    }
    *outTimedOut = true;
    return code;
}

// Traces a failure with the path or file name it concerns, without its query: a query may carry a password
// ("rootpass=...").
int32_t Traced(const char* function, const ServerInfo* info, const char* what, CURLcode code,
               int32_t result) {
    // Only failures are traced. The return value passes the result through, so callers can return
    // Traced(...) directly.
    if (result)
        OSTrace("[%s] %.*s on %s: curl %d, result %X\r\n", function,
                static_cast<int>(std::strcspn(what, "?")), what, info->host, static_cast<int>(code),
                static_cast<unsigned>(result));
    return result;
}

// One FTP transfer of `remoteName` at host:port: the local `upload` is sent, or the file is fetched into
// `download`.
int32_t FtpTransfer(const char* function, const ServerInfo* info, uint32_t port, const char* remoteName,
                    FILE* upload, LegacyCurlSink* download) {
    if (port == 0 || port > 65535)
        return OS_E_BAD_ARGUMENT;
    // The user, password and file name are all sent in FTP command lines. A CR, LF or NUL in any
    // of them is rejected before a connection opens.
    if (!CredentialsAreLineSafe(info) || !LegacyCurl_IsLineSafe(remoteName))
        return OS_E_BAD_ARGUMENT;
    LegacyCurlHandle handle;
    int32_t result = handle.Open(info);
    if (result)
        return result;
    // The remote name is placed under "/" to make the URL path. Unlike HTTP, a refused FTP
    // connection is not retried.
    const std::string path = std::string("/") + remoteName;
    result = handle.SetUrl("ftp", info->host, port, path.c_str(), true);
    if (result)
        return result;
    CURL* curl = handle.get();
    // Passive mode with PASV: the old devices' servers do not all know EPSV.
    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 0L);
    if (upload) {
        // The file's size from fstat tells curl how many bytes the upload will send.
        struct stat fileStat {};
        fstat(fileno(upload), &fileStat);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READDATA, upload);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(fileStat.st_size));
    } else {
        // A fetch needs no size in advance: the body gathers in the caller's sink.
        handle.ReceiveInto(download);
    }
    const CURLcode code = curl_easy_perform(curl);
    return Traced(function, info, remoteName, code, LegacyCurl_Result(code));
}

} // namespace

void LegacyReply_Release(LegacyReply* reply) {
    if (!reply)
        return;
    std::free(reply->data);
    reply->data = nullptr;
    reply->size = 0;
}

int32_t LegacyTransport_HttpRequest(const ServerInfo* info, const char* path, const char* postBody,
                                    LegacyReply* outReply) {
    if (!info || !path || !outReply)
        return OS_E_BAD_ARGUMENT;
    *outReply = LegacyReply{};
    if (!CredentialsAreLineSafe(info))
        return OS_E_BAD_ARGUMENT;
    LegacyCurlHandle handle;
    int32_t result = handle.Open(info);
    if (result)
        return result;
    result =
        handle.SetUrl("http", info->host, info->httpPort ? info->httpPort : kDefaultHttpPort, path, false);
    if (result)
        return result;
    CURL* curl = handle.get();
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "asynchttp");
    // Both schemes are allowed, and curl uses whichever one the device's challenge asks for.
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    if (postBody) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody);
        // The length is set from strlen, so curl sends exactly the body's bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(std::strlen(postBody)));
    }
    LegacyCurlSink sink;
    handle.ReceiveInto(&sink);
    bool timedOut = false;
    const CURLcode code = PerformUntilConnected(&handle, &sink, LegacyCurl_TimeoutMs(info), &timedOut);
    // The time-out is checked before the curl code, because a device that kept refusing ends with
    // the refused-connection code.
    if (timedOut)
        return Traced("LegacyTransport_HttpRequest", info, path, code, LEGACY_TRANSPORT_E_TIMEOUT);
    if (code != CURLE_OK)
        return Traced("LegacyTransport_HttpRequest", info, path, code, LegacyCurl_Result(code));
    long status = 0;
    // The status is read only after a transfer that completed, so it comes from a real response.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    result = StatusResult(status);
    if (result)
        return Traced("LegacyTransport_HttpRequest", info, path, code, result);
    // Only a 200 reply reaches HandOver. Every other outcome leaves *outReply zeroed.
    return HandOver(&sink, outReply);
}

int32_t LegacyTransport_FtpGet(const ServerInfo* info, uint32_t port, const char* remoteName,
                               LegacyReply* outReply) {
    if (!info || !remoteName || !outReply)
        return OS_E_BAD_ARGUMENT;
    *outReply = LegacyReply{};
    LegacyCurlSink sink;
    const int32_t result = FtpTransfer("LegacyTransport_FtpGet", info, port, remoteName, nullptr, &sink);
    // The sink's bytes are handed over only after a successful transfer. A failed fetch leaves
    // *outReply zeroed.
    return result ? result : HandOver(&sink, outReply);
}

int32_t LegacyTransport_FtpPut(const ServerInfo* info, uint32_t port, const char* localPath,
                               const char* remoteName) {
    if (!info || !localPath || !remoteName)
        return OS_E_BAD_ARGUMENT;
    FILE* file = std::fopen(localPath, "rb");
    if (!file)
        return LEGACY_E_NOT_OPENED;
    const int32_t result = FtpTransfer("LegacyTransport_FtpPut", info, port, remoteName, file, nullptr);
    // The file is closed once the transfer has ended, whatever its result.
    std::fclose(file);
    return result;
}
