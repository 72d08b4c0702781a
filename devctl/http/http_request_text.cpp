/*
 * Builds the exact bytes of device HTTP requests into caller buffers. HttpRequestText_Compose
 * writes a GET or POST: request line, user agent, normal or tunnel headers, option headers, the
 * authorization lines, a blank line and any POST body. HttpRequestText_ComposeConnect writes the
 * CONNECT that opens a proxy tunnel. Both first pass the record through HttpRequestText_Check,
 * then stream every piece through one TextWriter. Its Finish turns any overflow into a single
 * failure with an emptied buffer, so a caller never receives a truncated request.
 */
#include "devctl/http/http_request_text.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "base/os_result.h"

namespace {

const char kUserAgent[] = "User-Agent: QMTX (ver=%1d%1d)\r\n";
const int kAgentMajor = 4;
const int kAgentMinor = 0;
// A tunnelled POST announces a body it streams for as long as the tunnel lives.
const int kTunnelContentLength = 32767;

// Appends formatted text; once anything fails to fit, every later append fails too.
class TextWriter {
  public:
    // The constructor writes out_[0], so size must be at least 1; both composers reject an outSize
    // of 0 before they build a writer.
    TextWriter(char* out, uint32_t size) : out_(out), size_(size) { out_[0] = '\0'; }

    void Append(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (!fits_)
            return;
        va_list args;
        va_start(args, format);
        const int written = vsnprintf(out_ + length_, size_ - length_, format, args);
        va_end(args);
        // vsnprintf returns the length it wanted, and a value equal to the room left means the NUL
        // did not fit. With size_ 10 and length_ 6, appending "abcd" gives written 4 >= 4, so the
        // append fails and every later one is skipped.
        if (written < 0 || (uint32_t)written >= size_ - length_) {
            fits_ = false;
            return;
        }
        length_ += (uint32_t)written;
    }

    int32_t Finish(uint32_t* outLength) {
        if (!fits_) {
            // A failed request leaves an empty string rather than the partial text written before
            // the overflow.
            out_[0] = '\0';
            *outLength = 0;
            return OS_E_BAD_ARGUMENT;
        }
        *outLength = length_;
        return OS_OK;
    }

  private:
    char* out_;
    uint32_t size_;
    uint32_t length_ = 0;
    bool fits_ = true;
};

bool HasLineBreak(const char* text) {
    return text != nullptr && strpbrk(text, "\r\n") != nullptr;
}

// The body: the query without its leading "?" or "#".
const char* BodyOf(const char* query) {
    // Reads query[0], so query must not be null; an empty query is returned as it is.
    return (query[0] == '?' || query[0] == '#') ? query + 1 : query;
}

void AppendNormalHeaders(TextWriter* w, const DeviceHttpRequest* r, const char* query) {
    w->Append("Accept: */*\r\nHost: %s\r\n", r->hostHeader);
    if (r->sessionCookie[0] != '\0')
        w->Append("x-sessioncookie: %s\r\n", r->sessionCookie);
    if (r->post)
        w->Append("Content-Length: %d\r\n", query[0] == '\0' ? 1 : (int)strlen(BodyOf(query)));
}

void AppendTunnelHeaders(TextWriter* w, const DeviceHttpRequest* r, const char* query) {
    // Any tunnelKind other than 1 selects "qmtx".
    const char* kind = r->tunnelKind == 1 ? "rtsp" : "qmtx";
    w->Append("x-sessioncookie: %s\r\n", r->sessionCookie);
    if (r->post) {
        // With the proxy-verification option set and a query present, the length is the query's
        // length minus one, i.e. without its first character; otherwise it is the fixed streaming
        // length.
        const int length = ((r->options & DEVICE_HTTP_OPTION_VERIFY_PASS_PROXY) && query[0] != '\0')
                               ? (int)strlen(query) - 1
                               : kTunnelContentLength;
        w->Append("Content-Type: application/x-%s-tunnelled\r\n", kind);
        w->Append("Pragma: no-cache\r\nCache-Control: no-cache\r\nContent-Length: %d\r\n"
                  "Expires: Sun, 9 Jan 1972 00:00:00 GMT\r\n",
                  length);
    } else {
        w->Append("Accept: application/x-%s-tunnelled\r\n", kind);
        w->Append("Pragma: no-cache\r\nCache-Control: no-cache\r\n");
    }
}

void AppendOptionHeaders(TextWriter* w, uint32_t options) {
    if (options & DEVICE_HTTP_OPTION_CAMCFG_RELAY)
        w->Append("CamCfgRelay: yes\r\n");
    if (options & DEVICE_HTTP_OPTION_ONE_SOCKET)
        w->Append("OneSocket: yes\r\n");
    if (options & DEVICE_HTTP_OPTION_VERIFY_PASS_PROXY)
        w->Append("VerifyPassProxy: yes\r\n");
}

} // namespace

const char* HttpRequestText_Query(const DeviceHttpRequest* request) {
    return request->queryOverride != nullptr ? request->queryOverride : request->query;
}

int32_t HttpRequestText_Check(const DeviceHttpRequest* r) {
    // A POST's query is its body, framed by Content-Length, where line breaks are content (the wireless
    // connection test sends one setting per line); a GET's query stands in the request line.
    const char* texts[] = {r->path,      r->post ? "" : HttpRequestText_Query(r), r->hostHeader, r->absolutePrefix,
                           r->user,      r->proxyUser, r->sessionCookie};
    for (const char* text : texts) {
        if (HasLineBreak(text))
            return OS_E_BAD_ARGUMENT;
    }
    return OS_OK;
}

int32_t HttpRequestText_Compose(const DeviceHttpRequest* r, int absoluteForm, const char* deviceAuthorization,
                                const char* proxyAuthorization, char* out, uint32_t outSize,
                                uint32_t* outLength) {
    *outLength = 0;
    if (outSize == 0)
        return OS_E_BAD_ARGUMENT;
    out[0] = '\0';
    const int32_t checked = HttpRequestText_Check(r);
    if (checked != OS_OK)
        return checked;
    const char* query = HttpRequestText_Query(r);
    TextWriter w(out, outSize);
    w.Append("%s %s%s%s HTTP/1.0\r\n", r->post ? "POST" : "GET", absoluteForm ? r->absolutePrefix : "",
             r->path, r->post ? "" : query);
    w.Append(kUserAgent, kAgentMajor, kAgentMinor);
    if (r->tunnelled)
        AppendTunnelHeaders(&w, r, query);
    else
        AppendNormalHeaders(&w, r, query);
    AppendOptionHeaders(&w, r->options);
    // The trailing CR LF after the two authorization texts is the blank line that ends the header.
    w.Append("%s%s\r\n", deviceAuthorization, proxyAuthorization);
    if (r->post) {
        // A tunnelled POST with no query sends no body at all; its Content-Length announces the
        // stream that follows.
        if (query[0] != '\0')
            w.Append("%s", BodyOf(query));
        else if (!r->tunnelled)
            w.Append("?");
    }
    return w.Finish(outLength);
}

int32_t HttpRequestText_ComposeConnect(const DeviceHttpRequest* r, const char* proxyAuthorization, char* out,
                                       uint32_t outSize, uint32_t* outLength) {
    static const char kScheme[] = "http://";
    *outLength = 0;
    if (outSize == 0)
        return OS_E_BAD_ARGUMENT;
    out[0] = '\0';
    const int32_t checked = HttpRequestText_Check(r);
    if (checked != OS_OK)
        return checked;
    const char* target = r->absolutePrefix;
    if (strncmp(target, kScheme, sizeof kScheme - 1) == 0)
        target += sizeof kScheme - 1;
    TextWriter w(out, outSize);
    w.Append("CONNECT %s HTTP/1.0\r\n", target);
    w.Append(kUserAgent, kAgentMajor, kAgentMinor);
    w.Append("Content-Length: 0\r\nHost: %s\r\nPragma: no-cache\r\n", r->hostHeader);
    w.Append("%s\r\n", proxyAuthorization);
    return w.Finish(outLength);
}
