// A DNS server for tests: answers each query on 127.0.0.1:53 of the test's private network namespace with
// whatever the test's responder builds from it, and keeps the queries it saw. The server owns its socket and
// thread; both end when the object goes.
#ifndef SETROVA_TESTS_SUPPORT_FAKE_DNS_SERVER_H
#define SETROVA_TESTS_SUPPORT_FAKE_DNS_SERVER_H

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

using Bytes = std::vector<uint8_t>;
// Builds the answer to one query; an empty answer sends nothing.
using Responder = std::function<Bytes(const Bytes& query)>;

class FakeDnsServer {
  public:
    // Binds 127.0.0.1:53 and starts answering; false with a reason when the port cannot be bound.
    bool Start(Responder responder, std::string* error);
    // Call before Start: every query is first answered with what `stray` builds, sent from another port of
    // 127.0.0.1 (as an off-path forger would), and only then from port 53.
    void SetStrayAnswer(Responder stray);
    ~FakeDnsServer();

    std::vector<Bytes> Queries();

  private:
    void Serve();

    void SendStray(const Bytes& query, const sockaddr_in& peer);

    int socket_ = -1;
    int straySocket_ = -1;
    Responder responder_;
    Responder stray_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Bytes> queries_;
};

// Answer building blocks (RFC 1035).
namespace dns {

// The header of an answer to `query` (its identifier unless `id` is given), with its question copied.
Bytes AnswerHeader(const Bytes& query, uint16_t answerCount, int id = -1);
// A resource record whose name is a pointer to the question's name.
void AppendRecord(Bytes* packet, uint16_t type, const Bytes& data);
// The name in `query`'s question, dotted.
std::string QuestionName(const Bytes& query);
// A name as labels.
Bytes Labels(const std::string& dotted);

} // namespace dns

} // namespace test_support

#endif
