// Texts of the library's result codes for traces and the CLI.
#include <stdio.h>

#include "httpclient/http_client_context.h"

namespace {

// Pairs one result code with its fixed text; HTTPClientResult_Text searches the table below from
// the start, so order does not matter to the lookup.
struct ResultText {
    int32_t code;
    const char* text;
};

// Every code listed here is a distinct value, so the first match is the only one;
// HTTPCLIENT_E_BADTEXT lies outside the library's 0x8001xxxx range but still gets its text here.
const ResultText kResultTexts[] = {
    {HTTPCLIENT_OK, "success"},
    {HTTPCLIENT_E_INVALIDHANDLE, "invalid handle"},
    {HTTPCLIENT_E_VERSION, "unsupported interface version"},
    {HTTPCLIENT_E_NOMEMORY, "out of memory"},
    {HTTPCLIENT_E_RELEASEBUSY, "release while a request is in progress"},
    {HTTPCLIENT_E_NOSETTING, "no request settings"},
    {HTTPCLIENT_E_BUSY, "a request is already in progress"},
    {HTTPCLIENT_E_TIMEOUTZERO, "time-out is 0"},
    {HTTPCLIENT_E_NORESPBUF, "no response buffer"},
    {HTTPCLIENT_E_RESPBUFLENZERO, "response buffer size is 0"},
    {HTTPCLIENT_E_NOPORT, "server port is 0"},
    {HTTPCLIENT_E_NOHOST, "no server address or host"},
    {HTTPCLIENT_E_NOURI, "URI is empty"},
    {HTTPCLIENT_E_SOCKET, "no open socket"},
    {HTTPCLIENT_E_NONBLOCKING, "the socket could not be made non-blocking"},
    {HTTPCLIENT_E_SOCKETSELECTERROR, "waiting on the socket failed"},
    {HTTPCLIENT_E_SENDERROR, "send failed"},
    {HTTPCLIENT_E_RECVERROR, "receive failed or the answer was cut short"},
    {HTTPCLIENT_E_CONNECTTIMEOUT, "time-out while connecting"},
    {HTTPCLIENT_E_RECVBUF, "no room to receive"},
    {HTTPCLIENT_E_RECVTIMEOUT, "time-out while receiving"},
    {HTTPCLIENT_E_SENDBUF, "nothing to send"},
    {HTTPCLIENT_E_SENDTIMEOUT, "time-out while sending"},
    {HTTPCLIENT_E_RESOLVE, "the host name could not be resolved"},
    {HTTPCLIENT_E_CREATESOCKET, "the socket could not be created"},
    {HTTPCLIENT_E_NOSOCKET, "no socket"},
    {HTTPCLIENT_E_STATE, "the request ended in a wrong state"},
    {HTTPCLIENT_E_CHUNKLEN, "no chunk size could be read"},
    {HTTPCLIENT_E_RESPBUFFULL, "the body filled the whole response buffer"},
    {HTTPCLIENT_E_BADTEXT, "a host, URI or User-Agent text holds a line break"},
};

// One text per status index ("HTTP 404" and so on), made once; the first caller's thread builds it.
struct StatusTexts {
    // There are 42 slots: slot 0 for a status not in the table plus the 41 table entries; 32 bytes
    // hold the 26-character slot 0 text and "HTTP 510" with room to spare.
    char text[42][32];
    StatusTexts() {
        snprintf(text[0], sizeof text[0], "%s", "HTTP status not recognised");
        // Each slot gets its table status, so slot 21 reads "HTTP 404".
        for (int i = 1; i < 42; ++i)
            snprintf(text[i], sizeof text[i], "HTTP %d", HTTPClient_StatusOfIndex(i));
    }
};

// The index must be 0 to 41, because the array is read without a bounds check;
// HTTPClientResult_Text only passes indexes in that range.
const char* StatusText(int index) {
    static const StatusTexts texts;
    return texts.text[index];
}

} // namespace

// For example HTTPCLIENT_STATUS_NOT_FOUND (0x80010115) is absent from the table, falls in the
// status range, and its index 0x15 = 21 yields "HTTP 404".
const char* HTTPClientResult_Text(int32_t code) {
    for (const ResultText& entry : kResultTexts)
        if (entry.code == code)
            return entry.text;
    // HTTPCLIENT_STATUS_BASE itself is index 0 and reads as the not-recognised text.
    if (code >= HTTPCLIENT_STATUS_BASE && code <= HTTPCLIENT_STATUS_BASE + 41)
        return StatusText(code - HTTPCLIENT_STATUS_BASE);
    // Every other code falls through to this text, including the internal 0x7001xxxx step results,
    // so the result is never NULL.
    return "unknown result";
}
