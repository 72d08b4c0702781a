// The typed requests, and the in-process client.
#include "netadmin/netadmin_client.h"

#include <cstring>
#include <mutex>

namespace {

// Its own mutex makes concurrent callers take turns, giving the one-at-a-time serving that the
// interface promises. The handler runs with this process's privileges.
class InProcessClient : public NetadminClient {
  public:
    NetadminReply Call(const NetadminRequest& request) override {
        std::lock_guard<std::mutex> lock(mutex_);
        return Netadmin_HandleRequest(request);
    }

  private:
    std::mutex mutex_; // the helper serves one request at a time; so does this
};

// Fills only the fields that every request uses; each request sets its other fields afterwards.
NetadminRequest Request(uint32_t type, uint32_t interfaceIndex, uint32_t address) {
    NetadminRequest request;
    request.type = type;
    request.interfaceIndex = interfaceIndex;
    request.address = address;
    return request;
}

// The destination travels in the address field, beside the mask, next hop and metric, all copied
// from the row as they stand.
NetadminRequest RouteRequest(uint32_t type, const PlatformRouteRow& row) {
    NetadminRequest request = Request(type, row.interfaceIndex, row.destination);
    request.mask = row.mask;
    request.nextHop = row.nextHop;
    request.metric = row.metric;
    return request;
}

} // namespace

std::shared_ptr<NetadminClient> NetadminClient_InProcess() {
    return std::make_shared<InProcessClient>();
}

// The reply's value is the context that Netadmin_DeleteAlias takes later. *outContext is written
// only on success, so the caller's value is unchanged after a failure.
int32_t Netadmin_AddAlias(NetadminClient& client, uint32_t interfaceIndex, uint32_t address, uint32_t mask,
                          uint32_t* outContext) {
    NetadminRequest request = Request(kNetadminAddAlias, interfaceIndex, address);
    request.mask = mask;
    const NetadminReply reply = client.Call(request);
    if (reply.status == 0)
        *outContext = reply.value;
    return reply.status;
}

// The context from Netadmin_AddAlias travels in the interface-index field.
int32_t Netadmin_DeleteAlias(NetadminClient& client, uint32_t context, uint32_t address, uint32_t mask) {
    NetadminRequest request = Request(kNetadminDeleteAlias, context, address);
    request.mask = mask;
    return client.Call(request).status;
}

int32_t Netadmin_AddNeighbour(NetadminClient& client, uint32_t interfaceIndex, uint32_t address,
                              const uint8_t (&hardwareAddress)[6]) {
    NetadminRequest request = Request(kNetadminAddNeighbour, interfaceIndex, address);
    std::memcpy(request.hardware, hardwareAddress, sizeof request.hardware);
    return client.Call(request).status;
}

int32_t Netadmin_DeleteNeighbour(NetadminClient& client, uint32_t interfaceIndex, uint32_t address) {
    return client.Call(Request(kNetadminDeleteNeighbour, interfaceIndex, address)).status;
}

int32_t Netadmin_AddRoute(NetadminClient& client, const PlatformRouteRow& row) {
    return client.Call(RouteRequest(kNetadminAddRoute, row)).status;
}

int32_t Netadmin_DeleteRoute(NetadminClient& client, const PlatformRouteRow& row) {
    return client.Call(RouteRequest(kNetadminDeleteRoute, row)).status;
}

// The target goes in the address field, and the source in its own field. *outAnswered is always
// written, and it is 0 whenever the status is not 0.
int32_t Netadmin_ProbeArp(NetadminClient& client, uint32_t interfaceIndex, uint32_t source, uint32_t target,
                          uint32_t waitMs, uint32_t* outAnswered) {
    NetadminRequest request = Request(kNetadminProbeArp, interfaceIndex, target);
    request.source = source;
    request.waitMs = waitMs;
    const NetadminReply reply = client.Call(request);
    *outAnswered = reply.status == 0 ? reply.value : 0;
    return reply.status;
}

// The interface index is 0. The timeout travels in waitMs, and mode passes through unchanged.
int32_t Netadmin_EchoProbe(NetadminClient& client, uint32_t timeoutMs, uint32_t target, uint32_t mode) {
    NetadminRequest request = Request(kNetadminEcho, 0, target);
    request.waitMs = timeoutMs;
    request.mode = mode;
    return client.Call(request).status;
}
