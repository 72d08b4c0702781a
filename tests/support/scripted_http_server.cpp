/*
 * Serves scripted HTTP connections one at a time on a thread of its own. Run accepts each
 * connection and adds an empty ConnectionRecord under the mutex. It then plays the script at the
 * same index through Serve, closes the socket and only then counts the connection as served. Serve
 * reads one request per Exchange with ReadRequest, sends the pieces while ClientHasClosed checks
 * whether the client has gone, and records what it saw. Records and the served count are shared
 * with the test thread only under mutex_. stop_ ends Run within a 20 ms poll, but a connection
 * already being served is played to its end first.
 */
#include "tests/support/scripted_http_server.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/send_all.h"
#include "tests/support/wait_until.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace test_support {

namespace {

constexpr int kReadLimitMs = 5000; // no test waits longer for a client's bytes
constexpr size_t kRequestLimit = 1 << 20;

bool WaitReadable(int socket, int timeoutMs) {
    pollfd p{socket, POLLIN, 0};
    return poll(&p, 1, timeoutMs) == 1;
}

// Reads one request: its header up to the blank line, then as many body bytes as Content-Length says.
// Empty when the client closed or said nothing in time.
std::string ReadRequest(int socket) {
    std::string text;
    size_t bodyWanted = 0;
    size_t headerEnd = std::string::npos;
    while (text.size() < kRequestLimit) {
        if (headerEnd != std::string::npos && text.size() >= headerEnd + bodyWanted)
            break;
        // A silence of kReadLimitMs, a close or a reset ends the read with whatever arrived so
        // far, possibly nothing.
        if (!WaitReadable(socket, kReadLimitMs))
            break;
        char chunk[4096];
        const ssize_t got = recv(socket, chunk, sizeof chunk, 0);
        if (got <= 0)
            break;
        text.append(chunk, static_cast<size_t>(got));
        if (headerEnd == std::string::npos) {
            const size_t end = text.find("\r\n\r\n");
            if (end != std::string::npos) {
                headerEnd = end + 4;
                // The field name is matched only with this exact case and spacing, and only inside
                // the header.
                const size_t field = text.find("Content-Length: ");
                if (field != std::string::npos && field < headerEnd)
                    bodyWanted = std::strtoul(text.c_str() + field + 16, nullptr, 10);
                // A tunnelled POST announces far more than it sends: take what is there.
                if (bodyWanted >= 32767)
                    bodyWanted = 0;
            }
        }
    }
    return text;
}

// Whether the client has already closed or reset its end, looked at without waiting or taking its bytes.
bool ClientHasClosed(int socket) {
    // A zero timeout makes the poll a look rather than a wait; with nothing readable there is
    // nothing to tell.
    if (!WaitReadable(socket, 0))
        return false;
    char byte;
    const ssize_t got = recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    // A peeked byte (got 1) means the client is still there, with more to say.
    return got == 0 || (got < 0 && errno == ECONNRESET);
}

} // namespace

ConnectionScript Answer(const std::string& reply, bool waitForClientClose) {
    ConnectionScript script;
    Exchange exchange;
    exchange.pieces.push_back(reply);
    exchange.waitForClientClose = waitForClientClose;
    script.exchanges.push_back(exchange);
    return script;
}

ScriptedHttpServer::ScriptedHttpServer(std::vector<ConnectionScript> scripts) : scripts_(std::move(scripts)) {
    // This uses backlog 16 and no port reuse, and the listener exists before the thread starts, so
    // port() is ready when the constructor returns.
    listener_ = ListenOnLoopback(0, 16, false, &port_);
    thread_ = std::thread([this] { Run(); });
}

ScriptedHttpServer::~ScriptedHttpServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
}

std::vector<ConnectionRecord> ScriptedHttpServer::Connections() {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_;
}

bool ScriptedHttpServer::WaitServed(size_t count, int timeoutMs) {
    return WaitUntil(
        [&] {
            std::lock_guard<std::mutex> lock(mutex_);
            // served_ counts connections that are completely done, including those beyond the
            // scripts.
            return served_ >= count;
        },
        std::chrono::milliseconds(timeoutMs), std::chrono::milliseconds(5));
}

void ScriptedHttpServer::Run() {
    size_t next = 0;
    while (!stop_) {
        if (!WaitReadable(listener_, 20))
            continue;
        const int socket = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        // A failed accept is retried on the next loop and uses up no script.
        if (socket < 0)
            continue;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The record is added before serving, so its index matches the connection's place in
            // accept order and Serve can fill it in.
            records_.emplace_back();
        }
        const size_t index = next++;
        // Connections beyond the script list are closed without a read, but they still get a
        // record and are counted.
        if (index < scripts_.size())
            Serve(socket, scripts_[index], index);
        close(socket);
        std::lock_guard<std::mutex> lock(mutex_);
        ++served_;
    }
}

void ScriptedHttpServer::Serve(int socket, const ConnectionScript& script, size_t index) {
    // Closing before any read leaves the record with no request.
    if (script.closeAtOnce)
        return;
    if (script.neverAnswer) {
        const std::string request = ReadRequest(socket);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            records_[index].requests.push_back(request);
        }
        // Silent until the client closes (or the test's own limit passes).
        char byte;
        // One byte, a close or kReadLimitMs of silence ends the wait, and Run closes the
        // connection afterwards.
        if (WaitReadable(socket, kReadLimitMs))
            recv(socket, &byte, 1, 0);
        return;
    }
    for (const Exchange& exchange : script.exchanges) {
        const std::string request = ReadRequest(socket);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            records_[index].requests.push_back(request);
        }
        bool clientGone = false;
        for (size_t i = 0; i < exchange.pieces.size() && !clientGone; ++i) {
            if (i > 0 && exchange.pauseMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(exchange.pauseMs));
            // The check runs before each piece, so no piece is sent after the client has closed.
            clientGone = ClientHasClosed(socket) || !SendAll(socket, exchange.pieces[i]);
        }
        // One more check after the last piece catches a close that came while it was going out.
        if (clientGone || ClientHasClosed(socket)) {
            std::lock_guard<std::mutex> lock(mutex_);
            records_[index].clientClosedBeforeServer = true;
        }
        if (exchange.endFirst && !clientGone) {
            // Only the write side is ended, so the client's close can still be read.
            shutdown(socket, SHUT_WR);
            char byte;
            // Only a clean end of file counts; data or a reset leaves it false.
            const bool closed = WaitReadable(socket, kReadLimitMs) && recv(socket, &byte, 1, 0) == 0;
            std::lock_guard<std::mutex> lock(mutex_);
            records_[index].clientClosedAfterServer = closed;
        }
        if (exchange.waitForClientClose) {
            char byte;
            // A client closing with our bytes still unread resets the connection instead of ending it.
            const bool closed =
                WaitReadable(socket, kReadLimitMs) && (recv(socket, &byte, 1, 0) == 0 || errno == ECONNRESET);
            std::lock_guard<std::mutex> lock(mutex_);
            records_[index].clientClosed = closed;
        }
    }
}

} // namespace test_support
