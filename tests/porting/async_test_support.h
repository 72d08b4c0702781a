// Helpers for the asynchronous socket service's tests: running a step on the service thread, recording
// completions, and plain blocking loopback peers for the service to talk to.
#ifndef SETROVA_TESTS_PORTING_ASYNC_TEST_SUPPORT_H
#define SETROVA_TESTS_PORTING_ASYNC_TEST_SUPPORT_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>

#include "devctl/porting/async_service.h"

namespace async_test {

// Runs `step()` on the service thread through AsyncService_Call and returns its result.
template <typename Step> int32_t OnService(AsyncService* service, Step step) {
    return AsyncService_Call(
        service, [](AsyncService*, void* data, uint32_t) -> int32_t { return (*static_cast<Step*>(data))(); },
        &step, 0, 0);
}

// Counts completions per operation record, from the service thread; the test thread waits for them.
class Completions {
  public:
    static void Callback(AsyncOperation* operation) {
        static_cast<Completions*>(operation->userData)->Record(operation);
    }

    void Record(AsyncOperation* operation) {
        std::lock_guard<std::mutex> hold(lock_);
        ++calls_[operation];
        ++total_;
        changed_.notify_all();
    }

    // True once `count` completions in all have been recorded, false after 10 seconds.
    bool WaitForTotal(int count) {
        std::unique_lock<std::mutex> hold(lock_);
        return changed_.wait_for(hold, std::chrono::seconds(10), [&] { return total_ >= count; });
    }

    int CallsOf(const AsyncOperation* operation) {
        std::lock_guard<std::mutex> hold(lock_);
        auto found = calls_.find(operation);
        return found == calls_.end() ? 0 : found->second;
    }

    int Total() {
        std::lock_guard<std::mutex> hold(lock_);
        return total_;
    }

  private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::map<const AsyncOperation*, int> calls_;
    int total_ = 0;
};

// A blocking TCP listener on 127.0.0.1 at a free port.
class Listener {
  public:
    explicit Listener(int backlog = 64) {
        socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(socket_, backlog);
        socklen_t length = sizeof address;
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~Listener() { close(socket_); }
    uint16_t Port() const { return port_; }
    int Accept() { return accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC); }

  private:
    int socket_ = -1;
    uint16_t port_ = 0;
};

// A port on 127.0.0.1 where nothing listens (bound, so nobody else takes it, but never listening).
class RefusingPort {
  public:
    RefusingPort() {
        socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() { close(socket_); }
    uint16_t Port() const { return port_; }

  private:
    int socket_ = -1;
    uint16_t port_ = 0;
};

} // namespace async_test

#endif
