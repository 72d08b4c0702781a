/* The bytes of a request: the request line, the fixed headers, the option and authorisation headers and the
 * body, exactly as a device expects them; and the CONNECT request that opens a tunnel through a proxy. */
#ifndef SETROVA_HTTP_REQUEST_TEXT_H
#define SETROVA_HTTP_REQUEST_TEXT_H

#include <stdint.h>

#include "devctl/http/device_http.h"

/* The query the request carries: the override when set, else the record's query. */
const char* HttpRequestText_Query(const DeviceHttpRequest* request);

/* 0, or 0x80000003 when a text that goes into the request line or a header (path, a GET's query, host,
 * user, proxy user, session cookie) holds a CR or LF: such a text would end its line early and let outside
 * text write further headers. A POST's query is its body, counted by Content-Length, and may hold them. */
int32_t HttpRequestText_Check(const DeviceHttpRequest* request);

/* Writes the request into out (outSize bytes, NUL-terminated) and its length into *outLength.
 * absoluteForm: put the absolute prefix before the path (through a proxy, but not inside a tunnel).
 * deviceAuthorization / proxyAuthorization: whole header lines from HttpAuthorization_Format, or "".
 * 0, or 0x80000003 when a text is refused by HttpRequestText_Check or the request does not fit. */
int32_t HttpRequestText_Compose(const DeviceHttpRequest* request, int absoluteForm,
                                const char* deviceAuthorization, const char* proxyAuthorization, char* out,
                                uint32_t outSize, uint32_t* outLength);

/* The CONNECT request for the record's target ("host:port" from its absolute prefix) with the proxy's
 * authorisation line, which may be "". Same results as HttpRequestText_Compose. */
int32_t HttpRequestText_ComposeConnect(const DeviceHttpRequest* request, const char* proxyAuthorization,
                                       char* out, uint32_t outSize, uint32_t* outLength);

#endif
