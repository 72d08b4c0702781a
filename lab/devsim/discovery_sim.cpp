// One UDP socket on port 10000 takes the searches; every device answers from a socket of its own on its own
// port, so an acknowledgement (sent back to a reply's source) names exactly one device. A device with a
// reply delay answers from a queue of due replies that the same loop serves, so it never holds up the others.
// A device told to reply by broadcast sends to 255.255.255.255 at the search's source port; its socket takes
// the acknowledgement whether that comes by unicast or by broadcast.
#include "lab/devsim/discovery_sim.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "lab/devsim/descriptor_limit.h"
#include "lab/devsim/event_log.h"
#include "lab/devsim/reply_encoder.h"
#include "lab/devsim/stop_signal.h"

namespace devsim {
namespace {

// Bound on every local address, shared by all devices for searches.
constexpr uint16_t kSearchPort = 10000;
constexpr uint8_t kSearchOpcode = 1;
constexpr uint8_t kAckOpcode = 3;
constexpr size_t kHeaderSize = 5;
constexpr uint8_t kFilterItem = 2;
constexpr size_t kMacSize = 6;
// recvfrom drops the rest of any longer datagram.
constexpr size_t kDatagramRoom = 2048;
constexpr int kSendRetryWaitMs = 100;
// No device index can reach UINT64_MAX, so the key tells the search socket apart.
constexpr uint64_t kSearchKey = UINT64_MAX; // epoll keys: a device index, or this one for the search socket

// Little-endian: bytes 78 56 34 12 give 0x12345678.
uint32_t Little32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

std::string PeerText(const sockaddr_in& peer) {
    char address[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &peer.sin_addr, address, sizeof address);
    return std::string(address) + ":" + std::to_string(ntohs(peer.sin_port));
}

// `filter` means something only when `filtered` is set.
struct SearchRequest {
    uint32_t id = 0;
    bool filtered = false;
    std::array<uint8_t, 6> filter{};
};

using Clock = std::chrono::steady_clock;

// A late device's answer to one search, waiting for its time.
struct DueReply {
    size_t device;
    uint32_t requestId;
    sockaddr_in peer;
};

// A search is opcode 1 with the 5-byte header, optionally followed by item 2 holding the MAC filter.
bool ParseSearch(const uint8_t* data, size_t size, SearchRequest* request) {
    // Walks type-length items after the header. An item whose length overruns the datagram ends
    // the walk, but the search still counts. The last six-byte item 2 wins. Example: 13 bytes,
    // with item 2 of length 6 at offset 5, set the filter and end at 13. `at` never passes `size`,
    // so `size - at` cannot wrap.
    if (size < kHeaderSize || data[0] != kSearchOpcode)
        return false;
    request->id = Little32(data + 1);
    for (size_t at = kHeaderSize; size - at >= 2;) {
        uint8_t type = data[at], length = data[at + 1];
        if (length > size - at - 2)
            break;
        if (type == kFilterItem && length == kMacSize) {
            request->filtered = true;
            std::memcpy(request->filter.data(), data + at + 2, kMacSize);
        }
        at += 2 + length;
    }
    return true;
}

// Port 0 lets the kernel pick a free port. Non-blocking lets the drain loops end on EAGAIN, and
// SO_BROADCAST allows sends to 255.255.255.255.
int OpenUdpSocket(uint16_t port) {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    if (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        close(fd);
        return -1;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

struct DiscoveryResponder::Impl {
    Impl(std::vector<SimDevice> devices, bool answerAll, EventLog* log)
        : devices(std::move(devices)), answerAll(answerAll), log(*log), silent(this->devices.size(), false) {}
    // Descriptors still -1 after a failed Open are skipped.
    ~Impl() {
        for (int fd : deviceSockets)
            close(fd);
        for (int fd : {searchSocket, epoll})
            if (fd >= 0)
                close(fd);
    }

    // Encodes every reply first with identifier 0. It then raises the descriptor limit to one
    // socket per device plus 64 for the rest and opens the epoll and search sockets. Each device
    // socket is watched under its index. On failure, the descriptors opened so far are left for
    // the destructor.
    bool Open(std::string* error) {
        for (const SimDevice& device : devices) {
            replies.emplace_back();
            if (!EncodeReply(device, 0, &replies.back(), error)) {
                *error = "device " + MacText(device.mac) + ": " + *error;
                return false;
            }
        }
        if (!RaiseDescriptorLimit(devices.size() + 64))
            return Fail("cannot raise the descriptor limit for " + std::to_string(devices.size()) + " devices",
                        error);
        epoll = epoll_create1(EPOLL_CLOEXEC);
        searchSocket = OpenUdpSocket(kSearchPort);
        if (epoll < 0 || searchSocket < 0)
            return Fail("cannot listen on UDP port " + std::to_string(kSearchPort), error);
        if (!Watch(searchSocket, kSearchKey))
            return Fail("epoll", error);
        for (size_t i = 0; i < devices.size(); ++i) {
            int fd = OpenUdpSocket(0);
            if (fd < 0)
                return Fail("cannot open the reply socket of device " + std::to_string(i + 1), error);
            deviceSockets.push_back(fd);
            if (!Watch(fd, i))
                return Fail("epoll", error);
        }
        return true;
    }

    // errno is the one left by the call that just failed.
    static bool Fail(const std::string& reason, std::string* error) {
        *error = reason + ": " + std::strerror(errno);
        return false;
    }

    bool Watch(int fd, uint64_t key) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = key;
        return epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event) == 0;
    }

    // Uses a zero timeout, because the loop sleeps on WaitDescriptor. Due replies go out before
    // new events are read. At most 64 events are taken per call, and level-triggered epoll reports
    // the rest again next time. On EINTR, the count is negative and no event is handled.
    bool Step() {
        epoll_event events[64];
        int count = epoll_wait(epoll, events, 64, 0);
        if (count < 0 && errno != EINTR) {
            std::fprintf(stderr, "setrova-devsim discovery: epoll_wait: %s\n", std::strerror(errno));
            return false;
        }
        SendDueReplies();
        for (int i = 0; i < count; ++i) {
            uint64_t key = events[i].data.u64;
            if (key == kSearchKey)
                DrainSearches();
            else
                DrainDeviceSocket(static_cast<size_t>(key));
        }
        return true;
    }

    void DrainSearches() {
        uint8_t data[kDatagramRoom];
        sockaddr_in peer{};
        socklen_t peerSize = sizeof peer;
        ssize_t size;
        // Drains until recvfrom fails, normally with EAGAIN. peerSize is reset each time because
        // recvfrom overwrites it.
        while ((size = recvfrom(searchSocket, data, sizeof data, 0, reinterpret_cast<sockaddr*>(&peer),
                                &peerSize)) >= 0) {
            SearchRequest request;
            if (ParseSearch(data, static_cast<size_t>(size), &request)) {
                log.Line("request id=%u filter=%s from=%s", request.id,
                         request.filtered ? MacText(request.filter).c_str() : "", PeerText(peer).c_str());
                Answer(request, peer);
            }
            peerSize = sizeof peer;
        }
    }

    void Answer(const SearchRequest& request, const sockaddr_in& peer) {
        const Clock::time_point now = Clock::now();
        for (size_t i = 0; i < devices.size(); ++i) {
            // Silent devices never answer. A filter limits the answer to the device with that MAC
            // unless answerAll is set. An unfiltered search gets every other device's answer.
            if (silent[i] || (request.filtered && !answerAll && devices[i].mac != request.filter))
                continue;
            const uint32_t delayMs = devices[i].replyDelayMs;
            if (delayMs > 0)
                dueReplies.emplace(now + std::chrono::milliseconds(delayMs), DueReply{i, request.id, peer});
            else
                SendReply(i, request.id, peer);
        }
    }

    void SendReply(size_t device, uint32_t requestId, const sockaddr_in& peer) {
        // Patches the cached reply in place with the search's identifier before each send.
        SetReplyIdentifier(&replies[device], requestId);
        sockaddr_in destination = peer;
        // Only the address changes, so the broadcast still goes to the search's source port.
        if (devices[device].broadcastReply)
            destination.sin_addr.s_addr = htonl(INADDR_BROADCAST);
        Send(deviceSockets[device], replies[device], destination);
    }

    // How long the loop may sleep before the next late reply is due; -1 (for ever) when none waits.
    int64_t MsUntilNextDueReply() const {
        if (dueReplies.empty())
            return -1;
        // Rounds up: 2.3 ms left gives 3, so the loop does not wake early.
        const auto wait =
            std::chrono::ceil<std::chrono::milliseconds>(dueReplies.begin()->first - Clock::now()).count();
        return std::max<int64_t>(wait, 0);
    }

    void SendDueReplies() {
        const Clock::time_point now = Clock::now();
        while (!dueReplies.empty() && dueReplies.begin()->first <= now) {
            const DueReply& due = dueReplies.begin()->second;
            // Silence is checked again at send time, so a device that went down after the search
            // was queued stays quiet.
            if (!silent[due.device])
                SendReply(due.device, due.requestId, due.peer);
            dueReplies.erase(dueReplies.begin());
        }
    }

    // A reply socket sends a handful of datagrams at most, so a full send buffer is a passing state: wait
    // for room once, briefly, and report the datagram as lost after that.
    void Send(int fd, const std::vector<uint8_t>& reply, const sockaddr_in& peer) {
        // Makes two attempts: after EAGAIN, it waits up to 100 ms for POLLOUT and tries once more.
        // Any other error gives up at once.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (sendto(fd, reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&peer),
                       sizeof peer) >= 0)
                return;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                break;
            pollfd writable{fd, POLLOUT, 0};
            poll(&writable, 1, kSendRetryWaitMs);
        }
        std::fprintf(stderr, "setrova-devsim discovery: reply to %s lost: %s\n", PeerText(peer).c_str(),
                     std::strerror(errno));
    }

    void DrainDeviceSocket(size_t device) {
        uint8_t data[kDatagramRoom];
        sockaddr_in peer{};
        socklen_t peerSize = sizeof peer;
        ssize_t size;
        const std::string mac = MacText(devices[device].mac);
        while ((size = recvfrom(deviceSockets[device], data, sizeof data, 0, reinterpret_cast<sockaddr*>(&peer),
                                &peerSize)) >= 0) {
            // An ack is opcode 3 with a full header, and its identifier is logged. Anything
            // shorter or different is logged as other.
            if (static_cast<size_t>(size) >= kHeaderSize && data[0] == kAckOpcode)
                log.Line("ack mac=%s id=%u bytes=%zd from=%s", mac.c_str(), Little32(data + 1), size,
                         PeerText(peer).c_str());
            else
                log.Line("other mac=%s bytes=%zd from=%s", mac.c_str(), size, PeerText(peer).c_str());
            peerSize = sizeof peer;
        }
    }

    std::vector<SimDevice> devices;
    const bool answerAll;
    EventLog& log;
    std::vector<bool> silent;
    std::vector<std::vector<uint8_t>> replies; // encoded once per address; only the identifier changes
    std::multimap<Clock::time_point, DueReply> dueReplies; // in due order; equal times keep arrival order
    std::vector<int> deviceSockets;
    int searchSocket = -1;
    int epoll = -1;
};

// Takes the devices by value, so later SetAddress, SetHttpPort and SetName change only this
// responder's copy.
DiscoveryResponder::DiscoveryResponder(std::vector<SimDevice> devices, bool answerAll, EventLog* log)
    : impl_(new Impl(std::move(devices), answerAll, log)) {}
DiscoveryResponder::~DiscoveryResponder() = default;

bool DiscoveryResponder::Open(std::string* error) { return impl_->Open(error); }

// `device` must be a valid index, because the vector is indexed without a check.
void DiscoveryResponder::SetSilent(size_t device, bool silent) { impl_->silent[device] = silent; }

bool DiscoveryResponder::SetAddress(size_t device, const std::array<uint8_t, 4>& address, std::string* error) {
    impl_->devices[device].ip = address;
    // The field is changed first, and the cached reply is encoded again with identifier 0, to be
    // patched per search.
    return EncodeReply(impl_->devices[device], 0, &impl_->replies[device], error);
}

bool DiscoveryResponder::SetHttpPort(size_t device, uint16_t port, std::string* error) {
    impl_->devices[device].http = port;
    return EncodeReply(impl_->devices[device], 0, &impl_->replies[device], error);
}

bool DiscoveryResponder::SetName(size_t device, const std::string& name, std::string* error) {
    impl_->devices[device].name = name;
    return EncodeReply(impl_->devices[device], 0, &impl_->replies[device], error);
}

const std::string& DiscoveryResponder::Name(size_t device) const {
    return impl_->devices[device].name;
}

// Readable whenever a watched socket has data. It is -1 before Open.
int DiscoveryResponder::WaitDescriptor() const { return impl_->epoll; }
int64_t DiscoveryResponder::MsUntilDue() const { return impl_->MsUntilNextDueReply(); }
bool DiscoveryResponder::Step() { return impl_->Step(); }

// Runs the discovery responder alone. answerAll lets every device answer filtered searches.
int RunDiscoverySimulator(const DiscoverySimOptions& options) {
    EventLog log;
    if (!log.Open(options.logPath)) {
        std::fprintf(stderr, "setrova-devsim discovery: cannot open the log %s\n", options.logPath.c_str());
        return 1;
    }
    const int stop = OpenStopSignalDescriptor();
    DiscoveryResponder responder(options.devices, options.answerAll, &log);
    std::string error;
    if (stop < 0)
        error = std::string("cannot block the stop signals: ") + std::strerror(errno);
    // The same message path serves the signal error and an Open failure, since the signal error is
    // set first.
    if (stop < 0 || !responder.Open(&error)) {
        std::fprintf(stderr, "setrova-devsim discovery: %s\n", error.c_str());
        return 1;
    }
    log.Line("ready devices=%zu port=%u", options.devices.size(), kSearchPort);
    const int status = ServeUntilStopped(stop, {&responder});
    close(stop);
    return status;
}

} // namespace devsim
