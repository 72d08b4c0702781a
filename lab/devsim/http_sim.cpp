// HTTP/1.0, one request per connection: read the request, answer (after the device's delay), shut the
// write side and drain until the client closes, so that the client reads the whole reply rather than a
// reset. Every connection is a small state machine driven by one epoll loop and per-connection deadlines.
#include "lab/devsim/http_sim.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

#include "lab/devsim/descriptor_limit.h"
#include "lab/devsim/event_log.h"
#include "lab/devsim/http_device.h"
#include "lab/devsim/line_escape.h"
#include "lab/devsim/stop_signal.h"

namespace devsim {
namespace {

constexpr int kListenBacklog = 512;
// Set once at accept and not renewed by reads, so a request must complete within 30 s of the
// connection being accepted; Reply reuses it as the time allowed for writing.
constexpr int64_t kReadIdleMs = 30000; // a request that never completes
constexpr int64_t kDrainMs = 2000;     // after the reply, wait this long for the client to close
constexpr size_t kReadPiece = 4096;
// Descriptors reserved for accepted connections beyond one listener per device.
constexpr size_t kConnectionRoom = 1024;
// A connection with this deadline never expires; MsUntilDue reports -1 when every connection has
// it.
constexpr int64_t kNoDeadline = INT64_MAX;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Any status not listed is sent with the reason "Error".
const char* Reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    default:
        return "Error";
    }
}

// The header's line ending follows bareLf, including the empty line before the body;
// Content-Length is always the body's size.
std::string Response(const DeviceAnswer& answer, bool bareLf) {
    const char* eol = bareLf ? "\n" : "\r\n";
    std::string text = "HTTP/1.0 " + std::to_string(answer.status) + " " + Reason(answer.status) + eol;
    text += std::string("Content-Type: text/plain") + eol;
    if (!answer.challenge.empty())
        text += "WWW-Authenticate: " + answer.challenge + eol;
    text += "Content-Length: " + std::to_string(answer.body.size()) + eol + eol;
    return text + answer.body;
}

struct Connection {
    enum class Phase {
        kReading,  // collecting the request
        kDelaying, // request complete, waiting out the device's delay
        kWriting,  // sending the reply
        kDraining, // reply sent (or none, for close-at-once), write side shut, waiting for the client
        kSilent,   // the device never answers: swallow everything until the client gives up
    };
    int fd = -1;
    size_t device = 0;
    Phase phase = Phase::kReading;
    int64_t deadline = kNoDeadline;
    // Cached so that SetPhase calls epoll_ctl only when the watched events change.
    uint32_t events = 0; // what epoll watches for it
    HttpRequestReader reader;
    std::string out;
    size_t sent = 0;
};

} // namespace

struct HttpServer::Impl {
    // Only a reference to the log is kept, so the EventLog must outlive the server.
    Impl(std::vector<HttpDeviceConfig> configs, std::string stateDir, EventLog* log)
        : configs(std::move(configs)), stateDir(std::move(stateDir)), log(*log) {}
    ~Impl() {
        for (auto& entry : connections)
            close(entry.first);
        for (auto& entry : listeners)
            close(entry.first);
        if (epoll >= 0)
            close(epoll);
    }

    bool Open(std::string* error) {
        // Every device is loaded and its parameter file written before any socket opens; the first
        // failure stops Open, with the device's name put in front of the reason.
        for (const HttpDeviceConfig& config : configs) {
            devices.emplace_back();
            if (!devices.back().Load(config, error)) {
                *error = "device " + DeviceName(config) + ": " + *error;
                return false;
            }
            if (!WriteState(devices.back()))
                return Fail("cannot write the parameter file of " + DeviceName(config), error);
        }
        if (!RaiseDescriptorLimit(configs.size() + kConnectionRoom + 64))
            return Fail("cannot raise the descriptor limit", error);
        epoll = epoll_create1(EPOLL_CLOEXEC);
        if (epoll < 0)
            return Fail("cannot set up the event loop", error);
        return true;
    }

    static bool Fail(const std::string& reason, std::string* error) {
        *error = reason + ": " + std::strerror(errno);
        return false;
    }

    // Events carry the descriptor, which Step looks up in listeners and then in connections.
    bool Watch(int fd, uint32_t events, int operation) {
        epoll_event event{};
        event.events = events;
        event.data.fd = fd;
        return epoll_ctl(epoll, operation, fd, &event) == 0;
    }

    bool Listen(size_t device, const std::string& address, std::string* error) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(devices[device].config().port);
        inet_pton(AF_INET, address.c_str(), &local.sin_addr);
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        int on = 1;
        // SO_REUSEADDR lets a restarted simulator bind a port that still has connections in
        // TIME_WAIT.
        if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
            bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
            listen(fd, kListenBacklog) != 0 || !Watch(fd, EPOLLIN, EPOLL_CTL_ADD)) {
            // Fail runs before close so that errno still comes from the call that failed.
            Fail("cannot listen on " + address + ":" + std::to_string(devices[device].config().port) +
                     " (is the address on an interface of this namespace?)",
                 error);
            if (fd >= 0)
                close(fd);
            return false;
        }
        // A device can have several listeners; StopListening closes every one of them.
        listeners[fd] = device;
        return true;
    }

    // Only the listening sockets close; connections already accepted for the device run on to
    // their end.
    void StopListening(size_t device) {
        for (auto entry = listeners.begin(); entry != listeners.end();) {
            if (entry->second == device) {
                close(entry->first); // also leaves the epoll set
                entry = listeners.erase(entry);
            } else {
                ++entry;
            }
        }
    }

    bool Step() {
        epoll_event events[64];
        // A zero timeout: Step never blocks, and the caller waits on WaitDescriptor for up to
        // MsUntilDue.
        int count = epoll_wait(epoll, events, 64, 0);
        // EINTR counts as no events, so deadlines are still checked below.
        if (count < 0 && errno != EINTR) {
            std::fprintf(stderr, "setrova-devsim http: epoll_wait: %s\n", std::strerror(errno));
            return false;
        }
        for (int i = 0; i < count; ++i) {
            const int fd = events[i].data.fd;
            auto listener = listeners.find(fd);
            if (listener != listeners.end()) {
                AcceptAll(fd, listener->second);
                continue;
            }
            auto connection = connections.find(fd);
            // A descriptor closed by an earlier event of the same batch is no longer in the map,
            // and its event is skipped.
            if (connection != connections.end())
                Step(&connection->second, events[i].events);
        }
        // Deadlines are checked after every batch, including an empty one.
        ExpireDeadlines();
        return true;
    }

    int64_t MsUntilDue() const {
        int64_t earliest = kNoDeadline;
        for (const auto& entry : connections)
            earliest = std::min(earliest, entry.second.deadline);
        if (earliest == kNoDeadline)
            return -1;
        // An overdue deadline gives 0, so the caller wakes at once.
        return std::max<int64_t>(0, earliest - NowMs());
    }

    void AcceptAll(int listener, size_t device) {
        for (;;) {
            int fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            // Both EAGAIN (the queue is empty) and any other accept error end the loop.
            if (fd < 0)
                return;
            if (!Watch(fd, EPOLLIN, EPOLL_CTL_ADD)) {
                close(fd);
                continue;
            }
            Connection& connection = connections[fd];
            connection.fd = fd;
            connection.device = device;
            connection.events = EPOLLIN;
            // No reply at all: the write side is shut at once so the client sees end of file, and
            // the connection then drains for up to kDrainMs.
            if (devices[device].config().closeAtOnce) {
                LogRequest(device, nullptr, "-", "-", "closed");
                shutdown(fd, SHUT_WR);
                SetPhase(&connection, Connection::Phase::kDraining, NowMs() + kDrainMs, EPOLLIN);
            } else {
                SetPhase(&connection, Connection::Phase::kReading, NowMs() + kReadIdleMs, EPOLLIN);
            }
        }
    }

    void SetPhase(Connection* connection, Connection::Phase phase, int64_t deadline, uint32_t events) {
        connection->phase = phase;
        connection->deadline = deadline;
        // When epoll_ctl fails the cached events keep their old value, so the next SetPhase tries
        // again.
        if (connection->events != events && Watch(connection->fd, events, EPOLL_CTL_MOD))
            connection->events = events;
    }

    void Close(Connection* connection) {
        int fd = connection->fd;
        // After this the Connection is gone from the map, so each caller returns straight after
        // Close.
        close(fd); // also leaves the epoll set
        connections.erase(fd);
    }

    // Reads what is there. False when the client closed or the connection failed.
    bool ReadAvailable(Connection* connection, std::string* data) {
        char piece[kReadPiece];
        for (;;) {
            // Reads until the socket would block; end of file (0) or another error gives false,
            // while the bytes read before it stay in `data`.
            ssize_t size = read(connection->fd, piece, sizeof piece);
            if (size > 0) {
                data->append(piece, static_cast<size_t>(size));
                continue;
            }
            return size < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }

    void Step(Connection* connection, uint32_t events) {
        std::string data;
        switch (connection->phase) {
        case Connection::Phase::kReading: {
            const bool open = ReadAvailable(connection, &data);
            // Fed even when the client has closed, so a request completed by its final bytes is
            // still answered rather than dropped.
            HttpRequestReader::State state = connection->reader.Feed(data.data(), data.size());
            if (state == HttpRequestReader::State::kComplete)
                RequestComplete(connection);
            else if (state == HttpRequestReader::State::kBad)
                Reply(connection, BadRequest(connection));
            else if (!open)
                Close(connection);
            return;
        }
        case Connection::Phase::kDraining:
        case Connection::Phase::kSilent:
            // Input is read and discarded; the connection closes only on end of file, an error or
            // the deadline, and a silent one has no deadline.
            if (!ReadAvailable(connection, &data))
                Close(connection);
            return;
        case Connection::Phase::kDelaying:
            // A delaying connection watches no events, but epoll always reports EPOLLHUP and
            // EPOLLERR, so a client that hangs up ends the wait early.
            if (events & (EPOLLHUP | EPOLLERR))
                Close(connection);
            return;
        case Connection::Phase::kWriting:
            if (events & EPOLLERR)
                Close(connection);
            else
                WriteMore(connection);
            return;
        }
    }

    void RequestComplete(Connection* connection) {
        const HttpDeviceConfig& config = devices[connection->device].config();
        // A silent device logs the request with status "silent", and the connection then waits
        // without a deadline for the client to close.
        if (config.silent) {
            LogRequest(connection->device, &connection->reader.request(), "-", "-", "silent");
            SetPhase(connection, Connection::Phase::kSilent, kNoDeadline, EPOLLIN);
        } else if (config.delayMs > 0) {
            // Reading stops while delaying; ExpireDeadlines answers once the delay has passed.
            SetPhase(connection, Connection::Phase::kDelaying, NowMs() + config.delayMs, 0);
        } else {
            Reply(connection, Answer(connection));
        }
    }

    std::string Answer(Connection* connection) {
        HttpDevice& device = devices[connection->device];
        const HttpRequest& request = connection->reader.request();
        // The device answers each request once; its parameter file is rewritten only when
        // paramsChanged, and a failed write is reported while the reply still goes out.
        DeviceAnswer answer = device.Answer(request);
        LogRequest(connection->device, &request, answer.authScheme, answer.nc, std::to_string(answer.status));
        const std::string name = DeviceName(device.config());
        if (answer.paramsChanged && !WriteState(device))
            std::fprintf(stderr, "setrova-devsim http: cannot write the parameter file of %s\n",
                         name.c_str());
        // Each event goes into the log and then to the observer, if one is set, with the device's
        // index.
        for (const std::string& event : answer.events) {
            log.Line("event device=%s kind=%s", name.c_str(), event.c_str());
            if (observer)
                observer(connection->device, event);
        }
        return Response(answer, device.config().bareLf);
    }

    std::string BadRequest(Connection* connection) {
        LogRequest(connection->device, nullptr, "-", "-", "400");
        DeviceAnswer answer;
        answer.status = 400;
        answer.body = "400 Bad Request\r\n";
        return Response(answer, devices[connection->device].config().bareLf);
    }

    void Reply(Connection* connection, std::string text) {
        connection->out = std::move(text);
        connection->sent = 0;
        // The phase is set without SetPhase, so the watched events stay as they are until
        // WriteMore finishes or fills the socket.
        connection->phase = Connection::Phase::kWriting;
        connection->deadline = NowMs() + kReadIdleMs;
        WriteMore(connection);
    }

    // Sends what the socket takes; waits for room only when it is full.
    void WriteMore(Connection* connection) {
        while (connection->sent < connection->out.size()) {
            // MSG_NOSIGNAL turns a write to a closed peer into EPIPE instead of SIGPIPE.
            ssize_t size = send(connection->fd, connection->out.data() + connection->sent,
                                connection->out.size() - connection->sent, MSG_NOSIGNAL);
            if (size < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK)
                    SetPhase(connection, Connection::Phase::kWriting, connection->deadline, EPOLLOUT);
                else
                    Close(connection);
                return;
            }
            connection->sent += static_cast<size_t>(size);
        }
        // Shutting only the write side gives the client end of file after the whole reply, while
        // reads continue until it closes or kDrainMs passes.
        shutdown(connection->fd, SHUT_WR);
        SetPhase(connection, Connection::Phase::kDraining, NowMs() + kDrainMs, EPOLLIN);
    }

    void ExpireDeadlines() {
        const int64_t now = NowMs();
        // Due descriptors are gathered first, because Reply and Close erase from the map being
        // walked.
        std::vector<int> due;
        for (const auto& entry : connections) {
            if (entry.second.deadline <= now)
                due.push_back(entry.first);
        }
        for (int fd : due) {
            auto found = connections.find(fd);
            if (found == connections.end())
                continue;
            Connection* connection = &found->second;
            // An expired delay sends the answer; any other expiry (read idle, slow write, drain
            // over) closes the connection.
            if (connection->phase == Connection::Phase::kDelaying)
                Reply(connection, Answer(connection));
            else
                Close(connection);
        }
    }

    void LogRequest(size_t device, const HttpRequest* request, const std::string& auth, const std::string& nc,
                    const std::string& status) {
        const std::string name = DeviceName(devices[device].config());
        std::string method = "-", path = "-", data;
        if (request) {
            method = EscapeForLog(request->method);
            path = EscapeForLog(request->path);
            // A POST logs its body and any other method its query, both escaped by EscapeForLog.
            data = EscapeForLog(request->method == "POST" ? request->body : request->query);
        }
        log.Line("request device=%s method=%s path=%s data=%s auth=%s nc=%s status=%s", name.c_str(),
                  method.c_str(), path.c_str(), data.c_str(), auth.c_str(), nc.c_str(), status.c_str());
    }

    // Written to a temporary file and renamed, so a reader never sees half a list.
    bool WriteState(const HttpDevice& device) {
        // Without a state directory nothing is written, and that counts as success.
        if (stateDir.empty())
            return true;
        const std::string path = ParamsStatePath(stateDir, device.config());
        const std::string temporary = path + ".tmp";
        {
            std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
            file << device.params().Render();
            // A failed write returns false before the rename, so the old parameter file stays as
            // it was.
            if (!file.flush())
                return false;
        }
        return std::rename(temporary.c_str(), path.c_str()) == 0;
    }

    std::vector<HttpDeviceConfig> configs;
    const std::string stateDir;
    EventLog& log;
    std::function<void(size_t, const std::string&)> observer;
    // Indexed like configs; listeners, connections and the observer all refer to devices by this
    // index.
    std::vector<HttpDevice> devices;
    std::unordered_map<int, size_t> listeners;       // listening socket -> device
    std::unordered_map<int, Connection> connections; // accepted socket -> its state
    int epoll = -1;
};

HttpServer::HttpServer(std::vector<HttpDeviceConfig> devices, std::string stateDir, EventLog* log)
    : impl_(new Impl(std::move(devices), std::move(stateDir), log)) {}
HttpServer::~HttpServer() = default;

bool HttpServer::Open(std::string* error) { return impl_->Open(error); }
bool HttpServer::Listen(size_t device, const std::string& address, std::string* error) {
    return impl_->Listen(device, address, error);
}
void HttpServer::StopListening(size_t device) { impl_->StopListening(device); }
size_t HttpServer::size() const { return impl_->devices.size(); }
HttpDevice& HttpServer::device(size_t index) { return impl_->devices[index]; }
bool HttpServer::WriteState(size_t device) { return impl_->WriteState(impl_->devices[device]); }
void HttpServer::SetEventObserver(std::function<void(size_t device, const std::string& kind)> observer) {
    impl_->observer = std::move(observer);
}
// The epoll descriptor, for the caller to wait on before calling Step.
int HttpServer::WaitDescriptor() const { return impl_->epoll; }
int64_t HttpServer::MsUntilDue() const { return impl_->MsUntilDue(); }
bool HttpServer::Step() { return impl_->Step(); }

int RunHttpSimulator(const HttpSimOptions& options) {
    EventLog log;
    if (!log.Open(options.logPath)) {
        std::fprintf(stderr, "setrova-devsim http: cannot open the log %s\n", options.logPath.c_str());
        return 1;
    }
    const int stop = OpenStopSignalDescriptor();
    HttpServer server(options.devices, options.stateDir, &log);
    std::string error;
    // Open is not called when the stop descriptor could not be opened, and the error line below
    // then names the stop signals.
    bool ready = stop >= 0 && server.Open(&error);
    if (stop < 0)
        error = std::string("cannot block the stop signals: ") + std::strerror(errno);
    // Each device listens on its own configured address; the first failure stops the rest and ends
    // the run with status 1.
    for (size_t i = 0; ready && i < options.devices.size(); ++i)
        ready = server.Listen(i, options.devices[i].address, &error);
    if (!ready) {
        std::fprintf(stderr, "setrova-devsim http: %s\n", error.c_str());
        return 1;
    }
    log.Line("ready devices=%zu", options.devices.size());
    const int status = ServeUntilStopped(stop, {&server});
    close(stop);
    return status;
}

} // namespace devsim
