// The service's resolver against a hand-made DNS server on 127.0.0.1:53 of the program's own network
// namespace, with a dual-stack listener that shows which address family the connection took.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <functional>
#include <string>

#include "devctl/porting/async_resolver.h"
#include "devctl/porting/dns_message.h"
#include "tests/porting/async_test_support.h"
#include "tests/support/fake_dns_server.h"

namespace async_test {
namespace {

using test_support::Bytes;
namespace dns = test_support::dns;

// Listens on every IPv6 and IPv4 address (IPv4 peers appear as ::ffff:a.b.c.d).
class DualStackListener {
  public:
    // An IPv6 socket with IPV6_V6ONLY off also accepts IPv4, so one listener can show which family
    // the client chose. Port 0 in the zeroed address lets the kernel pick a free port, which
    // getsockname reads back.
    DualStackListener() {
        socket_ = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int off = 0;
        setsockopt(socket_, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_addr = in6addr_any;
        bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(socket_, 4);
        socklen_t length = sizeof address;
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin6_port);
    }
    ~DualStackListener() { close(socket_); }
    uint16_t Port() const { return port_; }
    // The address text of the peer that connected (waits for it).
    std::string AcceptedPeer() {
        sockaddr_in6 peer{};
        socklen_t length = sizeof peer;
        // Blocks until a client connects; the connection is closed at once because only the peer
        // address matters.
        const int accepted = accept4(socket_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
        if (accepted < 0)
            return "";
        close(accepted);
        char text[INET6_ADDRSTRLEN] = "";
        // An IPv4 peer comes out as a mapped address, e.g. ::ffff:127.0.0.1.
        inet_ntop(AF_INET6, &peer.sin6_addr, text, sizeof text);
        return text;
    }

  private:
    int socket_ = -1;
    uint16_t port_ = 0;
};

uint16_t QueryType(const Bytes& query) {
    // A single-question query ends with QTYPE and then QCLASS, two bytes each, so the type starts
    // four bytes from the end; trailing bytes 00 01 00 01 give type 1.
    const size_t at = query.size() - 4;
    return static_cast<uint16_t>((query[at] << 8) | query[at + 1]);
}

// Raw address bytes used as record data: 4 for IPv4, 16 for IPv6.
Bytes Address(int family, const char* text) {
    uint8_t bytes[16];
    inet_pton(family, text, bytes);
    return Bytes(bytes, bytes + (family == AF_INET ? 4 : 16));
}

// A reply with one record of `type` carrying `data`, or with none when data is empty.
Bytes ReplyWith(const Bytes& query, uint16_t type, const Bytes& data) {
    // The answer count in the header must agree with whether a record follows.
    Bytes reply = dns::AnswerHeader(query, data.empty() ? 0 : 1);
    if (!data.empty())
        dns::AppendRecord(&reply, type, data);
    return reply;
}

struct ResolveCase {
    const char* name;
    std::function<Bytes(const Bytes& query)> respond;
    int32_t result;
    const char* peer; // the address the listener must see, "" when no connection is made
};

// Each row sets how the fake server answers the A and the AAAA query, and what the open and the
// listener must see.
const ResolveCase kResolveCases[] = {
    {"IPv4FirstWhenBothExist",
     [](const Bytes& q) {
         // Both families answer, and the IPv4 address is tried first, so the listener sees a
         // mapped IPv4 peer.
         return QueryType(q) == DNS_TYPE_A ? ReplyWith(q, DNS_TYPE_A, Address(AF_INET, "127.0.0.1"))
                                           : ReplyWith(q, DNS_TYPE_AAAA, Address(AF_INET6, "::1"));
     },
     OS_OK, "::ffff:127.0.0.1"},
    {"AAAAOnly",
     [](const Bytes& q) {
         return QueryType(q) == DNS_TYPE_A ? ReplyWith(q, DNS_TYPE_A, {})
                                           : ReplyWith(q, DNS_TYPE_AAAA, Address(AF_INET6, "::1"));
     },
     OS_OK, "::1"},
    {"UnreachableIPv4FallsBackToIPv6", // no route to 192.0.2.1 in an empty namespace
     [](const Bytes& q) {
         return QueryType(q) == DNS_TYPE_A ? ReplyWith(q, DNS_TYPE_A, Address(AF_INET, "192.0.2.1"))
                                           : ReplyWith(q, DNS_TYPE_AAAA, Address(AF_INET6, "::1"));
     },
     OS_OK, "::1"},
    {"CnameWithoutAddressIsUnresolved",
     [](const Bytes& q) {
         Bytes reply = dns::AnswerHeader(q, 1);
         dns::AppendRecord(&reply, DNS_TYPE_CNAME, dns::Labels("edge.example.net"));
         return reply;
     },
     OS_E_UNRESOLVED, ""},
    {"ResponseCode1",
     [](const Bytes& q) {
         Bytes reply = dns::AnswerHeader(q, 0);
         // Header byte 3 holds the RA bit and the RCODE; 0x81 sets recursion available with RCODE
         // 1, format error.
         reply[3] = 0x81;
         return reply;
     },
     OS_E_DNS_FORMAT, ""},
    {"WrongIdentifierIsIgnored",
     [](const Bytes& q) {
         // XOR with 0x5A5A always changes the 16-bit identifier, so the reply never matches its
         // query and the open runs into its 500 ms deadline.
         const int wrongId = ((q[0] << 8) | q[1]) ^ 0x5A5A;
         Bytes reply = dns::AnswerHeader(q, 1, wrongId);
         dns::AppendRecord(&reply, DNS_TYPE_A, Address(AF_INET, "127.0.0.1"));
         return reply;
     },
     OS_E_TIMEOUT, ""},
    {"ShortReplyIsIgnored",
     [](const Bytes& q) {
         Bytes reply = dns::AnswerHeader(q, 0);
         // One byte under the resolver's minimum reply size, so it is dropped like a mismatched
         // reply and the open times out.
         reply.resize(DNS_MIN_REPLY_SIZE - 1);
         return reply;
     },
     OS_E_TIMEOUT, ""},
};

class AsyncResolve : public ::testing::TestWithParam<ResolveCase> {
  protected:
    void SetUp() override { ASSERT_EQ(OS_OK, AsyncService_Initial(&service_, 1)); }
    void TearDown() override { AsyncService_Release(&service_); }
    AsyncService* service_ = nullptr;
};

TEST_P(AsyncResolve, HostNamesConnectToWhatTheServerAnswers) {
    const ResolveCase& c = GetParam();
    test_support::FakeDnsServer server;
    std::string error;
    ASSERT_TRUE(server.Start(c.respond, &error)) << error;
    // The server address is passed in network byte order, as the resolver and adapter addresses
    // are throughout.
    const uint32_t loopback = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(OS_OK, AsyncService_SetDnsServers(service_, &loopback, 1));

    DualStackListener listener;
    Completions done;
    AsyncOperation operation{};
    AsyncConnection* connection = nullptr;
    // Create and Open run on the service thread through OnService; the 500 ms timeout bounds the
    // rows in which no usable answer comes.
    ASSERT_EQ(OS_OK, OnService(service_, [&] {
                  AsyncConnection_Create(service_, nullptr, &connection);
                  return AsyncConnection_Open(connection, &operation, "camera.example", listener.Port(),
                                              Completions::Callback, &done, 500);
              }));
    ASSERT_TRUE(done.WaitForTotal(1));
    EXPECT_EQ(c.result, operation.result);
    // Only rows that connect are accepted, since AcceptedPeer blocks until a client arrives.
    if (c.peer[0] != '\0') {
        EXPECT_EQ(c.peer, listener.AcceptedPeer());
    }
    // Each row must produce exactly one A and one AAAA query, whether the answers were used,
    // ignored or answered with an error.
    EXPECT_EQ(2u, server.Queries().size()) << "one A and one AAAA query";
    // Releasing after completion must not call back again; the total stays at one.
    OnService(service_, [&] { return AsyncConnection_Release(&connection); });
    EXPECT_EQ(1, done.Total());
}

INSTANTIATE_TEST_SUITE_P(Table, AsyncResolve, ::testing::ValuesIn(kResolveCases),
                         [](const ::testing::TestParamInfo<ResolveCase>& info) {
                             // Each row's name becomes its test name suffix.
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace async_test
