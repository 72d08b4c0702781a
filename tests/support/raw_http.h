// A hand-written HTTP/1.0 client for the lab's tests of the simulated devices: it shares nothing with the
// device library, so a test checks the simulator's bytes, not the client's reading of them.
#ifndef SETROVA_TESTS_SUPPORT_RAW_HTTP_H
#define SETROVA_TESTS_SUPPORT_RAW_HTTP_H

#include <chrono>
#include <cstdint>
#include <string>

namespace rawhttp {

struct Exchange {
    std::string reply;   // every byte received until the device closed or the budget ran out
    bool closed = false; // the device closed its side
};

// One exchange over a fresh connection, as the device client makes it. A failed connect is a test failure.
Exchange Send(const std::string& address, uint16_t port, const std::string& request,
              std::chrono::milliseconds budget = std::chrono::seconds(3));

// Whether a TCP connection to the address is accepted within `budget` (no failure is recorded).
bool Connects(const std::string& address, uint16_t port, std::chrono::milliseconds budget);

std::string Get(const std::string& target, const std::string& extraHeaders = "");
std::string Post(const std::string& path, const std::string& body, const std::string& extraHeaders = "");

// The status of an HTTP/1.0 reply, -1 when it is none; its body after the blank line.
int Status(const std::string& reply);
std::string Body(const std::string& reply);

} // namespace rawhttp

#endif
