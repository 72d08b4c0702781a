// Runs inside the program's own network namespace (tests/support/private_netns_environment.cpp): only its
// loopback exists.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "base/os_result.h"
#include "devctl/porting/os_socket.h"

namespace {

struct AddressTextCase {
    const char* text;
    int expected;
};

class OSSocketIsAddressText : public ::testing::TestWithParam<AddressTextCase> {};

TEST_P(OSSocketIsAddressText, DottedQuadsAndIPv6TextsOnly) {
    EXPECT_EQ(GetParam().expected, OSSocket_IsAddressText(GetParam().text)) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OSSocketIsAddressText,
    ::testing::Values(AddressTextCase{"127.0.0.1", 1}, AddressTextCase{"255.255.255.255", 1},
                      AddressTextCase{"192.168.1.256", 0},    // a part of 256 goes to the resolver
                      AddressTextCase{"1.2.3.4.5", 0},        // five parts
                      AddressTextCase{"1.2.3", 0},            // three parts, too short as well
                      AddressTextCase{"10..2.3", 0},          // an empty part
                      AddressTextCase{"cam1.example.com", 0}, // a host name of several labels
                      AddressTextCase{"a.b.c.d.e", 0},        //
                      AddressTextCase{"fe80::1", 1},          // 7 characters
                      AddressTextCase{"::1", 0},              // below 7 characters
                      AddressTextCase{"2001:0db8:0000:0000:0000:ff00:0042:8329", 1},  // 39 characters
                      AddressTextCase{"2001:0db8:0000:0000:0000:ff00:0042:83291", 0}, // 40 characters
                      AddressTextCase{"::ffff:1.2.3.4", 0}, // a "." makes it an IPv4 text
                      AddressTextCase{"deadbeef", 0},       // hexadecimal digits only: a host name
                      AddressTextCase{"localhost", 0}, AddressTextCase{"", 0}));

// A null text gets the same answer as the empty string, 0, rather than being dereferenced.
TEST(OSSocketAddressText, MissingTextIsNoAddress) {
    EXPECT_EQ(0, OSSocket_IsAddressText(nullptr));
}

// Port and address are in network byte order; port 0 lets bind pick a free port.
sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Reads the port the kernel assigned, which is how tests find ports bound through 0. If
// getsockname fails, the zeroed address yields port 0.
uint16_t LocalPort(int fd) {
    sockaddr_in local{};
    socklen_t length = sizeof local;
    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    return ntohs(local.sin_port);
}

// The value starts at -1, so a getsockopt that fails without writing leaves a value that none of
// the checks expect.
int IntOption(int fd, int name) {
    int value = -1;
    socklen_t length = sizeof value;
    getsockopt(fd, SOL_SOCKET, name, &value, &length);
    return value;
}

struct CreateCase {
    int datagram, nonBlocking, reuseAddress, lingerZero, ipv6;
};

class OSSocketCreate : public ::testing::TestWithParam<CreateCase> {};

// Each flag is checked through the kernel's own view of the socket (SO_TYPE, SO_DOMAIN,
// O_NONBLOCK, SO_REUSEADDR and SO_LINGER), so a flag routed to the wrong option shows up as a
// mismatch.
TEST_P(OSSocketCreate, EachFlagReachesItsOwnOption) {
    const CreateCase& c = GetParam();
    OSSocketHandle fd = OS_INVALID_SOCKET;
    ASSERT_EQ(OS_OK, OSSocket_Create(&fd, c.datagram, c.nonBlocking, c.reuseAddress, c.lingerZero, c.ipv6));
    EXPECT_EQ(c.datagram ? SOCK_DGRAM : SOCK_STREAM, IntOption(fd, SO_TYPE));
    EXPECT_EQ(c.ipv6 ? AF_INET6 : AF_INET, IntOption(fd, SO_DOMAIN));
    EXPECT_EQ(c.nonBlocking != 0, (fcntl(fd, F_GETFL) & O_NONBLOCK) != 0);
    EXPECT_EQ(c.reuseAddress != 0, IntOption(fd, SO_REUSEADDR) != 0);
    linger lingering{};
    socklen_t length = sizeof lingering;
    getsockopt(fd, SOL_SOCKET, SO_LINGER, &lingering, &length);
    // A zero linger requires both l_onoff set and a timeout of 0; linger enabled with any nonzero
    // timeout counts as not set.
    EXPECT_EQ(c.lingerZero != 0, lingering.l_onoff != 0 && lingering.l_linger == 0);
    EXPECT_EQ(OS_OK, OSSocket_Close(&fd));
    EXPECT_EQ(OS_INVALID_SOCKET, fd);
}

// Besides an all-zero row and one row per flag, the mixed row turns on every flag except
// lingerZero.
INSTANTIATE_TEST_SUITE_P(Table, OSSocketCreate,
                         ::testing::Values(CreateCase{0, 0, 0, 0, 0}, CreateCase{1, 0, 0, 0, 0},
                                           CreateCase{0, 1, 0, 0, 0}, CreateCase{0, 0, 1, 0, 0},
                                           CreateCase{0, 0, 0, 1, 0}, CreateCase{0, 0, 0, 0, 1},
                                           CreateCase{1, 1, 1, 0, 1}));

// On a nonblocking pair, Recv with nothing queued returns OS_OK with a count of 0 rather than a
// would-block code, so the end of the stream is reported separately as OS_E_PEER_CLOSED. The count
// starts at 99, so a Recv that left it untouched would fail the check.
TEST(OSSocketRecv, NoDataIsZeroBytesAndAClosedPeerIsEndOfData) {
    int pair[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair));
    char buffer[8];
    uint32_t count = 99;
    EXPECT_EQ(OS_OK, OSSocket_Recv(pair[0], buffer, sizeof buffer, &count));
    EXPECT_EQ(0u, count);
    ASSERT_EQ(OS_OK, OSSocket_Send(pair[1], "abc", 3, &count));
    EXPECT_EQ(3u, count);
    EXPECT_EQ(OS_OK, OSSocket_Recv(pair[0], buffer, sizeof buffer, &count));
    EXPECT_EQ(3u, count);
    close(pair[1]);
    EXPECT_EQ(OS_E_PEER_CLOSED, OSSocket_Recv(pair[0], buffer, sizeof buffer, &count));
    EXPECT_EQ(OS_E_SEND_RECV, OSSocket_Send(pair[0], "x", 1, &count)) << "a send to a closed peer fails";
    close(pair[0]);
}

TEST(OSSocketTcp, ListenOnLoopbackConnectAcceptAndExchange) {
    OSSocketHandle listener = OS_INVALID_SOCKET;
    ASSERT_EQ(OS_OK, OSSocket_Create(&listener, 0, 1, 1, 0, 0));
    ASSERT_EQ(OS_OK, OSSocket_BindListen(listener, 0, 4));
    sockaddr_in bound{};
    socklen_t boundLength = sizeof bound;
    getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &boundLength);
    EXPECT_EQ(htonl(INADDR_LOOPBACK), bound.sin_addr.s_addr) << "port 0 listens on loopback only";

    OSSocketHandle accepted = OS_INVALID_SOCKET;
    // With no connection pending, Accept on the nonblocking listener returns
    // OS_SOCKET_WOULD_BLOCK, and a null peer pointer is accepted.
    EXPECT_EQ(OS_SOCKET_WOULD_BLOCK, OSSocket_Accept(listener, &accepted, nullptr));

    OSSocketHandle client = OS_INVALID_SOCKET;
    ASSERT_EQ(OS_OK, OSSocket_Create(&client, 0, 1, 0, 0, 0));
    sockaddr_in server = Loopback(LocalPort(listener));
    ASSERT_EQ(OS_OK, OSSocket_Connect(client, reinterpret_cast<sockaddr*>(&server), sizeof server));
    sockaddr_storage peer{};
    int32_t result = OS_SOCKET_WOULD_BLOCK;
    // Polls at most 100 times, 10 ms apart, so a connection that never arrives fails after about
    // one second instead of hanging.
    for (int i = 0; i < 100 && result == OS_SOCKET_WOULD_BLOCK; ++i) {
        result = OSSocket_Accept(listener, &accepted, &peer);
        if (result == OS_SOCKET_WOULD_BLOCK)
            usleep(10000);
    }
    ASSERT_EQ(OS_OK, result);
    EXPECT_EQ(LocalPort(client), ntohs(reinterpret_cast<sockaddr_in*>(&peer)->sin_port));
    // The accepted socket is nonblocking, which is why the Recv loop below treats a count of 0 as
    // "not yet" and not as the end of data.
    EXPECT_NE(0, fcntl(accepted, F_GETFL) & O_NONBLOCK) << "accepted socket blocks unlike its listener";

    uint32_t count = 0;
    ASSERT_EQ(OS_OK, OSSocket_Send(client, "hello", 5, &count));
    char buffer[16] = {};
    // The count still holds 5 from Send, so the loop is entered. Each Recv returning 0 bytes waits
    // 10 ms, and the first nonzero count ends the loop.
    for (int i = 0; i < 100 && count != 0; ++i) {
        ASSERT_EQ(OS_OK, OSSocket_Recv(accepted, buffer, sizeof buffer, &count));
        if (count == 0)
            usleep(10000);
        else
            break;
    }
    EXPECT_EQ(std::string("hello"), std::string(buffer, count));
    OSSocket_Close(&client);
    OSSocket_Close(&accepted);
    OSSocket_Close(&listener);
}

TEST(OSSocketTcp, RefusedConnectAndTakenPortFail) {
    OSSocketHandle listener = OS_INVALID_SOCKET;
    ASSERT_EQ(OS_OK, OSSocket_Create(&listener, 0, 0, 0, 0, 0));
    ASSERT_EQ(OS_OK, OSSocket_BindListen(listener, 0, 1));
    uint16_t port = LocalPort(listener);
    // Closing the listener frees its port, so the blocking connect to it is refused at once and
    // yields OS_E_CONNECT.
    OSSocket_Close(&listener);

    OSSocketHandle client = OS_INVALID_SOCKET;
    ASSERT_EQ(OS_OK, OSSocket_Create(&client, 0, 0, 0, 0, 0));
    sockaddr_in closed = Loopback(port);
    EXPECT_EQ(OS_E_CONNECT, OSSocket_Connect(client, reinterpret_cast<sockaddr*>(&closed), sizeof closed));
    OSSocket_Close(&client);

    OSSocketHandle first = OS_INVALID_SOCKET;
    OSSocketHandle second = OS_INVALID_SOCKET;
    ASSERT_EQ(OS_OK, OSSocket_Create(&first, 0, 0, 0, 0, 0));
    ASSERT_EQ(OS_OK, OSSocket_Create(&second, 0, 0, 0, 0, 0));
    // Neither socket sets reuseAddress, so the second bind to the same port must fail with
    // OS_E_BIND_LISTEN.
    ASSERT_EQ(OS_OK, OSSocket_BindListen(first, 40123, 1));
    EXPECT_EQ(OS_E_BIND_LISTEN, OSSocket_BindListen(second, 40123, 1));
    OSSocket_Close(&first);
    OSSocket_Close(&second);
}

// A UDP server on 127.0.0.1 that can hand each sender a socket of its own.
class OSSocketRecvFrom : public ::testing::Test {
  protected:
    // The server is bound with plain bind because datagram sockets do not listen. The client
    // blocks, with a 2-second receive timeout, so the raw recvfrom below cannot hang.
    void SetUp() override {
        ASSERT_EQ(OS_OK, OSSocket_Create(&server_, 1, 1, 1, 0, 0));
        sockaddr_in any = Loopback(0);
        ASSERT_EQ(0, bind(server_, reinterpret_cast<sockaddr*>(&any), sizeof any));
        serverAddress_ = Loopback(LocalPort(server_));
        ASSERT_EQ(OS_OK, OSSocket_Create(&client_, 1, 0, 0, 0, 0));
        timeval patience{2, 0};
        setsockopt(client_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    }
    void TearDown() override {
        OSSocket_Close(&client_);
        OSSocket_Close(&server_);
    }
    void SendToServer(const std::string& data) {
        ASSERT_EQ(OS_OK,
                  OSSocket_SendTo(client_, reinterpret_cast<sockaddr*>(&serverAddress_),
                                  sizeof serverAddress_, data.data(), static_cast<uint32_t>(data.size())));
    }
    // Loopback delivers at once, but give the kernel a moment in a bounded loop rather than assume it.
    int32_t Receive(OSSocketHandle* connected, std::string* data) {
        char buffer[64];
        int32_t result = OS_SOCKET_WOULD_BLOCK;
        // The size is reset on every pass because RecvFrom writes the received length into it, and
        // the data is reassigned each time, so after the loop it holds the last result.
        for (int i = 0; i < 100 && result == OS_SOCKET_WOULD_BLOCK; ++i) {
            uint32_t size = sizeof buffer;
            result = OSSocket_RecvFrom(server_, connected, &sender_, buffer, &size);
            data->assign(buffer, size);
            if (result == OS_SOCKET_WOULD_BLOCK)
                usleep(10000);
        }
        return result;
    }

    OSSocketHandle server_ = OS_INVALID_SOCKET;
    OSSocketHandle client_ = OS_INVALID_SOCKET;
    sockaddr_in serverAddress_{};
    sockaddr_storage sender_{};
};

TEST_F(OSSocketRecvFrom, NothingWaitingAndAnEmptyDatagram) {
    char buffer[8];
    uint32_t size = sizeof buffer;
    // With nothing queued, RecvFrom accepts null for both the connected socket and the sender
    // address.
    EXPECT_EQ(OS_SOCKET_WOULD_BLOCK, OSSocket_RecvFrom(server_, nullptr, nullptr, buffer, &size));
    SendToServer("");
    std::string data;
    // The handle starts at 123, so the check below proves that RecvFrom writes OS_INVALID_SOCKET
    // for an empty datagram rather than leaving the handle alone.
    OSSocketHandle connected = 123;
    EXPECT_EQ(OS_E_PEER_CLOSED, Receive(&connected, &data));
    EXPECT_EQ(OS_INVALID_SOCKET, connected);
}

TEST_F(OSSocketRecvFrom, ConnectedSocketAnswersFromTheServersAddressAndTakesTheSendersNextDatagrams) {
    SendToServer("first");
    std::string data;
    OSSocketHandle connected = OS_INVALID_SOCKET;
    ASSERT_EQ(OS_OK, Receive(&connected, &data));
    EXPECT_EQ("first", data);
    EXPECT_EQ(LocalPort(client_), ntohs(reinterpret_cast<sockaddr_in*>(&sender_)->sin_port));
    ASSERT_NE(OS_INVALID_SOCKET, connected);
    // The connected socket shares the server's local port, which is why the reply below arrives
    // from the server's address.
    EXPECT_EQ(LocalPort(server_), LocalPort(connected));

    uint32_t count = 0;
    ASSERT_EQ(OS_OK, OSSocket_Send(connected, "reply", 5, &count));
    char buffer[16];
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    ssize_t got =
        recvfrom(client_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    ASSERT_EQ(5, got);
    EXPECT_EQ(serverAddress_.sin_port, from.sin_port);

    SendToServer("second");
    timeval patience{2, 0};
    setsockopt(connected, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    // Clearing O_NONBLOCK makes recv wait up to the 2-second timeout for "second" rather than
    // returning at once.
    fcntl(connected, F_SETFL, fcntl(connected, F_GETFL) & ~O_NONBLOCK);
    got = recv(connected, buffer, sizeof buffer, 0);
    // A failed or empty recv maps to an empty string, so a failure shows as a mismatch and not as
    // a bad length.
    EXPECT_EQ("second", std::string(buffer, got > 0 ? static_cast<size_t>(got) : 0));
    OSSocket_Close(&connected);
}

TEST_F(OSSocketRecvFrom, NoConnectedSocketUnlessAskedFor) {
    SendToServer("data");
    std::string data;
    // With null in place of the connected handle, RecvFrom still delivers the datagram's data.
    ASSERT_EQ(OS_OK, Receive(nullptr, &data));
    EXPECT_EQ("data", data);
}

} // namespace
