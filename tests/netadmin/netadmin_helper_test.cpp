// The real setrova-netadmin over a socketpair, in this test program's own network namespace
// (tests/support/private_netns_environment.cpp) on a veth pair it builds itself: every request outside
// the shapes of link-local access, ARP probes and echo is refused and changes nothing, with the same
// verdicts in-process; the shapes themselves are carried out; a frame that cannot be trusted ends the
// connection, and closing the front end's end ends the helper.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "lab/labkit/lab_env.h"
#include "netadmin/netadmin_client.h"
#include "netadmin/netadmin_wire.h"
#include "netenv/dotted_text.h"
#include "netenv/net_utility.h"
#include "tests/support/wait_until.h"

namespace {

// Substring test used to look for expected lines in `ip` command output.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The all-ones hardware address. The accepted neighbour request in the second test uses it, while
// RefusedCases swaps in bytes of 0x02 to get a refusal.
const uint8_t kBroadcast[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// One request that both the helper and the in-process client must refuse with the same status. The
// name only labels a failure.
struct RefusedCase {
    const char* name;
    NetadminRequest request;
    int32_t status;
};

NetadminRequest Make(uint32_t type, const char* interface, const char* address,
                     const char* mask = "0.0.0.0") {
    NetadminRequest request;
    request.type = type;
    // if_nametoindex gives 0 for a name that does not exist. pc0 and pc1 exist only after
    // SetUpTestSuite, so these requests must be built inside a test, never at static
    // initialisation.
    request.interfaceIndex = if_nametoindex(interface);
    request.address = DottedAddress(address);
    request.mask = DottedAddress(mask);
    return request;
}

std::vector<RefusedCase> RefusedCases() {
    NetadminRequest otherHardware = Make(kNetadminAddNeighbour, "pc0", "169.254.0.0");
    std::memset(otherHardware.hardware, 0x02, sizeof otherHardware.hardware);
    NetadminRequest loopbackNeighbour = Make(kNetadminAddNeighbour, "lo", "169.254.0.0");
    std::memcpy(loopbackNeighbour.hardware, kBroadcast, 6);
    NetadminRequest otherNeighbour = Make(kNetadminAddNeighbour, "pc0", "10.80.0.2");
    std::memcpy(otherNeighbour.hardware, kBroadcast, 6);
    NetadminRequest defaultRoute = Make(kNetadminAddRoute, "pc0", "0.0.0.0", "0.0.0.0");
    defaultRoute.nextHop = DottedAddress("169.254.0.0");
    NetadminRequest otherHop = Make(kNetadminAddRoute, "pc0", "192.168.0.99", "255.255.255.255");
    otherHop.nextHop = DottedAddress("10.80.0.2");
    NetadminRequest otherHost = Make(kNetadminDeleteRoute, "pc0", "10.80.0.2", "255.255.255.255");
    otherHost.nextHop = DottedAddress("169.254.0.0");
    NetadminRequest foreignSource = Make(kNetadminProbeArp, "pc0", "10.80.0.2");
    foreignSource.source = DottedAddress("10.80.0.77");
    NetadminRequest longWait = Make(kNetadminProbeArp, "pc0", "10.80.0.2");
    longWait.source = DottedAddress("10.80.0.1");
    // One millisecond past the limit, the smallest wait that must be refused.
    longWait.waitMs = kNetadminMaxArpWaitMs + 1;
    NetadminRequest broadcastEcho = Make(kNetadminEcho, "lo", "255.255.255.255");
    broadcastEcho.waitMs = 1000;
    // Address and mask have the shape of a link-local alias, so the expected status rests on the
    // type alone.
    NetadminRequest unknown = Make(99, "pc0", "169.254.1.1", "255.255.0.0");
    return {
        {"AliasOutsideLinkLocal", Make(kNetadminAddAlias, "pc0", "10.80.0.77", "255.255.0.0"),
         NETADMIN_E_NOT_LINK_LOCAL},
        {"AliasWithAnotherMask", Make(kNetadminAddAlias, "pc0", "169.254.3.3", "255.255.255.0"),
         NETADMIN_E_NOT_LINK_LOCAL},
        {"AliasAtTheNetworkAddress", Make(kNetadminAddAlias, "pc0", "169.254.0.0", "255.255.0.0"),
         NETADMIN_E_NOT_LINK_LOCAL},
        {"DeleteTheHostsOwnAddress", Make(kNetadminDeleteAlias, "pc0", "10.80.0.1", "255.255.255.0"),
         NETADMIN_E_NOT_LINK_LOCAL},
        {"DeleteAnUnlabelledLinkLocalAddress",
         Make(kNetadminDeleteAlias, "pc0", "169.254.9.9", "255.255.0.0"), NETADMIN_E_NOT_OWN_ALIAS},
        {"NeighbourWithOtherHardware", otherHardware, NETADMIN_E_OTHER_NEIGHBOUR},
        {"NeighbourOnTheLoopback", loopbackNeighbour, NETADMIN_E_OTHER_NEIGHBOUR},
        {"NeighbourForAnotherAddress", otherNeighbour, NETADMIN_E_OTHER_NEIGHBOUR},
        {"DeleteAnotherNeighbour", Make(kNetadminDeleteNeighbour, "pc0", "10.80.0.2"),
         NETADMIN_E_OTHER_NEIGHBOUR},
        {"DefaultRoute", defaultRoute, NETADMIN_E_OTHER_ROUTE},
        {"HostRouteThroughAnotherHop", otherHop, NETADMIN_E_OTHER_ROUTE},
        {"DeleteAnotherHostRoute", otherHost, NETADMIN_E_OTHER_ROUTE},
        {"ArpProbeFromAForeignAddress", foreignSource, NETADMIN_E_PROBE_REFUSED},
        {"ArpProbeWaitingTooLong", longWait, NETADMIN_E_PROBE_REFUSED},
        {"EchoToTheBroadcast", broadcastEcho, NETADMIN_E_ECHO_REFUSED},
        {"UnknownRequestType", unknown, NETADMIN_E_UNKNOWN_REQUEST},
    };
}

// pc0 10.80.0.1/24 <-> pc1 10.80.0.2/24, both in this namespace (pc1 answers ARP from a local address),
// and an address in 169.254/16 on pc0 that is not the program's: it has the interface's own label.
class NetadminHelper : public testing::Test {
  protected:
    // Runs once for the suite and has no matching teardown here, so the veth pair and its
    // addresses stay for every test. ASSERT_EQ returns from this function on the first command
    // that exits non-zero, so the remaining commands are not run.
    static void SetUpTestSuite() {
        for (const char* command :
             {"ip link add pc0 type veth peer name pc1", "ip link set pc0 up", "ip link set pc1 up",
              "ip addr add 10.80.0.1/24 dev pc0", "ip addr add 10.80.0.2/24 dev pc1",
              "ip addr add 169.254.9.9/16 dev pc0", "sysctl -qw net.ipv4.conf.pc1.accept_local=1",
              "sysctl -qw net.ipv4.conf.all.accept_local=1"})
            ASSERT_EQ(std::system(command), 0) << command;
    }

    // Each test gets its own helper process through the client. SETROVA_NETADMIN_PATH is fixed
    // when the test program is built.
    void SetUp() override { ASSERT_EQ(NetadminClient_StartHelper({SETROVA_NETADMIN_PATH}, &helper_), 0); }

    // What a refused request could have changed.
    static std::string KernelState() {
        // Only permanent neighbour entries are listed, which keeps ARP entries learned from
        // ordinary traffic out of the before/after comparison.
        return lab::CommandOutput("ip -o -4 addr show; ip -4 neigh show nud permanent; ip -4 route show");
    }

    std::shared_ptr<NetadminClient> helper_;
};

TEST_F(NetadminHelper, RefusesEveryRequestOutsideItsShapesAndChangesNothing) {
    const std::string before = KernelState();
    ASSERT_TRUE(Contains(before, "169.254.9.9/16")) << before;
    const std::shared_ptr<NetadminClient> inProcess = NetadminClient_InProcess();
    for (const RefusedCase& c : RefusedCases()) {
        // NetadminResult_Text turns the expected status into readable text for the failure
        // message.
        EXPECT_EQ(helper_->Call(c.request).status, c.status)
            << c.name << ": " << NetadminResult_Text(c.status);
        EXPECT_EQ(inProcess->Call(c.request).status, c.status) << c.name << " (in-process)";
    }
    EXPECT_EQ(KernelState(), before);
}

// Adds an alias, a neighbour and a host route, then probes, then deletes them in reverse order.
// The final checks need every added entry to be gone again.
TEST_F(NetadminHelper, CarriesOutTheShapesOfLinkLocalAccessProbesAndEcho) {
    NetadminClient& helper = *helper_;
    const uint32_t pc0 = if_nametoindex("pc0");
    const uint32_t alias = DottedAddress("169.254.12.34"), mask = DottedAddress("255.255.0.0");
    // Receives the value returned for the alias; Netadmin_DeleteAlias takes it back instead of an
    // interface index.
    uint32_t context = 0;
    ASSERT_EQ(Netadmin_AddAlias(helper, pc0, alias, mask, &context), 0);
    // Beside the unlabelled 169.254.9.9/16 the kernel lists it as secondary, under the program's label.
    EXPECT_TRUE(Contains(lab::CommandOutput("ip -o -4 addr show dev pc0"),
                         "169.254.12.34/16 brd 169.254.255.255 scope global secondary pc0:ll"));
    ASSERT_EQ(Netadmin_AddNeighbour(helper, pc0, DottedAddress("169.254.0.0"), kBroadcast), 0);
    const PlatformRouteRow route{DottedAddress("192.168.0.99"), 0xFFFFFFFFu,
                                 DottedAddress("169.254.0.0"),  pc0,
                                 PLATFORM_ROUTE_INDIRECT,       0};
    ASSERT_EQ(Netadmin_AddRoute(helper, route), 0);
    EXPECT_TRUE(Contains(lab::CommandOutput("ip -4 route show 192.168.0.99"), "via 169.254.0.0 dev pc0"));

    // Set to 1 when pc1 answers the ARP probe sent from pc0's own 10.80.0.1.
    uint32_t answered = 0;
    EXPECT_EQ(Netadmin_ProbeArp(helper, pc0, DottedAddress("10.80.0.1"), DottedAddress("10.80.0.2"), 1000,
                                &answered),
              0);
    EXPECT_EQ(answered, 1u);
    EXPECT_EQ(Netadmin_EchoProbe(helper, 5000, DottedAddress("10.80.0.2"), NETUTILITY_ECHO_UNTIL_ANSWER), 0);

    EXPECT_EQ(Netadmin_DeleteRoute(helper, route), 0);
    EXPECT_EQ(Netadmin_DeleteNeighbour(helper, pc0, DottedAddress("169.254.0.0")), 0);
    EXPECT_EQ(Netadmin_DeleteAlias(helper, context, alias, mask), 0);
    // Deleting the same alias a second time reports PLATFORM_E_NOT_FOUND instead of success.
    EXPECT_EQ(Netadmin_DeleteAlias(helper, context, alias, mask), PLATFORM_E_NOT_FOUND);
    EXPECT_EQ(lab::CommandOutput("ip -4 neigh show nud permanent; ip -4 route show 192.168.0.99"), "");
    EXPECT_FALSE(Contains(lab::CommandOutput("ip -o -4 addr show dev pc0"), "169.254.12.34"));
}

// The helper on a socketpair of the test's own, for frames no client would send.
class RawHelper {
  public:
    // Both ends carry SOCK_CLOEXEC. dup2 gives the child a copy of ends[1] as stdin without that
    // flag, so only stdin survives execl. If socketpair fails, socket_ and pid_ stay -1 and Send
    // fails, which the tests assert on.
    RawHelper() {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(ends[1], STDIN_FILENO);
            execl(SETROVA_NETADMIN_PATH, SETROVA_NETADMIN_PATH, static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit ends the child without running the test
            // program's exit handlers, and the parent then meets end of stream.
            _exit(127);
        }
        // The parent's copy of the child's end must be closed; while it stays open, the helper's
        // exit would not show as end of stream on ends[0].
        close(ends[1]);
        socket_ = ends[0];
    }
    // Closing first lets a helper waiting for input see end of stream and exit. Waiting before
    // closing could block forever.
    ~RawHelper() {
        CloseOurEnd();
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
    }

    bool Send(const std::vector<uint8_t>& bytes) {
        return NetadminWire_Write(socket_, bytes.data(), bytes.size());
    }
    // The status of the next reply, or the read's failure.
    int32_t NextStatus() {
        // The buffer is sized to the largest frame ReadFrame accepts. A non-zero read result is
        // returned as it stands, so it fails any check against a status.
        uint8_t body[kNetadminMaxFrame];
        uint32_t length = 0;
        NetadminReply reply;
        const int32_t result = NetadminWire_ReadFrame(socket_, body, &length);
        if (result != 0)
            return result;
        return NetadminWire_DecodeReply(body, length, &reply) == 0 ? reply.status : NETADMIN_E_MALFORMED;
    }
    // The end of the stream, or a reset when the helper left with bytes of ours unread.
    bool ConnectionEnded() {
        uint8_t byte = 0;
        // read blocks until a byte, end of stream or an error arrives. 0 or -1 counts as ended; a
        // byte read means the helper kept the connection open.
        return read(socket_, &byte, 1) <= 0;
    }
    // Can be called twice: -1 marks an end already closed, and the destructor relies on that.
    void CloseOurEnd() {
        if (socket_ >= 0)
            close(socket_);
        socket_ = -1;
    }
    // waitpid with WNOHANG returns pid_ only once the child has exited, and reaps it. The
    // assignment then sets pid_ to -1 so the destructor does not wait again; the comparison is
    // always true and only carries it. A running child gives 0, so this is false.
    bool Exited() { return waitpid(pid_, nullptr, WNOHANG) == pid_ && (pid_ = -1) == -1; }

  private:
    int socket_ = -1;
    pid_t pid_ = -1;
};

// Prefixes the body with length in little-endian order, for example 8 becomes 08 00 00 00. The
// length is written as given, not taken from body.size(), so a prefix can disagree with the body.
std::vector<uint8_t> Frame(uint32_t length, std::vector<uint8_t> body) {
    std::vector<uint8_t> frame{static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                               static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

std::vector<uint8_t> RequestFrame(const NetadminRequest& request) {
    // The buffer holds the 4-byte prefix plus the request body, and the encoder fills all of it.
    uint8_t frame[4 + kNetadminRequestSize];
    NetadminWire_EncodeRequest(request, frame);
    return std::vector<uint8_t>(frame, frame + sizeof frame);
}

struct BadFrameCase {
    const char* name;
    std::vector<uint8_t> bytes;
    int32_t status;
};

// Each case gets a fresh helper because each bad frame ends its connection.
TEST(NetadminFrames, AFrameThatCannotBeTrustedIsRefusedAndEndsTheConnection) {
    const std::string text = "GET / HTTP/1.0\r\n\r\n";
    std::vector<uint8_t> strayPadding = RequestFrame(NetadminRequest{});
    // The last byte of an encoded request must be zero; setting it to 0x5A is refused as
    // malformed.
    strayPadding.back() = 0x5A;
    const BadFrameCase cases[] = {
        {"GarbageBytes", std::vector<uint8_t>(text.begin(), text.end()), NETADMIN_E_TOO_LARGE},
        {"OversizedRequest", Frame(kNetadminMaxFrame + 1, std::vector<uint8_t>(kNetadminMaxFrame + 1, 0)),
         NETADMIN_E_TOO_LARGE},
        {"ShortRequest", Frame(8, std::vector<uint8_t>(8, 1)), NETADMIN_E_MALFORMED},
        {"StrayPadding", strayPadding, NETADMIN_E_MALFORMED},
    };
    for (const BadFrameCase& c : cases) {
        RawHelper helper;
        ASSERT_TRUE(helper.Send(c.bytes)) << c.name;
        EXPECT_EQ(helper.NextStatus(), c.status) << c.name;
        EXPECT_TRUE(helper.ConnectionEnded()) << c.name;
    }
}

// Unlike a bad frame, a well-framed request of unknown type is refused while the connection stays
// open, which the following alias request shows.
TEST(NetadminFrames, AnUnknownTypeIsRefusedAndTheHelperEndsWhenTheFrontEndCloses) {
    RawHelper helper;
    NetadminRequest unknown;
    unknown.type = 1000;
    ASSERT_TRUE(helper.Send(RequestFrame(unknown)));
    EXPECT_EQ(helper.NextStatus(), NETADMIN_E_UNKNOWN_REQUEST);
    // A non-link-local alias on lo, refused with its own status, proving the helper still answers
    // after the unknown type.
    ASSERT_TRUE(helper.Send(RequestFrame(Make(kNetadminAddAlias, "lo", "10.1.2.3", "255.255.0.0"))));
    EXPECT_EQ(helper.NextStatus(), NETADMIN_E_NOT_LINK_LOCAL) << "the connection goes on";

    helper.CloseOurEnd();
    // Polls every 20 ms for up to 10 s for the helper to exit after it sees end of stream.
    EXPECT_TRUE(
        WaitUntil([&] { return helper.Exited(); }, std::chrono::seconds(10), std::chrono::milliseconds(20)));
}

} // namespace
