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
#include <memory>
#include <unordered_map>

#include "lab/devsim/descriptor_limit.h"
#include "lab/devsim/event_log.h"
#include "lab/devsim/http_device.h"
#include "lab/devsim/stop_signal.h"

namespace devsim {
namespace {

constexpr int kListenBacklog = 512;
constexpr int64_t kReadIdleMs = 30000; // a request that never completes
constexpr int64_t kDrainMs = 2000;     // after the reply, wait this long for the client to close
constexpr size_t kReadPiece = 4096;
constexpr size_t kConnectionRoom = 1024;
constexpr int64_t kNoDeadline = INT64_MAX;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Log words are blank-separated: bytes that are blanks, controls or not ASCII are written as %XX with
// upper-case digits (the clients escape with lower-case ones).
std::string LogText(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c <= 0x20 || c >= 0x7f) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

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
    uint32_t events = 0; // what epoll watches for it
    HttpRequestReader reader;
    std::string out;
    size_t sent = 0;
};

class HttpSimulator {
  public:
    explicit HttpSimulator(const HttpSimOptions& options) : options_(options) {}
    ~HttpSimulator() {
        for (auto& entry : connections_)
            close(entry.first);
        for (auto& entry : listeners_)
            close(entry.first);
        for (int fd : {signalFd_, epoll_})
            if (fd >= 0)
                close(fd);
    }

    int Run() {
        if (!log_.Open(options_.logPath))
            return Fail("cannot open the log " + options_.logPath);
        for (const HttpDeviceConfig& config : options_.devices) {
            devices_.emplace_back();
            std::string error;
            if (!devices_.back().Load(config, &error)) {
                std::fprintf(stderr, "setrova-devsim http: device %s: %s\n", DeviceName(config).c_str(),
                             error.c_str());
                return 1;
            }
            if (!WriteState(devices_.back()))
                return Fail("cannot write the parameter file of " + DeviceName(config));
        }
        if (!RaiseDescriptorLimit(options_.devices.size() + kConnectionRoom + 64))
            return Fail("cannot raise the descriptor limit");
        signalFd_ = OpenStopSignalDescriptor();
        epoll_ = epoll_create1(EPOLL_CLOEXEC);
        if (signalFd_ < 0 || epoll_ < 0 || !Watch(signalFd_, EPOLLIN, EPOLL_CTL_ADD))
            return Fail("cannot set up the event loop");
        for (size_t i = 0; i < devices_.size(); ++i) {
            int fd = Listen(devices_[i].config());
            if (fd < 0)
                return Fail("cannot listen on " + DeviceName(devices_[i].config()) +
                            " (is the address on an interface of this namespace?)");
            listeners_[fd] = i;
        }
        log_.Line("ready devices=%zu", devices_.size());
        return Serve();
    }

  private:
    int Fail(const std::string& reason) {
        std::fprintf(stderr, "setrova-devsim http: %s: %s\n", reason.c_str(), std::strerror(errno));
        return 1;
    }

    bool Watch(int fd, uint32_t events, int operation) {
        epoll_event event{};
        event.events = events;
        event.data.fd = fd;
        return epoll_ctl(epoll_, operation, fd, &event) == 0;
    }

    int Listen(const HttpDeviceConfig& config) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(config.port);
        inet_pton(AF_INET, config.address.c_str(), &local.sin_addr);
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        int on = 1;
        if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
            bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
            listen(fd, kListenBacklog) != 0 || !Watch(fd, EPOLLIN, EPOLL_CTL_ADD)) {
            if (fd >= 0)
                close(fd);
            return -1;
        }
        return fd;
    }

    int Serve() {
        epoll_event events[64];
        for (;;) {
            int count = epoll_wait(epoll_, events, 64, WaitMs());
            if (count < 0 && errno != EINTR)
                return Fail("epoll_wait");
            for (int i = 0; i < count; ++i) {
                const int fd = events[i].data.fd;
                if (fd == signalFd_)
                    return 0;
                auto listener = listeners_.find(fd);
                if (listener != listeners_.end()) {
                    AcceptAll(fd, listener->second);
                    continue;
                }
                auto connection = connections_.find(fd);
                if (connection != connections_.end())
                    Step(&connection->second, events[i].events);
            }
            ExpireDeadlines();
        }
    }

    int WaitMs() const {
        int64_t earliest = kNoDeadline;
        for (const auto& entry : connections_)
            earliest = std::min(earliest, entry.second.deadline);
        if (earliest == kNoDeadline)
            return -1;
        return static_cast<int>(std::max<int64_t>(0, earliest - NowMs()));
    }

    void AcceptAll(int listener, size_t device) {
        for (;;) {
            int fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0)
                return;
            if (!Watch(fd, EPOLLIN, EPOLL_CTL_ADD)) {
                close(fd);
                continue;
            }
            Connection& connection = connections_[fd];
            connection.fd = fd;
            connection.device = device;
            connection.events = EPOLLIN;
            if (devices_[device].config().closeAtOnce) {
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
        if (connection->events != events && Watch(connection->fd, events, EPOLL_CTL_MOD))
            connection->events = events;
    }

    void Close(Connection* connection) {
        int fd = connection->fd;
        close(fd); // also leaves the epoll set
        connections_.erase(fd);
    }

    // Reads what is there. False when the client closed or the connection failed.
    bool ReadAvailable(Connection* connection, std::string* data) {
        char piece[kReadPiece];
        for (;;) {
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
            if (!ReadAvailable(connection, &data))
                Close(connection);
            return;
        case Connection::Phase::kDelaying:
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
        const HttpDeviceConfig& config = devices_[connection->device].config();
        if (config.silent) {
            LogRequest(connection->device, &connection->reader.request(), "-", "-", "silent");
            SetPhase(connection, Connection::Phase::kSilent, kNoDeadline, EPOLLIN);
        } else if (config.delayMs > 0) {
            SetPhase(connection, Connection::Phase::kDelaying, NowMs() + config.delayMs, 0);
        } else {
            Reply(connection, Answer(connection));
        }
    }

    std::string Answer(Connection* connection) {
        HttpDevice& device = devices_[connection->device];
        const HttpRequest& request = connection->reader.request();
        DeviceAnswer answer = device.Answer(request);
        LogRequest(connection->device, &request, answer.authScheme, answer.nc, std::to_string(answer.status));
        const std::string name = DeviceName(device.config());
        for (const std::string& event : answer.events)
            log_.Line("event device=%s kind=%s", name.c_str(), event.c_str());
        if (answer.paramsChanged && !WriteState(device))
            std::fprintf(stderr, "setrova-devsim http: cannot write the parameter file of %s\n",
                         name.c_str());
        return Response(answer, device.config().bareLf);
    }

    std::string BadRequest(Connection* connection) {
        LogRequest(connection->device, nullptr, "-", "-", "400");
        DeviceAnswer answer;
        answer.status = 400;
        answer.body = "400 Bad Request\r\n";
        return Response(answer, devices_[connection->device].config().bareLf);
    }

    void Reply(Connection* connection, std::string text) {
        connection->out = std::move(text);
        connection->sent = 0;
        connection->phase = Connection::Phase::kWriting;
        connection->deadline = NowMs() + kReadIdleMs;
        WriteMore(connection);
    }

    // Sends what the socket takes; waits for room only when it is full.
    void WriteMore(Connection* connection) {
        while (connection->sent < connection->out.size()) {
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
        shutdown(connection->fd, SHUT_WR);
        SetPhase(connection, Connection::Phase::kDraining, NowMs() + kDrainMs, EPOLLIN);
    }

    void ExpireDeadlines() {
        const int64_t now = NowMs();
        std::vector<int> due;
        for (const auto& entry : connections_) {
            if (entry.second.deadline <= now)
                due.push_back(entry.first);
        }
        for (int fd : due) {
            auto found = connections_.find(fd);
            if (found == connections_.end())
                continue;
            Connection* connection = &found->second;
            if (connection->phase == Connection::Phase::kDelaying)
                Reply(connection, Answer(connection));
            else
                Close(connection);
        }
    }

    void LogRequest(size_t device, const HttpRequest* request, const std::string& auth, const std::string& nc,
                    const std::string& status) {
        const std::string name = DeviceName(devices_[device].config());
        std::string method = "-", path = "-", data;
        if (request) {
            method = LogText(request->method);
            path = LogText(request->path);
            data = LogText(request->method == "POST" ? request->body : request->query);
        }
        log_.Line("request device=%s method=%s path=%s data=%s auth=%s nc=%s status=%s", name.c_str(),
                  method.c_str(), path.c_str(), data.c_str(), auth.c_str(), nc.c_str(), status.c_str());
    }

    // Written to a temporary file and renamed, so a reader never sees half a list.
    bool WriteState(const HttpDevice& device) {
        if (options_.stateDir.empty())
            return true;
        const std::string path = ParamsStatePath(options_.stateDir, device.config());
        const std::string temporary = path + ".tmp";
        {
            std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
            file << device.params().Render();
            if (!file.flush())
                return false;
        }
        return std::rename(temporary.c_str(), path.c_str()) == 0;
    }

    const HttpSimOptions& options_;
    EventLog log_;
    std::vector<HttpDevice> devices_;
    std::unordered_map<int, size_t> listeners_;       // listening socket -> device
    std::unordered_map<int, Connection> connections_; // accepted socket -> its state
    int signalFd_ = -1;
    int epoll_ = -1;
};

} // namespace

int RunHttpSimulator(const HttpSimOptions& options) {
    HttpSimulator simulator(options);
    return simulator.Run();
}

} // namespace devsim
