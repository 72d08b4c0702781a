// Blocking requests of the parameter-API library over the device HTTP client.
#ifndef SETROVA_PARAM_REQUEST_H
#define SETROVA_PARAM_REQUEST_H

#include <stdint.h>

#include "devctl/http/device_http.h"
#include "devctl/param/param_internal.h"

/* Where a reply body goes: the manager's store, a caller buffer (optionally keeping the rest for later), or
 * the next part of a kept reply. A target with neither store nor buffer nor kept reply (all fields zero)
 * reads the body to its end and drops it. */
typedef struct ParamReplyTarget {
    DeviceHttpStore* store;
    char* buffer;
    uint32_t size;
    DeviceHttpHandle** keep;  /* receives the handle of a reply that filled buffer; may be NULL */
    DeviceHttpHandle* resume; /* continue this kept reply instead of starting a request */
} ParamReplyTarget;

/* The request record for url from a connection record: target and proxy, credentials, the tunnel mode of a
 * tunnel-only device, and the receive time-out (timeoutMs, or the record's when 0). 0x80080020 for a URL
 * over 2048 characters, 0x80000003 when its path or query does not fit the record. */
int32_t ParamRequest_Build(const ServerInfo* info, const ServerProxyRecord* proxy, const char* url, int post,
                           uint32_t timeoutMs, DeviceHttpRequest* request);

/* Starts the request (or the continuation), waits for its completion and returns its result; *outBytes
 * receives the body bytes. */
int32_t ParamRequest_Run(AsyncService* service, void* owner, const DeviceHttpRequest* request,
                         const ParamReplyTarget* target, uint32_t* outBytes);

/* A manager's request slots: one is held by each request in flight. 0x80080001 when all 10 are busy. The
 * lock must not be held. ParamRequest_ReleaseSlot signals the idle event with the last one. */
int32_t ParamRequest_TakeSlot(ParamManager* manager);
void ParamRequest_ReleaseSlot(ParamManager* manager);

/* Takes a slot, runs the request of the manager's connection record for url, and gives the slot back. */
int32_t ParamRequest_RunForManager(ParamManager* manager, const char* url, int post,
                                   const ParamReplyTarget* target, uint32_t* outBytes);

#endif
