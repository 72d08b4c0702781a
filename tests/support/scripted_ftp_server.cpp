/*
 * Plays one scripted FTP session on a thread of its own. The constructor opens a loopback listener
 * and starts Run, which accepts a single control connection and hands it to Serve. Serve splits
 * the bytes it receives into CR LF lines, records each under the mutex and passes it to Answer
 * with the next scripted FtpAnswer, or a 502 once the script runs out. Answer either opens the
 * passive data listener through Listen or takes a data connection through AcceptData, then replies
 * and moves data. Every wait polls in short slices, so the stop_ set by the destructor ends it,
 * and the listeners are closed once the thread has been joined.
 */
#include "tests/support/scripted_ftp_server.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/send_all.h"
#include "tests/support/wait_until.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace test_support {

namespace {

constexpr int kSliceMs = 20;          // how often a wait looks at the stop flag
constexpr int kClientLimitMs = 10000; // no test waits longer for the client's next step
constexpr size_t kLineLimit = 1 << 16;

// Waits for `socket` to become readable in slices, so that the server's end is never held up; false on
// time-out or stop.
bool WaitReadable(int socket, const std::atomic<bool>& stop, int timeoutMs = kClientLimitMs) {
    // The wait is counted in whole slices, so the 10000 ms default is at most 500 polls of 20 ms,
    // and it ends early once stop_ is set.
    for (int waited = 0; waited < timeoutMs && !stop; waited += kSliceMs) {
        pollfd p{socket, POLLIN, 0};
        if (poll(&p, 1, kSliceMs) == 1)
            return true;
    }
    return false;
}

// A listener on 127.0.0.1 at `port` (0: any free one), which may take a port a closed connection holds.
int ListenOn(uint16_t port, uint16_t* outPort) {
    return ListenOnLoopback(port, 4, true, outPort);
}

// Resetting to -1 makes a second call on the same socket do nothing.
void CloseSocket(int* socket) {
    if (*socket >= 0)
        close(*socket);
    *socket = -1;
}

} // namespace

FtpAnswer Reply(const std::string& text) {
    return ReplyInPieces({text}, 0);
}

FtpAnswer ReplyInPieces(const std::vector<std::string>& pieces, int pauseMs) {
    FtpAnswer answer;
    answer.pieces = pieces;
    answer.pauseMs = pauseMs;
    return answer;
}

FtpAnswer Silent() {
    // An answer with no pieces is what Answer takes as the silent case.
    return FtpAnswer{};
}

FtpAnswer Passive(uint16_t port, const std::string& host) {
    FtpAnswer answer;
    answer.data = FtpAnswer::Data::Passive;
    answer.passiveHost = host;
    answer.passivePort = port;
    return answer;
}

FtpAnswer SendData(const std::string& data, const std::string& mark, const std::string& final) {
    // The mark is the single reply piece; Answer accepts the data connection before sending it.
    FtpAnswer answer = Reply(mark);
    answer.data = FtpAnswer::Data::Send;
    answer.dataOut = data;
    answer.finalReply = final;
    return answer;
}

FtpAnswer ReceiveData(const std::string& mark, const std::string& final) {
    FtpAnswer answer = Reply(mark);
    answer.data = FtpAnswer::Data::Receive;
    answer.finalReply = final;
    return answer;
}

std::vector<FtpAnswer> ListingAnswers(const std::string& listing) {
    return {Reply("200 Type set to A\r\n"), Passive(), SendData(listing)};
}

ScriptedFtpServer::ScriptedFtpServer(FtpAnswer greeting, std::vector<FtpAnswer> answers, uint16_t listenPort)
    : greeting_(std::move(greeting)), answers_(std::move(answers)) {
    // The listener is open before the thread starts, so port() is valid when the constructor
    // returns and a client may connect at once.
    listener_ = ListenOn(listenPort, &port_);
    thread_ = std::thread([this] { Run(); });
}

ScriptedFtpServer::~ScriptedFtpServer() {
    // Run's waits see stop_ within a slice, so join returns; the data listener is closed only
    // afterwards because the thread may replace it in Listen.
    stop_ = true;
    thread_.join();
    CloseSocket(&dataListener_);
    CloseSocket(&listener_);
}

std::vector<std::string> ScriptedFtpServer::Commands() {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
}

std::vector<std::string> ScriptedFtpServer::Stored() {
    std::lock_guard<std::mutex> lock(mutex_);
    return stored_;
}

int ScriptedFtpServer::DataConnections() {
    std::lock_guard<std::mutex> lock(mutex_);
    return dataConnections_;
}

bool ScriptedFtpServer::WaitFinished(int timeoutMs) {
    return WaitUntil([&] { return finished_.load(); }, std::chrono::milliseconds(timeoutMs),
                     std::chrono::milliseconds(5));
}

void ScriptedFtpServer::Run() {
    // Only one control connection is ever accepted; if none comes within the client limit, or
    // stop_ is set, the server just finishes.
    if (WaitReadable(listener_, stop_)) {
        int control = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (control >= 0) {
            Serve(control);
            CloseSocket(&control);
        }
    }
    // Set on every path, so WaitFinished also succeeds when no client came.
    finished_ = true;
}

// Reads command lines one by one and answers each; ends when the client closes or stays silent too long.
void ScriptedFtpServer::Serve(int control) {
    if (!Answer(control, greeting_))
        return;
    std::string received;
    size_t next = 0;
    // A line that grows to kLineLimit bytes without CR LF ends the session; complete lines are
    // taken from the buffer before more is read.
    while (received.size() < kLineLimit) {
        const size_t end = received.find("\r\n");
        if (end == std::string::npos) {
            char chunk[4096];
            if (!WaitReadable(control, stop_))
                return;
            const ssize_t got = recv(control, chunk, sizeof chunk, 0);
            if (got <= 0)
                return;
            received.append(chunk, static_cast<size_t>(got));
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Kept with its CR LF, so tests can check the exact bytes.
            commands_.push_back(received.substr(0, end + 2));
        }
        received.erase(0, end + 2);
        // Each line beyond the script, however many, is answered with 502 and does not end the
        // session.
        const FtpAnswer answer = next < answers_.size() ? answers_[next] : Reply("502 Not scripted\r\n");
        ++next;
        if (!Answer(control, answer))
            return;
    }
}

// False when the client has gone or the answer is to stay silent.
bool ScriptedFtpServer::Answer(int control, const FtpAnswer& answer) {
    if (answer.data == FtpAnswer::Data::Passive) {
        // Listen sends the 227 itself, and its send result is not looked at, so the session goes
        // on.
        Listen(answer, control);
        return true;
    }
    int data = -1;
    // The client must connect to the data listener before any reply piece goes out; with no
    // Passive before it, or no connection in time, the session ends.
    if (answer.data != FtpAnswer::Data::None && (data = AcceptData()) < 0)
        return false;
    for (size_t i = 0; i < answer.pieces.size(); ++i) {
        if (i > 0 && answer.pauseMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(answer.pauseMs));
        if (!SendAll(control, answer.pieces[i])) {
            CloseSocket(&data);
            return false;
        }
    }
    // With nothing to send, bytes are read and dropped until the client closes, stays silent past
    // the limit or stop_ is set, and then the session ends.
    if (answer.pieces.empty()) {
        // Silent: keep the connection until the client gives up on it.
        char byte;
        while (WaitReadable(control, stop_) && recv(control, &byte, 1, 0) > 0) {
        }
        return false;
    }
    if (answer.data == FtpAnswer::Data::Send) {
        // Closing the data socket just after this gives the client its end of file.
        SendAll(data, answer.dataOut);
    } else if (answer.data == FtpAnswer::Data::Receive) {
        std::string stored;
        char chunk[8192];
        ssize_t got = 0;
        // The stored data ends when the client closes the data connection, or after a silence as
        // long as the client limit.
        while (WaitReadable(data, stop_) && (got = recv(data, chunk, sizeof chunk, 0)) > 0)
            stored.append(chunk, static_cast<size_t>(got));
        std::lock_guard<std::mutex> lock(mutex_);
        stored_.push_back(stored);
    }
    CloseSocket(&data);
    // An empty final reply sends nothing more and the session goes on.
    return answer.finalReply.empty() || SendAll(control, answer.finalReply);
}

void ScriptedFtpServer::Listen(const FtpAnswer& answer, int control) {
    // Each Passive replaces the previous data listener, so a later Send or Receive uses the newest
    // one.
    CloseSocket(&dataListener_);
    uint16_t port = 0;
    dataListener_ = ListenOn(answer.passivePort, &port);
    // The port is split into its high and low bytes; for example 50000 gives 195,80, since 195 *
    // 256 + 80 = 50000.
    SendAll(control, "227 Entering Passive Mode (" + answer.passiveHost + "," + std::to_string(port / 256) +
                         "," + std::to_string(port % 256) + ")\r\n");
}

int ScriptedFtpServer::AcceptData() {
    if (dataListener_ < 0 || !WaitReadable(dataListener_, stop_))
        return -1;
    const int data = accept4(dataListener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (data >= 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only accepted connections are counted, under the same mutex that DataConnections reads
        // under.
        ++dataConnections_;
    }
    return data;
}

} // namespace test_support
