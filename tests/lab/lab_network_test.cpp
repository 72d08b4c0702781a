// The lab seen from the pc namespace, with hand-built packets only: simulated devices answer searches and
// log acknowledgements per device, the LANs are separate, dnsmasq resolves the well-known web hosts, the
// web stand-ins answer, and the controls switch both off and on again.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "brand/brand.h"
#include "lab/labkit/lab_env.h"
#include "tests/support/lab_current.h"
#include "tests/support/wait_until.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

// Broadcast sends every search to this UDP port.
constexpr uint16_t kSearchPort = 10000;
// Collect listens this long for replies.
constexpr auto kReplyWindow = std::chrono::milliseconds(500);

sockaddr_in Address(const std::string& ip, uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    inet_pton(AF_INET, ip.c_str(), &address.sin_addr);
    return address;
}

// An opcode byte, then the id little-endian: 0x11223344 becomes 44 33 22 11, as expectedA's first
// bytes show.
Bytes Header(uint8_t opcode, uint32_t id) {
    return {opcode, static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id >> 16),
            static_cast<uint8_t>(id >> 24)};
}

struct Datagram {
    Bytes bytes;
    sockaddr_in source;
};

// A UDP socket of the pc, bound to one of its LAN addresses as a discovery client's would be.
class PcSocket {
  public:
    // SO_BROADCAST lets sendto reach 255.255.255.255. Binding to one LAN address with port 0 fixes
    // the source address replies come back to, and the kernel picks the port.
    explicit PcSocket(const std::string& localIp) {
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
        int on = 1;
        setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        sockaddr_in local = Address(localIp, 0);
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local), 0) << std::strerror(errno);
    }
    ~PcSocket() { close(fd_); }

    void SendTo(const Bytes& bytes, const sockaddr_in& to) {
        EXPECT_EQ(
            sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to),
            static_cast<ssize_t>(bytes.size()))
            << std::strerror(errno);
    }
    void Broadcast(const Bytes& bytes) { SendTo(bytes, Address("255.255.255.255", kSearchPort)); }

    // Everything that arrives within the window.
    std::vector<Datagram> Collect() {
        std::vector<Datagram> received;
        const auto end = Clock::now() + kReplyWindow;
        for (auto now = Clock::now(); now < end; now = Clock::now()) {
            pollfd readable{fd_, POLLIN, 0};
            int waitMs =
                static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count());
            if (poll(&readable, 1, waitMs) <= 0)
                break;
            // A 2048-byte buffer is shrunk to the received length.
            Datagram datagram{Bytes(2048), {}};
            socklen_t size = sizeof datagram.source;
            ssize_t got = recvfrom(fd_, datagram.bytes.data(), datagram.bytes.size(), 0,
                                   reinterpret_cast<sockaddr*>(&datagram.source), &size);
            if (got < 0)
                break;
            datagram.bytes.resize(static_cast<size_t>(got));
            received.push_back(datagram);
        }
        return received;
    }

  private:
    int fd_ = -1;
};

// Failure is only an EXPECT here, so callers must check the returned pointer, which is null when
// Start fails.
std::unique_ptr<lab::DiscoverySimulator> StartDevices(const lab::LabEnvironment& env, const std::string& ns,
                                                      std::vector<std::string> lines,
                                                      bool answerAll = false) {
    std::string error;
    auto simulator = lab::DiscoverySimulator::Start(env, ns, {std::move(lines), answerAll}, &error);
    EXPECT_TRUE(simulator) << error;
    return simulator;
}

// The simulator logs asynchronously to the test: how long to wait for its log to show a packet.
constexpr auto kLogBound = std::chrono::seconds(3);

const std::string kDeviceA =
    "name=PN2100-SETR-000001 mac=025E7A000001 ip=169.254.3.4 model=PN2100 http=80 cap=0x10001";
// Device B has no model or cap and the address 0.0.0.0.
const std::string kDeviceB = "name=PN2100-SETR-000002 mac=025E7A000002 ip=0.0.0.0 http=8080";
// These bytes are device B's mac= value in binary form.
const Bytes kMacB = {0x02, 0x5e, 0x7a, 0x00, 0x00, 0x02};

// Replies arrive in no fixed order, so each one is told apart by whether it contains a given MAC
// byte string.
bool HoldsMac(const Bytes& reply, const Bytes& mac) {
    return std::search(reply.begin(), reply.end(), mac.begin(), mac.end()) != reply.end();
}

TEST(LabDiscovery, DevicesAnswerAHandBuiltSearchAndLogEachAcknowledgementAgainstOneDevice) {
    const lab::LabEnvironment& env = lab::Current();
    auto devices = StartDevices(env, env.nsDev1, {kDeviceA, kDeviceB});
    ASSERT_TRUE(devices);
    PcSocket pc(env.pcLan1Ip);
    pc.Broadcast(Header(1, 0x11223344));
    std::vector<Datagram> replies = pc.Collect();
    ASSERT_EQ(replies.size(), 2u);

    // The name length is 0x12, 18 characters. The HTTP port 80 appears as 0x50 0x00, and
    // cap=0x10001 is sent little-endian as 01 00 01 00.
    const Bytes expectedA = {0x02, 0x44, 0x33, 0x22, 0x11, // opcode, id
                             0x01, 0x12, 'P',  'N',  '2',  '1',  '0',  '0',  '-', 'S', 'E', 'T', 'R', // name
                             '-',  '0',  '0',  '0',  '0',  '0',  '1',                                 //
                             0x02, 0x06, 0x02, 0x5e, 0x7a, 0x00, 0x00, 0x01,                          // MAC
                             0x03, 0x04, 169,  254,  3,    4,               // address
                             0x04, 0x12, 0x06, 0x02, 0x50, 0x00,            // HTTP port
                             0x09, 0x06, 'P',  'N',  '2',  '1',  '0',  '0', // model
                             0x10, 0x04, 0x01, 0x00, 0x01, 0x00};           // capability
    const Datagram& fromA = HoldsMac(replies[0].bytes, kMacB) ? replies[1] : replies[0];
    const Datagram& fromB = HoldsMac(replies[0].bytes, kMacB) ? replies[0] : replies[1];
    EXPECT_EQ(fromA.bytes, expectedA);
    char source[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &fromA.source.sin_addr, source, sizeof source);
    // The reply comes from the namespace's address, not from device A's configured 169.254.3.4.
    EXPECT_EQ(source, env.dev1Ip);
    // Each device answers from its own port, so an acknowledgement sent to a reply's source
    // reaches that device alone.
    EXPECT_NE(fromA.source.sin_port, fromB.source.sin_port);

    // Acknowledgements with different identifiers, so the log shows which device each one reached.
    pc.SendTo(Header(3, 1000), fromA.source);
    pc.SendTo(Header(3, 2000), fromB.source);
    // The simulator logs asynchronously, so the test waits up to kLogBound.
    ASSERT_TRUE(WaitUntil([&] { return devices->Acks().size() == 2; }, kLogBound));
    for (const auto& ack : devices->Acks())
        EXPECT_EQ(ack.mac, ack.requestId == 1000 ? "025E7A000001" : "025E7A000002") << ack.requestId;
    // One search is logged once, though two devices answered it, with an empty MAC filter.
    ASSERT_EQ(devices->Requests().size(), 1u);
    EXPECT_EQ(devices->Requests()[0].requestId, 0x11223344u);
    EXPECT_EQ(devices->Requests()[0].macFilter, "");
}

struct FilterCase {
    bool answerAll;
    size_t expectedReplies;
};

class LabDiscoveryFilter : public testing::TestWithParam<FilterCase> {};

// The search adds a 0x02, 0x06 field carrying B's MAC, the same type and length as the MAC field
// in replies.
TEST_P(LabDiscoveryFilter, AMacFilteredSearchIsAnsweredByThatDeviceUnlessAllAnswer) {
    const lab::LabEnvironment& env = lab::Current();
    auto devices = StartDevices(env, env.nsDev1, {kDeviceA, kDeviceB}, GetParam().answerAll);
    ASSERT_TRUE(devices);
    PcSocket pc(env.pcLan1Ip);
    Bytes search = Header(1, 7);
    search.insert(search.end(), {0x02, 0x06});
    search.insert(search.end(), kMacB.begin(), kMacB.end());
    pc.Broadcast(search);
    std::vector<Datagram> replies = pc.Collect();
    // Without answerAll only B replies; with it both reply, but exactly one reply holds B's MAC
    // either way.
    ASSERT_EQ(replies.size(), GetParam().expectedReplies);
    EXPECT_EQ(std::count_if(replies.begin(), replies.end(),
                            [](const Datagram& d) { return HoldsMac(d.bytes, kMacB); }),
              1);
    ASSERT_TRUE(WaitUntil([&] { return devices->Requests().size() == 1; }, kLogBound));
    // The filter is logged as uppercase hexadecimal.
    EXPECT_EQ(devices->Requests()[0].macFilter, "025E7A000002");
}

INSTANTIATE_TEST_SUITE_P(Filter, LabDiscoveryFilter,
                         testing::Values(FilterCase{false, 1}, FilterCase{true, 2}));

// The two LANs are separate broadcast domains: a device on LAN 2 hears only searches sent on LAN 2.
TEST(LabTopology, EachLanHearsOnlyItsOwnBroadcasts) {
    const lab::LabEnvironment& env = lab::Current();
    // Devices are started in the LAN 2 namespace only.
    auto devices = StartDevices(env, env.nsDev2, {kDeviceA});
    ASSERT_TRUE(devices);
    const struct {
        std::string fromIp;
        size_t expectedReplies;
    } cases[] = {{env.pcLan2Ip, 1}, {env.pcLan1Ip, 0}};
    for (const auto& c : cases) {
        // A fresh socket per case binds to that case's LAN address.
        PcSocket pc(c.fromIp);
        pc.Broadcast(Header(1, 9));
        EXPECT_EQ(pc.Collect().size(), c.expectedReplies) << "searching from " << c.fromIp;
    }
}

// A minimal DNS query for an A record, so the test depends on no resolver library.
struct DnsAnswer {
    bool received = false;
    int rcode = -1;
    int answerCount = 0;
    std::string firstAddress; // of the first A record, when the answer has one as its only record
};

// The header has id 0x1234, flags 0x0100 (recursion desired) and one question.
DnsAnswer QueryA(const std::string& server, const std::string& name) {
    Bytes query = {0x12, 0x34, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    size_t start = 0;
    // Each label is written as a length byte followed by its text. For "a.bc", 1 'a' is written,
    // then 2 'b' 'c'; start becomes 5 and the loop ends.
    while (start <= name.size()) {
        size_t dot = std::min(name.find('.', start), name.size());
        query.push_back(static_cast<uint8_t>(dot - start));
        query.insert(query.end(), name.begin() + start, name.begin() + dot);
        start = dot + 1;
    }
    // A zero root label ends the name, followed by type A (0x0001) and class IN (0x0001).
    query.insert(query.end(), {0x00, 0x00, 0x01, 0x00, 0x01});

    DnsAnswer answer;
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to = Address(server, 53);
    sendto(fd, query.data(), query.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    pollfd readable{fd, POLLIN, 0};
    Bytes reply(512);
    // The wait is 2 s, and the 512-byte buffer matches the plain UDP DNS size.
    ssize_t got = poll(&readable, 1, 2000) > 0 ? recv(fd, reply.data(), reply.size(), 0) : -1;
    close(fd);
    // A reply shorter than a header, or with another id, leaves received false.
    if (got < 12 || reply[0] != 0x12 || reply[1] != 0x34)
        return answer;
    answer.received = true;
    // The rcode is the low four bits of byte 3, and the answer count is bytes 6–7, big-endian.
    answer.rcode = reply[3] & 0x0f;
    answer.answerCount = reply[6] << 8 | reply[7];
    // One question (echoed as sent), then an answer record whose name is a compression pointer.
    const size_t record = query.size();
    // The record is 16 bytes: a 2-byte pointer, type, class, 4-byte TTL, 2-byte length and 4-byte
    // address. reply[record + 3] is the type's low byte, 1 for A, and the address starts at record
    // + 12.
    if (answer.answerCount == 1 && static_cast<size_t>(got) == record + 16 && reply[record + 3] == 1) {
        char text[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &reply[record + 12], text, sizeof text);
        answer.firstAddress = text;
    }
    return answer;
}

int LabControl(const lab::LabEnvironment& env, const std::string& what, const std::string& state) {
    // The lab's control binary runs in the pc namespace with the given control and state, and the
    // tests require it to return 0.
    return lab::RunInNamespace(env.nsPc, {env.binDir + "/setrova-lab", what, state});
}

TEST(LabServices, DnsmasqResolvesTheWellKnownWebHostsUntilSwitchedOff) {
    const lab::LabEnvironment& env = lab::Current();
    // webHostIps lines up by index with brand::kWellKnownWebHosts.
    ASSERT_EQ(env.webHostIps.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        DnsAnswer answer = QueryA(env.routerIp, brand::kWellKnownWebHosts[i]);
        EXPECT_TRUE(answer.received);
        EXPECT_EQ(answer.firstAddress, env.webHostIps[i]) << brand::kWellKnownWebHosts[i];
    }
    // The pc's own resolver configuration leads to the same server.
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    // This lookup goes through the system resolver, not through QueryA.
    ASSERT_EQ(getaddrinfo(brand::kWellKnownWebHosts[0], nullptr, &hints, &found), 0);
    char text[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
    freeaddrinfo(found);
    EXPECT_EQ(text, env.webHostIps[0]);

    ASSERT_EQ(LabControl(env, "dns-webhosts", "off"), 0);
    for (const char* host : brand::kWellKnownWebHosts) {
        DnsAnswer answer = QueryA(env.routerIp, host);
        EXPECT_TRUE(answer.received) << host << ": switched off must still answer, never stay silent";
        // Switched off counts as either an error rcode or an answer with no records.
        EXPECT_TRUE(answer.rcode != 0 || answer.answerCount == 0) << host;
    }
    ASSERT_EQ(LabControl(env, "dns-webhosts", "on"), 0);
    // Only the third host is checked after switching the DNS control back on.
    EXPECT_EQ(QueryA(env.routerIp, brand::kWellKnownWebHosts[2]).firstAddress, env.webHostIps[2]);
}

// Connects to port 80 of `ip`; the first line of the answer, or "refused" / "error".
std::string FetchStatusLine(const std::string& ip) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Send and receive time out after 2 s, so an unanswered fetch returns "error" instead of
    // hanging.
    timeval timeout{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in to = Address(ip, 80);
    std::string result;
    if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        // Only ECONNREFUSED maps to "refused"; any other connect failure maps to "error".
        result = errno == ECONNREFUSED ? "refused" : "error";
    } else {
        const char request[] = "GET / HTTP/1.0\r\n\r\n";
        (void)!write(fd, request, sizeof request - 1);
        char buffer[256];
        // A single read of up to 256 bytes is taken, and only its text before the first CRLF is
        // kept.
        ssize_t got = read(fd, buffer, sizeof buffer);
        result = got > 0 ? std::string(buffer, static_cast<size_t>(got)) : "error";
        result = result.substr(0, result.find("\r\n"));
    }
    close(fd);
    return result;
}

TEST(LabServices, WebStandInsAnswerUntilSwitchedOff) {
    const lab::LabEnvironment& env = lab::Current();
    const struct {
        const char* control; // "" checks the state the lab starts in
        const char* expected;
    } steps[] = {{"", "HTTP/1.0 200 OK"}, {"down", "refused"}, {"up", "HTTP/1.0 200 OK"}};
    for (const auto& step : steps) {
        if (*step.control) {
            ASSERT_EQ(LabControl(env, "web", step.control), 0) << step.control;
        }
        // Every step checks all three web-host addresses.
        for (const std::string& ip : env.webHostIps)
            EXPECT_EQ(FetchStatusLine(ip), step.expected) << ip << " after '" << step.control << "'";
    }
}

} // namespace
