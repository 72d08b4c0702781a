// A client context driven by hand, for the parsers that run without a socket.
#ifndef SETROVA_TESTS_HTTPCLIENT_CONTEXT_FIXTURE_H
#define SETROVA_TESTS_HTTPCLIENT_CONTEXT_FIXTURE_H

#include <string.h>

#include <string>

#include "httpclient/http_client_context.h"

namespace httpclient_test {

// A context in the receive-header state, as it is right after the request was sent.
inline void StartReceivingHeader(HTTPClient* c) {
    memset(c, 0, sizeof *c);
    c->socket = HTTPCLIENT_INVALID_SOCKET;
    c->state = HTTPCLIENT_STATE_RECV_HEADER;
}

// Appends the bytes of one receive and parses what is complete, as the receive-header state does.
inline int32_t Feed(HTTPClient* c, const std::string& bytes) {
    memcpy(c->recvBuffer + c->recvHeld, bytes.data(), bytes.size());
    c->recvHeld += (uint32_t)bytes.size();
    return HTTPClient_ParseReceivedLines(c);
}

inline std::string Held(const HTTPClient& c) {
    return std::string(c.recvBuffer, c.recvHeld);
}

} // namespace httpclient_test

#endif
