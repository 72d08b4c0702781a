// The discovery worker: takes commands, sends search passes, and drains the replies every cycle.
#include <arpa/inet.h>
#include <poll.h>

#include <cstring>
#include <ctime> // timespec

#include "base/os_result.h"
#include "devctl/porting/os_time.h"
#include "discovery/drm_module.h"
#include "discovery/drm_result.h"
#include "discovery/drm_wire.h"

namespace {

constexpr uint32_t kCommandWaitMs = 20;
constexpr uint32_t kCycleSleepMs = 100;
constexpr long kReadinessWaitNs = 500 * 1000; // almost non-blocking, so a stop is served within one cycle
constexpr int kSendsPerRequest = 3;
constexpr uint32_t kWouldBlockSleepMs = 1;
// A cycle lasts about 120 ms, so taking one datagram per socket per cycle would leave a large site's replies
// queued for minutes, and the burst would overflow the socket's buffer so that devices silently go missing.
// Each cycle therefore drains every waiting datagram, but at most this many per socket: a flood must not
// keep the worker from its command queue (a stop is still served within a cycle or two). A search burst of
// a large site (three replies from each of 1000 devices) is taken in one or two cycles.
constexpr int kMaxRepliesPerSocketPerCycle = 2048;

sockaddr_in BroadcastDestination() {
    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    destination.sin_port = htons(DRM_DEVICE_PORT);
    return destination;
}

// A module handed over to its worker by Release calls back no more: its caller has let go of it, and of
// the callback's context with it.
void Report(DRMControl* module, uint32_t event, void* data) {
    if (module->callback && !module->handedOver.load())
        module->callback(module->callbackContext, event, data);
}

bool HasMacFilter(const DRMControl* module) {
    static const uint8_t kNoFilter[6] = {0, 0, 0, 0, 0, 0};
    return std::memcmp(module->macFilter, kNoFilter, sizeof kNoFilter) != 0;
}

// Sends one request three times. A send that would block waits a moment and counts as sent.
int32_t SendRequest(OSSocketHandle fd, const sockaddr_in& destination, const uint8_t* request,
                    size_t length) {
    for (int i = 0; i < kSendsPerRequest; ++i) {
        int32_t result = DRMSockets_SendTo(fd, &destination, request, length);
        if (result == OS_SOCKET_WOULD_BLOCK)
            OSSleep(kWouldBlockSleepMs);
        else if (result != DRM_OK)
            return DRM_E_SEND;
    }
    return DRM_OK;
}

// One search pass over every socket. Each adapter's request carries its own identifier (clock + slot); the
// last one becomes the identifier that acknowledgements carry. MAC text of exactly 12 valid characters sets
// the module's filter, which then stays until release; other text leaves the filter as it was.
int32_t RunSearchPass(DRMControl* module, const char* macText) {
    const sockaddr_in destination = BroadcastDestination();
    uint8_t requestFilter[6];
    bool withFilter = macText && DRMWire_MacTextToBytes(macText, requestFilter) == DRM_OK;
    if (withFilter)
        std::memcpy(module->macFilter, requestFilter, sizeof requestFilter);

    for (uint32_t slot = 0; slot < module->sockets.slotsInUse; ++slot) {
        OSSocketHandle fd = module->sockets.sockets[slot];
        if (fd == OS_INVALID_SOCKET)
            continue;
        uint32_t now = 0;
        OSTime_GetTickCount(&now);
        module->lastRequestId = now + slot;
        uint8_t request[DRM_SEARCH_REQUEST_MAX];
        size_t length = 0;
        if (DRMWire_BuildSearchRequest(module->lastRequestId, withFilter ? requestFilter : nullptr, request,
                                       sizeof request, &length) != DRM_OK)
            return DRM_FAIL;
        int32_t result = SendRequest(fd, destination, request, length);
        if (result != DRM_OK)
            return result;
    }
    return DRM_OK;
}

// Delivers one datagram if it is a valid reply from a device the filter lets through, then sends the
// acknowledgement from `ackSocket` (when there is one) to `ackDestination`. Anything else is dropped without
// a word to the sender.
void HandleReply(DRMControl* module, const uint8_t* data, uint32_t length, OSSocketHandle ackSocket,
                 const sockaddr_in& ackDestination) {
    DeviceRecord record;
    if (DRMWire_ParseReply(data, length, &record) != DRM_OK)
        return;
    if (HasMacFilter(module) && std::memcmp(record.mac, module->macFilter, sizeof record.mac) != 0)
        return;
    Report(module, DRM_EVENT_DEVICE_FOUND, &record);
    if (ackSocket == OS_INVALID_SOCKET)
        return;
    uint8_t ack[DRM_ACK_SIZE];
    DRMWire_BuildAcknowledgement(module->lastRequestId, ack);
    DRMSockets_SendTo(ackSocket, &ackDestination, ack, sizeof ack);
}

// Takes every waiting reply of one socket (up to the per-cycle bound). A receive error ends this socket's
// turn for the cycle.
void DrainSocket(DRMControl* module, OSSocketHandle fd) {
    for (int taken = 0; taken < kMaxRepliesPerSocketPerCycle; ++taken) {
        uint8_t buffer[DRM_REPLY_MAX];
        uint32_t length = sizeof buffer;
        sockaddr_storage source{};
        int32_t result = OSSocket_RecvFrom(fd, nullptr, &source, buffer, &length);
        if (result == OS_E_PEER_CLOSED) // an empty datagram
            continue;
        if (result != 0)
            return;
        // The sockets are IPv4, so every source is a sockaddr_in.
        HandleReply(module, buffer, length, fd, *reinterpret_cast<const sockaddr_in*>(&source));
    }
}

// Takes the replies that devices sent by broadcast (up to the per-cycle bound). Such a device cannot reach
// the PC by unicast, so the PC's unicast acknowledgement might never reach it either: it is acknowledged
// by broadcast too, at its source port, from the socket of the adapter the reply came in on, so that it
// goes out on that device's LAN only. A reply from an interface without a socket is delivered unanswered.
void DrainBroadcastSocket(DRMControl* module) {
    const DRMSocketTable& sockets = module->sockets;
    for (int taken = 0; taken < kMaxRepliesPerSocketPerCycle; ++taken) {
        uint8_t buffer[DRM_REPLY_MAX];
        uint32_t length = sizeof buffer;
        sockaddr_in source{};
        uint32_t interfaceIndex = 0;
        if (DRMSockets_ReceiveBroadcast(sockets.broadcastSocket, buffer, &length, &source, &interfaceIndex) !=
            DRM_OK)
            return;
        const int32_t slot = DRMSockets_SlotOfInterface(&sockets, interfaceIndex);
        sockaddr_in ackDestination = BroadcastDestination();
        ackDestination.sin_port = source.sin_port;
        HandleReply(module, buffer, length, slot < 0 ? OS_INVALID_SOCKET : sockets.sockets[slot],
                    ackDestination);
    }
}

void PollReplies(DRMControl* module) {
    pollfd fds[DRM_MAX_SOCKETS + 1];
    nfds_t count = 0;
    for (uint32_t slot = 0; slot < module->sockets.slotsInUse; ++slot) {
        if (module->sockets.sockets[slot] != OS_INVALID_SOCKET)
            fds[count++] = pollfd{module->sockets.sockets[slot], POLLIN, 0};
    }
    if (count == 0)
        return;
    const OSSocketHandle broadcastSocket = module->sockets.broadcastSocket;
    fds[count++] = pollfd{broadcastSocket, POLLIN, 0};
    const timespec wait{0, kReadinessWaitNs};
    if (ppoll(fds, count, &wait, nullptr) <= 0)
        return;
    for (nfds_t i = 0; i < count; ++i) {
        if (!(fds[i].revents & POLLIN))
            continue;
        if (fds[i].fd == broadcastSocket)
            DrainBroadcastSocket(module);
        else
            DrainSocket(module, fds[i].fd);
    }
}

void ServeCommand(DRMControl* module, const DRMCommand& command) {
    if (command.code == DRM_COMMAND_STOP) {
        module->running.store(false);
        return;
    }
    if (command.code != DRM_COMMAND_SEARCH)
        return;
    char macText[DRM_COMMAND_ARGUMENT_SIZE + 1] = {};
    std::memcpy(macText, command.argument, DRM_COMMAND_ARGUMENT_SIZE);
    if (RunSearchPass(module, macText[0] ? macText : nullptr) != DRM_OK)
        Report(module, DRM_EVENT_SEARCH_FAILED, nullptr);
}

} // namespace

uint32_t DRMWorker_Run(void* argument) {
    auto* module = static_cast<DRMControl*>(argument);
    while (module->running.load()) {
        DRMCommand command;
        if (DRMCommandQueue_Take(module->queue, kCommandWaitMs, &command) == DRM_OK) {
            ServeCommand(module, command);
            if (!module->running.load())
                break;
        }
        PollReplies(module);
        OSSleep(kCycleSleepMs);
    }
    Report(module, DRM_EVENT_STOPPED, module);
    DRMModule_WorkerEnds(module);
    return 0;
}
