// The asynchronous socket service over the loopback of the program's own network namespace
// (tests/support/private_netns_environment.cpp).
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devctl/porting/async_resolver.h"
#include "devctl/porting/async_service.h"
#include "tests/porting/async_test_support.h"
#include "tests/support/fake_dns_server.h"

namespace async_test {
namespace {

using test_support::FakeDnsServer;

// TearDown releases the service only when service_ is still set; a test that releases it itself,
// or hands it to another thread, leaves service_ null.
class AsyncServiceTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(OS_OK, AsyncService_Initial(&service_, 1)); }
    void TearDown() override {
        if (service_ != nullptr) {
            EXPECT_EQ(OS_OK, AsyncService_Release(&service_));
        }
    }

    // Opens `connection` (created for `owner` when null) to host:port and waits for the result.
    int32_t OpenAndWait(AsyncConnection** connection, const char* host, uint16_t port, uint32_t timeoutMs,
                        void* owner = nullptr) {
        Completions done;
        AsyncOperation operation{};
        int32_t started = OnService(service_, [&] {
            // A non-null connection is reused; otherwise one is created here on the service thread
            // for `owner`, the tag AsyncService_CancelOwner matches later.
            int32_t result = *connection ? OS_OK : AsyncConnection_Create(service_, owner, connection);
            return result != OS_OK ? result
                                   : AsyncConnection_Open(*connection, &operation, host, port,
                                                          Completions::Callback, &done, timeoutMs);
        });
        // When creation or Open fails at the start, no callback is waited for, and the start error
        // is returned instead of a result.
        if (started != OS_OK)
            return started;
        EXPECT_TRUE(done.WaitForTotal(1));
        // Exactly one callback for this very operation, not merely one in total.
        EXPECT_EQ(1, done.CallsOf(&operation));
        return operation.result;
    }

    void ReleaseConnection(AsyncConnection** connection) {
        OnService(service_, [&] { return AsyncConnection_Release(connection); });
    }

    AsyncService* service_ = nullptr;
};

// The service's view of one accepted peer: a connected AsyncConnection and the blocking socket behind it.
struct ConnectedPair {
    AsyncConnection* connection = nullptr;
    int peer = -1;
    // Closes only the test's end; the AsyncConnection is released separately through the service.
    ~ConnectedPair() {
        if (peer >= 0)
            close(peer);
    }
};

class AsyncConnectionTest : public AsyncServiceTest {
  protected:
    // The open finishes before accept is called; the listener's backlog holds the connection until
    // then.
    void Connect(ConnectedPair* pair, void* owner = nullptr) {
        ASSERT_EQ(OS_OK, OpenAndWait(&pair->connection, "127.0.0.1", listener_.Port(), 2000, owner));
        pair->peer = listener_.Accept();
        ASSERT_GE(pair->peer, 0);
    }

    Listener listener_;
};

// ---- Opening connections ---------------------------------------------------------------------------------

struct OpenCase {
    const char* name;
    const char* host;
    bool listening; // connect to the listener, else to a port that refuses
    int32_t result;
    size_t dnsQueries; // how many queries the DNS server must have seen
};

class AsyncOpen : public AsyncServiceTest, public ::testing::WithParamInterface<OpenCase> {};

// Every row uses a DNS server that answers each query with "no such name", so any query counted
// below means the host reached the resolver.
TEST_P(AsyncOpen, AddressTextsConnectAtOnceAndOnlyHostNamesAskTheResolver) {
    const OpenCase& c = GetParam();
    FakeDnsServer dns;
    std::string error;
    ASSERT_TRUE(dns.Start(
        [](const test_support::Bytes& query) {
            test_support::Bytes reply = test_support::dns::AnswerHeader(query, 0);
            // 0x83 keeps RA set and puts RCODE 3, name error.
            reply[3] = 0x83; // no such name
            return reply;
        },
        &error))
        << error;
    const uint32_t server = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(OS_OK, AsyncService_SetDnsServers(service_, &server, 1));

    Listener listener;
    RefusingPort refusing;
    AsyncConnection* connection = nullptr;
    // Only host names reach the resolver; "localhost" and dotted quads connect without any query.
    EXPECT_EQ(c.result,
              OpenAndWait(&connection, c.host, c.listening ? listener.Port() : refusing.Port(), 2000));
    EXPECT_EQ(c.dnsQueries, dns.Queries().size());
    ReleaseConnection(&connection);
}

// The refused port must give OS_E_CONNECT_LATER, not a timeout. The quad with a part of 256 is
// sent to the resolver as a name, produces both queries and ends as OS_E_TIMEOUT.
INSTANTIATE_TEST_SUITE_P(
    Table, AsyncOpen,
    ::testing::Values(OpenCase{"Localhost", "localhost", true, OS_OK, 0},
                      OpenCase{"DottedQuad", "127.0.0.1", true, OS_OK, 0},
                      OpenCase{"RefusedPort", "127.0.0.1", false, OS_E_CONNECT_LATER, 0},
                      // a part of 256 makes it a host name; the server knows no such name
                      OpenCase{"QuadWithPartOf256", "192.168.1.256", true, OS_E_TIMEOUT, 2}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST_F(AsyncServiceTest, ConnectToASilentPeerEndsAtItsDeadline) {
    // A listener with a backlog of 0 and one connection waiting is full: the kernel drops further SYNs, so
    // the next connect neither succeeds nor fails.
    Listener silent(0);
    // The filler takes the only backlog place before the service's own attempt.
    const int filler = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(silent.Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address));

    AsyncConnection* connection = nullptr;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(OS_E_TIMEOUT, OpenAndWait(&connection, "127.0.0.1", silent.Port(), 300));
    // The open must not complete before its 300 ms deadline.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    ReleaseConnection(&connection);
    // The filler is closed only after the release, so the backlog stays full for the whole
    // attempt.
    close(filler);
}

// ---- Sending and receiving -------------------------------------------------------------------------------

struct RecvCase {
    const char* name;
    uint32_t length;
    int partial;
    bool peerCloses; // after sending its 11 bytes
    int32_t result;
    uint32_t bytes;
};

class AsyncRecv : public AsyncConnectionTest, public ::testing::WithParamInterface<RecvCase> {};

// The 11 bytes are waiting before Recv starts. With partial set, Recv completes with whatever is
// there. In exact mode it completes only when all `length` bytes have come, the peer has ended its
// data, or the deadline has passed, and it keeps the bytes that did come.
TEST_P(AsyncRecv, PartialEndsWithAnyDataExactWaitsForAllOrEndOfData) {
    const RecvCase& c = GetParam();
    ConnectedPair pair;
    Connect(&pair);
    ASSERT_EQ(11, send(pair.peer, "hello world", 11, 0));
    // SHUT_WR sends end-of-data while the socket can still read.
    if (c.peerCloses)
        shutdown(pair.peer, SHUT_WR);

    Completions done;
    AsyncOperation operation{};
    // Recv takes its deadline from the operation, while Open takes it as an argument.
    operation.timeoutMs = 300; // the peer's bytes are there already
    std::vector<uint8_t> buffer(c.length);
    ASSERT_EQ(OS_OK, OnService(service_, [&] {
                  return AsyncConnection_Recv(pair.connection, &operation, Completions::Callback, &done,
                                              c.length, buffer.data(), c.partial);
              }));
    ASSERT_TRUE(done.WaitForTotal(1));
    EXPECT_EQ(c.result, operation.result);
    EXPECT_EQ(c.bytes, operation.bytes);
    // Compares only the bytes reported as received, at most the 11 that were sent.
    EXPECT_EQ(0, std::memcmp(buffer.data(), "hello world", std::min<uint32_t>(operation.bytes, 11)));
    ReleaseConnection(&pair.connection);
}

// For example, ExactMoreThanWaitingTimesOut asks for exactly 64 bytes, gets the 11 that are there,
// and times out after 300 ms with bytes at 11.
INSTANTIATE_TEST_SUITE_P(
    Table, AsyncRecv,
    ::testing::Values(RecvCase{"ExactFewerThanWaiting", 5, 0, false, OS_OK, 5},
                      RecvCase{"PartialTakesWhatIsThere", 64, 1, false, OS_OK, 11},
                      RecvCase{"ExactEndsAtEndOfDataWithWhatCame", 64, 0, true, OS_E_PEER_CLOSED, 11},
                      RecvCase{"ExactMoreThanWaitingTimesOut", 64, 0, false, OS_E_TIMEOUT, 11}),
    [](const ::testing::TestParamInfo<RecvCase>& info) { return std::string(info.param.name); });

// TryRecv does not wait: with nothing pending it returns OS_OK and sets the count to 0.
TEST_F(AsyncConnectionTest, TryRecvGivesNothingWhenNothingWaitsAndEndOfDataAfterClose) {
    ConnectedPair pair;
    Connect(&pair);
    uint8_t buffer[16];
    uint32_t got = 99;
    EXPECT_EQ(OS_OK, OnService(service_, [&] {
                  return AsyncConnection_TryRecv(pair.connection, buffer, sizeof buffer, &got);
              }));
    EXPECT_EQ(0u, got);
    // Set to -1 so ConnectedPair's destructor does not close the descriptor a second time.
    close(pair.peer);
    pair.peer = -1;
    int32_t result = OS_OK;
    // The close reaches the service only after some delay, so TryRecv is polled up to 100 times,
    // 10 ms apart, until it returns something other than OS_OK.
    for (int i = 0; i < 100 && result == OS_OK; ++i) {
        result = OnService(
            service_, [&] { return AsyncConnection_TryRecv(pair.connection, buffer, sizeof buffer, &got); });
        if (result == OS_OK)
            usleep(10000);
    }
    EXPECT_EQ(OS_E_PEER_CLOSED, result);
    ReleaseConnection(&pair.connection);
}

TEST_F(AsyncConnectionTest, SendDeliversTheWholeBufferThenCallsBackOnce) {
    ConnectedPair pair;
    Connect(&pair);
    // Far more than a socket buffer takes at once, so the send goes out in many pieces.
    std::vector<uint8_t> data(8 << 20);
    // The data is 8 MiB of i*7 cut to a byte, a repeating pattern in which lost or misordered
    // pieces show up in the final comparison.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    Completions done;
    AsyncOperation operation{};
    operation.timeoutMs = 10000;
    ASSERT_EQ(OS_OK, OnService(service_, [&] {
                  return AsyncConnection_Send(pair.connection, &operation, Completions::Callback, &done,
                                              static_cast<uint32_t>(data.size()), data.data());
              }));
    std::vector<uint8_t> received;
    uint8_t chunk[65536];
    // The peer is drained while the send runs; unread, the data would fill both socket buffers and
    // the send would stall until its 10 s deadline.
    while (received.size() < data.size()) {
        const ssize_t n = recv(pair.peer, chunk, sizeof chunk, 0);
        ASSERT_GT(n, 0);
        received.insert(received.end(), chunk, chunk + n);
    }
    // The completion is checked only after every byte has been read.
    ASSERT_TRUE(done.WaitForTotal(1));
    EXPECT_EQ(OS_OK, operation.result);
    EXPECT_EQ(data.size(), operation.bytes);
    EXPECT_TRUE(received == data);
    EXPECT_EQ(1, done.Total());
    ReleaseConnection(&pair.connection);
}

// ---- Calls, cancelling, release --------------------------------------------------------------------------

TEST_F(AsyncServiceTest, CallOnTheServiceThreadRunsAtOnce) {
    // OnService called from the service thread itself must run the function inline, as the order
    // 1, 2, 3 shows.
    std::vector<int> order;
    const int32_t outer = OnService(service_, [&] {
        order.push_back(1);
        // Were this queued, the service thread would wait for itself and never return.
        const int32_t inner = OnService(service_, [&] {
            order.push_back(2);
            return 7;
        });
        order.push_back(3);
        return inner + 1;
    });
    EXPECT_EQ(8, outer);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), order);
}

TEST_F(AsyncServiceTest, WaitingCallerPumpsItsInterfaceWhileTheServiceWorks) {
    std::atomic<int> pumped{0};
    // The pump gets the given context each time a caller waiting in OnService is pumped.
    AsyncService_SetWaitPump(
        service_, [](void* context) { ++*static_cast<std::atomic<int>*>(context); }, &pumped);
    EXPECT_EQ(5, OnService(service_, [] {
                  usleep(300000);
                  return 5;
              }));
    // A 300 ms wait must pump at least three times.
    EXPECT_GE(pumped.load(), 3);
}

TEST_F(AsyncConnectionTest, CancelOwnerEndsOnlyThatOwnersOperations) {
    // The two ints are used only for their distinct addresses as owner tags.
    int ownerA = 0, ownerB = 0;
    ConnectedPair a, b;
    Connect(&a, &ownerA);
    Connect(&b, &ownerB);
    Completions done;
    AsyncOperation recvA{}, recvB{};
    uint8_t bufferA[4], bufferB[4];
    ASSERT_EQ(OS_OK, OnService(service_, [&] {
                  int32_t result =
                      AsyncConnection_Recv(a.connection, &recvA, Completions::Callback, &done, 4, bufferA, 0);
                  return result != OS_OK ? result
                                         : AsyncConnection_Recv(b.connection, &recvB, Completions::Callback,
                                                                &done, 4, bufferB, 0);
              }));
    // Any int32 can be the reason; cancelled operations must complete with exactly this value as
    // their result.
    const int32_t reason = static_cast<int32_t>(0x80090042);
    EXPECT_EQ(OS_OK, AsyncService_CancelOwner(service_, reason, &ownerA));
    // The cancelled operation has completed by the time CancelOwner returns.
    EXPECT_EQ(1, done.CallsOf(&recvA));
    EXPECT_EQ(reason, recvA.result);
    EXPECT_EQ(0, done.CallsOf(&recvB));

    // b's receive is still pending; four bytes from its peer complete it with OS_OK.
    ASSERT_EQ(4, send(b.peer, "data", 4, 0));
    ASSERT_TRUE(done.WaitForTotal(2));
    EXPECT_EQ(OS_OK, recvB.result);
    EXPECT_EQ(1, done.CallsOf(&recvB));
    ReleaseConnection(&a.connection);
    ReleaseConnection(&b.connection);
}

TEST_F(AsyncConnectionTest, ReleaseEndsEveryOperationInFlightExactlyOnce) {
    // One operation in each state: receiving, connecting to a silent peer, resolving with a server that never
    // answers, and one finished already (which must not be called again).
    ConnectedPair receiving;
    // The silent listener is filled as in the connect-deadline test, so the connect to it stays
    // pending.
    Connect(&receiving);
    Listener silent(0);
    const int filler = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(silent.Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address));
    FakeDnsServer dns;
    std::string error;
    // The responder returns no bytes for any query.
    ASSERT_TRUE(dns.Start([](const test_support::Bytes&) { return test_support::Bytes(); }, &error)) << error;
    const uint32_t server = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(OS_OK, AsyncService_SetDnsServers(service_, &server, 1));

    Completions done;
    AsyncOperation recv{}, connecting{}, resolving{};
    // The 60 s deadlines keep all three operations from ending on their own before the release.
    recv.timeoutMs = 60000;
    uint8_t buffer[8];
    AsyncConnection* toSilent = nullptr;
    AsyncConnection* toName = nullptr;
    ASSERT_EQ(OS_OK, OnService(service_, [&] {
                  AsyncConnection_Create(service_, nullptr, &toSilent);
                  AsyncConnection_Create(service_, nullptr, &toName);
                  int32_t result = AsyncConnection_Recv(receiving.connection, &recv, Completions::Callback,
                                                        &done, sizeof buffer, buffer, 0);
                  if (result == OS_OK)
                      result = AsyncConnection_Open(toSilent, &connecting, "127.0.0.1", silent.Port(),
                                                    Completions::Callback, &done, 60000);
                  if (result == OS_OK)
                      result = AsyncConnection_Open(toName, &resolving, "camera.example", 80,
                                                    Completions::Callback, &done, 60000);
                  return result;
              }));
    // Waits up to a second for the first query, so the resolving operation has really started when
    // the release begins.
    for (int i = 0; i < 100 && dns.Queries().empty(); ++i)
        usleep(10000);

    // Release must complete every pending operation before it returns and must null the caller's
    // pointer.
    ASSERT_EQ(OS_OK, AsyncService_Release(&service_));
    EXPECT_EQ(nullptr, service_);
    // The earlier open of `receiving` completed through OpenAndWait's own Completions, so this
    // object sees only the three operations ended by the release.
    for (const AsyncOperation* operation : {&recv, &connecting, &resolving}) {
        EXPECT_EQ(1, done.CallsOf(operation));
        EXPECT_EQ(OS_E_SHUTTING_DOWN, operation->result);
    }
    EXPECT_EQ(3, done.Total());
    close(filler);
}

TEST_F(AsyncServiceTest, CallsAfterReleaseBeganAreRefusedNotLost) {
    // The test takes the service over and nulls the fixture's pointer so TearDown does not release
    // it again.
    AsyncService* service = service_;
    service_ = nullptr;
    std::atomic<bool> release{false};
    std::thread releaser([&] {
        // The flag is set only after the call below has returned, so that call runs before Release
        // starts.
        while (!release)
            std::this_thread::yield();
        AsyncService_Release(&service);
    });
    // A call that is queued runs; the one made while the release runs either runs or is refused, and
    // never leaves its caller waiting.
    EXPECT_EQ(3, OnService(service, [] { return 3; }));
    release = true;
    releaser.join();
    // Release nulls the pointer on the releaser thread; join makes that write visible here.
    EXPECT_EQ(nullptr, service);
}

// ---- Many connections at once ----------------------------------------------------------------------------

// Every connection opens, sends its request, and reads the peer's echo, each step starting from the
// previous step's callback on the service thread.
struct EchoClient {
    AsyncService* service;
    AsyncConnection* connection = nullptr;
    // One operation reused for each step; a step starts only from the previous step's callback, so
    // it is never in use twice.
    AsyncOperation operation{};
    char request[32];
    uint8_t reply[32];
    int step = 0; // 0 open, 1 send, 2 receive, 3 done
    int32_t failure = OS_OK;
    // Shared counter that each client bumps once, when it finishes or fails.
    std::atomic<int>* finished;
    // A full run gets three callbacks: open, send and receive.
    int callbacks = 0;

    // Callback for all three steps, reached through userData. A failed result is recorded and ends
    // the client; otherwise ++step picks the next call. Trace for "request 5" (9 bytes): the open
    // succeeds, step 1 sends 9 bytes, step 2 receives exactly 9 bytes in exact mode, and step 3
    // counts the client finished.
    static void Next(AsyncOperation* operation) {
        auto* client = static_cast<EchoClient*>(operation->userData);
        ++client->callbacks;
        if (operation->result != OS_OK) {
            client->failure = operation->result;
            ++*client->finished;
            return;
        }
        const uint32_t length = static_cast<uint32_t>(std::strlen(client->request));
        int32_t started = OS_OK;
        switch (++client->step) {
        case 1:
            started = AsyncConnection_Send(client->connection, &client->operation, Next, client, length,
                                           reinterpret_cast<const uint8_t*>(client->request));
            break;
        case 2:
            started = AsyncConnection_Recv(client->connection, &client->operation, Next, client, length,
                                           client->reply, 0);
            break;
        default:
            ++*client->finished;
            return;
        }
        // When a start fails no callback will come, so the client is counted finished here.
        if (started != OS_OK) {
            client->failure = started;
            ++*client->finished;
        }
    }
};

TEST_F(AsyncConnectionTest, SixtyFourConnectionsAreServedTogether) {
    constexpr int kClients = 64;
    // The peers answer only once every client is connected and has sent, so all 64 are open at once.
    std::vector<int> peers;
    // The server accepts all 64 connections before reading any request, so every client must be
    // connected at the same time; each peer gets one recv and one echo.
    std::thread server([&] {
        for (int i = 0; i < kClients; ++i)
            peers.push_back(listener_.Accept());
        for (int peer : peers) {
            char buffer[32];
            const ssize_t n = recv(peer, buffer, sizeof buffer, 0);
            if (n > 0)
                send(peer, buffer, static_cast<size_t>(n), 0);
        }
    });
    std::atomic<int> finished{0};
    std::vector<std::unique_ptr<EchoClient>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<EchoClient>());
        EchoClient* client = clients.back().get();
        client->service = service_;
        client->finished = &finished;
        // "request 0" to "request 63" are at most 10 characters, well within the 32-byte buffers.
        std::snprintf(client->request, sizeof client->request, "request %d", i);
        client->operation.timeoutMs = 10000;
    }
    // All 64 opens start inside one service call; the later steps run from the callbacks.
    ASSERT_EQ(OS_OK, OnService(service_, [&] {
                  for (auto& client : clients) {
                      AsyncConnection_Create(service_, nullptr, &client->connection);
                      int32_t result =
                          AsyncConnection_Open(client->connection, &client->operation, "127.0.0.1",
                                               listener_.Port(), EchoClient::Next, client.get(), 10000);
                      if (result != OS_OK)
                          return result;
                  }
                  return OS_OK;
              }));
    // Polls for up to 10 s for every client to finish.
    for (int i = 0; i < 1000 && finished < kClients; ++i)
        usleep(10000);
    // The server thread fills `peers`; joining it first makes that vector complete before it is
    // read below.
    server.join();
    ASSERT_EQ(kClients, finished.load());
    for (auto& client : clients) {
        EXPECT_EQ(OS_OK, client->failure) << client->request;
        // Exactly three callbacks also shows that no step was reported twice.
        EXPECT_EQ(3, client->callbacks) << client->request;
        EXPECT_EQ(0, std::memcmp(client->reply, client->request, std::strlen(client->request)));
        ReleaseConnection(&client->connection);
    }
    for (int peer : peers)
        close(peer);
}

} // namespace
} // namespace async_test
