// A hand-made HTTP server for the client's tests that misbehaves on purpose: each accepted connection plays
// the next script from a list (answer in pieces, close at once, never answer, answer again on the same
// connection after a CONNECT), and every request it received is kept for the test to check byte by byte.
// The server owns its listener and thread; both end when the object goes.
#ifndef SETROVA_TESTS_SUPPORT_SCRIPTED_HTTP_SERVER_H
#define SETROVA_TESTS_SUPPORT_SCRIPTED_HTTP_SERVER_H

#include <stdint.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

// One answer to one request on a connection.
struct Exchange {
    std::vector<std::string> pieces; // sent one after another
    int pauseMs = 0;                 // between pieces
    bool waitForClientClose = false; // after the answer, wait (bounded) to see whether the client closes
    bool endFirst = false; // after the answer, end our side (FIN) and wait (bounded) for the client's close
};

// What one accepted connection does.
struct ConnectionScript {
    bool closeAtOnce = false; // close right after accepting, before reading anything
    bool neverAnswer = false; // read the request, then stay silent until the client gives up
    std::vector<Exchange> exchanges;
};

ConnectionScript Answer(const std::string& reply, bool waitForClientClose = false);

struct ConnectionRecord {
    std::vector<std::string> requests; // header and body of every request read on the connection
    bool clientClosed = false;         // seen after an exchange with waitForClientClose
    // The client closed or reset the connection while an answer was still going out to it.
    bool clientClosedBeforeServer = false;
    // After an exchange with endFirst: the client ended the connection cleanly once we had ended ours.
    bool clientClosedAfterServer = false;
};

class ScriptedHttpServer {
  public:
    // Listens on 127.0.0.1 at a free port; connections beyond the scripts are closed at once.
    explicit ScriptedHttpServer(std::vector<ConnectionScript> scripts);
    ~ScriptedHttpServer();

    uint16_t port() const { return port_; }
    // Connections accepted so far, with what they received.
    std::vector<ConnectionRecord> Connections();
    // Waits (at most timeoutMs) until `count` connections have been served completely.
    bool WaitServed(size_t count, int timeoutMs);

  private:
    void Run();
    void Serve(int socket, const ConnectionScript& script, size_t index);

    std::vector<ConnectionScript> scripts_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<ConnectionRecord> records_;
    size_t served_ = 0;
    std::thread thread_;
};

} // namespace test_support

#endif
