/*
 * Wraps libcurl for the legacy transport's HTTP and FTP requests. A LegacyCurlHandle is opened
 * first, which runs the process-wide set-up once and sets the options both protocols share. SetUrl
 * then builds the URL part by part through a CURLU handle, and ReceiveInto routes the body and
 * header callbacks to one LegacyCurlSink. LegacyCurl_Result turns the transfer's CURLcode into the
 * transport's codes.
 */
#include "devctl/legacy/legacy_curl.h"

#include <cstring>
#include <mutex>

#include "base/os_result.h"
#include "devctl/legacy/legacy_transport.h"

namespace {

// libcurl's global set-up is made once for the process, before the first handle.
bool GlobalInit() {
    static std::once_flag once;
    static bool ready = false;
    // call_once keeps concurrent first calls from worker threads from initialising twice. A failed
    // initialisation is remembered, so every later Open fails with LEGACY_TRANSPORT_E_OPEN.
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

size_t WriteBody(char* data, size_t size, size_t count, void* context) {
    LegacyCurlSink* sink = static_cast<LegacyCurlSink*>(context);
    const size_t bytes = size * count;
    // The check comes before the append, so the body never exceeds LEGACY_REPLY_MAX. Returning
    // fewer bytes than were given makes libcurl abort the transfer.
    if (sink->body.size() + bytes > LEGACY_REPLY_MAX)
        return 0; // ends the transfer with CURLE_WRITE_ERROR
    sink->body.append(data, bytes);
    return bytes;
}

// A status line starts a new response: the body of one that came before (a refusal that led to an
// authenticated retry) is not part of the reply.
size_t ReadHeaderLine(char* data, size_t size, size_t count, void* context) {
    const size_t bytes = size * count;
    // Only lines starting with "HTTP/" clear the body. Every other header line passes through
    // untouched, and returning the full count keeps the transfer going.
    if (bytes >= 5 && std::memcmp(data, "HTTP/", 5) == 0)
        static_cast<LegacyCurlSink*>(context)->body.clear();
    return bytes;
}

} // namespace

LegacyCurlHandle::LegacyCurlHandle() = default;

// Each handle is freed only if Open created it, so a partly failed Open is still cleaned up here.
LegacyCurlHandle::~LegacyCurlHandle() {
    if (curl_)
        curl_easy_cleanup(curl_);
    if (url_)
        curl_url_cleanup(url_);
}

int32_t LegacyCurlHandle::Open(const ServerInfo* info) {
    if (!GlobalInit() || !(curl_ = curl_easy_init()) || !(url_ = curl_url()))
        return LEGACY_TRANSPORT_E_OPEN;
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L); // called from worker threads
    // Direct to the device: a proxy named in the environment would see the device's credentials.
    curl_easy_setopt(curl_, CURLOPT_PROXY, "");
    // Both the URL a request is given and anything it is redirected to are limited to HTTP and
    // FTP.
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,ftp");
    curl_easy_setopt(curl_, CURLOPT_USERNAME, info->user);
    curl_easy_setopt(curl_, CURLOPT_PASSWORD, info->password);
    // The same value bounds the connection and the whole transfer.
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(LegacyCurl_TimeoutMs(info)));
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, static_cast<long>(LegacyCurl_TimeoutMs(info)));
    return OS_OK;
}

int32_t LegacyCurlHandle::SetUrl(const char* scheme, const char* host, uint32_t port, const char* path,
                                 bool encodePath) {
    const std::string whole(path);
    // For a CGI path the first '?' starts the query: "/cgi-bin/x.cgi?a=1" becomes path
    // "/cgi-bin/x.cgi" and query "a=1". With encodePath the whole text is the path, so a '?' in a
    // file name is encoded instead of starting a query.
    const size_t question = encodePath ? std::string::npos : whole.find('?');
    const std::string pathPart = whole.substr(0, question);
    const unsigned int pathFlags = encodePath ? CURLU_URLENCODE : 0;
    if (curl_url_set(url_, CURLUPART_SCHEME, scheme, 0) != CURLUE_OK ||
        curl_url_set(url_, CURLUPART_HOST, host, 0) != CURLUE_OK ||
        curl_url_set(url_, CURLUPART_PORT, std::to_string(port).c_str(), 0) != CURLUE_OK ||
        curl_url_set(url_, CURLUPART_PATH, pathPart.c_str(), pathFlags) != CURLUE_OK)
        return LEGACY_TRANSPORT_E_REQUEST;
    if (question != std::string::npos &&
        curl_url_set(url_, CURLUPART_QUERY, whole.c_str() + question + 1, 0) != CURLUE_OK)
        return LEGACY_TRANSPORT_E_REQUEST;
    // The easy handle then reads its URL from url_. Both are owned by this object, so the URL
    // lives as long as any transfer on the handle.
    return curl_easy_setopt(curl_, CURLOPT_CURLU, url_) == CURLE_OK ? OS_OK : LEGACY_TRANSPORT_E_REQUEST;
}

void LegacyCurlHandle::ReceiveInto(LegacyCurlSink* sink) {
    // The sink has to outlive the transfer, because both callbacks write into it.
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, sink);
    curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, ReadHeaderLine);
    curl_easy_setopt(curl_, CURLOPT_HEADERDATA, sink);
}

uint32_t LegacyCurl_TimeoutMs(const ServerInfo* info) {
    return info->timeoutMs ? info->timeoutMs : LEGACY_DEFAULT_TIMEOUT_MS;
}

bool LegacyCurl_IsLineSafe(const char* text) {
    // strpbrk stops at the NUL, so only CR or LF before the end of the text count.
    return std::strpbrk(text, "\r\n") == nullptr;
}

int32_t LegacyCurl_Result(CURLcode code) {
    // CURLE_WRITE_ERROR also covers WriteBody's refusal of a body over LEGACY_REPLY_MAX, which is
    // reported as LEGACY_E_NO_MEMORY. Every code not listed becomes LEGACY_TRANSPORT_E_STATUS.
    switch (code) {
    case CURLE_OK:
        return OS_OK;
    case CURLE_LOGIN_DENIED:
        return LEGACY_TRANSPORT_E_AUTH;
    case CURLE_OPERATION_TIMEDOUT:
        return LEGACY_TRANSPORT_E_TIMEOUT;
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return LEGACY_TRANSPORT_E_NOT_FOUND;
    case CURLE_COULDNT_CONNECT:
        return LEGACY_TRANSPORT_E_OPEN;
    case CURLE_URL_MALFORMAT:
        return LEGACY_TRANSPORT_E_REQUEST;
    case CURLE_WRITE_ERROR:
    case CURLE_OUT_OF_MEMORY:
        return LEGACY_E_NO_MEMORY;
    case CURLE_READ_ERROR:
        return LEGACY_E_NOT_OPENED;
    default:
        return LEGACY_TRANSPORT_E_STATUS;
    }
}
