// A connected manager against a hand-made device over loopback, in the program's own network namespace: the
// replies of setparam and of CGI commands, which nobody reads, are still read to their end, so that the
// connection ends after the device has ended it instead of being reset under a CGI still at work.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "devctl/param/param_api.h"
#include "devctl/porting/async_service.h"
#include "devctl/porting/os_sync.h"
#include "tests/support/scripted_http_server.h"

namespace {

using test_support::Answer;
using test_support::ConnectionScript;
using test_support::Exchange;
using test_support::ScriptedHttpServer;

// Longer than the 5000 ms client time-out set in the test.
constexpr int kWaitMs = 8000;

// An HTTP/1.0 reply with no length, so its body ends when the connection closes. The capability
// line lets Connect succeed.
const char kProbeReply[] = "HTTP/1.0 200 OK\r\n\r\ncapability_api_httpversion='3'\r\n"
                           "system_hostname='cam'\r\nsystem_info_firmwareversion='QM-SETR-1.0'\r\n";

// A device whose CGI echoes 4 KB slowly after it has read the request, then ends the connection itself.
ConnectionScript SlowEcho() {
    // The echo is 16 pieces of 256 letters, 4 KB in all. endFirst marks the device as the side
    // that closes first.
    ConnectionScript script;
    Exchange exchange;
    exchange.pieces.push_back("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n");
    for (int i = 0; i < 16; ++i)
        exchange.pieces.push_back(std::string(256, static_cast<char>('a' + i)));
    exchange.pauseMs = 20;
    exchange.endFirst = true;
    script.exchanges.push_back(exchange);
    return script;
}

// name becomes the test name. operation runs on a connected manager, and requestLine is the first
// line the device must receive.
struct DiscardCase {
    const char* name;
    std::function<int32_t(ParamManager*)> operation;
    std::string requestLine;
};

class DiscardedReplyTest : public ::testing::TestWithParam<DiscardCase> {
  protected:
    // One manager slot is enough, since each case opens a single manager.
    void SetUp() override {
        ASSERT_EQ(0, AsyncService_Initial(&service_, 1));
        ASSERT_EQ(0, OSCriticalSection_Initial(&lock_));
        ServerInterfaceVersion version{};
        ParamController_VersionInfo(&version);
        ASSERT_EQ(0, ParamController_Initial(&controller_, service_, lock_, 1, &version));
        ASSERT_EQ(0, ParamManager_Open(controller_, this, &manager_));
    }
    void TearDown() override {
        // The manager is closed before the controller that owns it is released.
        ParamManager_Close(&manager_);
        ParamController_Release(&controller_);
        OSCriticalSection_Release(&lock_);
        AsyncService_Release(&service_);
    }

    AsyncService* service_ = nullptr;
    OSCriticalSection* lock_ = nullptr;
    ParamController* controller_ = nullptr;
    ParamManager* manager_ = nullptr;
};

TEST_P(DiscardedReplyTest, ClientClosesOnlyAfterTheDevice) {
    const DiscardCase& c = GetParam();
    // The first scripted connection answers the probe and the second plays the slow echo.
    ScriptedHttpServer server({Answer(kProbeReply), SlowEcho()});
    ServerInfo info{};
    snprintf(info.host, sizeof info.host, "127.0.0.1");
    snprintf(info.user, sizeof info.user, "root");
    info.httpPort = server.port();
    info.timeoutMs = 5000;
    ASSERT_EQ(0, ParamManager_SetServerInfo(manager_, &info, ""));
    char model[64];
    ASSERT_EQ(0, ParamManager_Connect(manager_, model, sizeof model));

    // The operation must succeed even though its reply is discarded.
    EXPECT_EQ(0, c.operation(manager_));
    ASSERT_TRUE(server.WaitServed(2, kWaitMs));
    // Connection 1 is the one after the probe.
    const test_support::ConnectionRecord record = server.Connections().at(1);
    const std::string& request = record.requests.at(0);
    EXPECT_EQ(request.substr(0, request.find("\r\n")), c.requestLine);
    // Closing before the device would mean the echo was left unread and the connection reset under
    // the CGI.
    EXPECT_FALSE(record.clientClosedBeforeServer) << "the client left the device's echo unread";
    EXPECT_TRUE(record.clientClosedAfterServer);
}

INSTANTIATE_TEST_SUITE_P(Replies, DiscardedReplyTest,
                         ::testing::Values(DiscardCase{"Update",
                                                       [](ParamManager* m) {
                                                           // Must-exist 1 succeeds because the probe reply put
                                                           // system_hostname into the store.
                                                           const int32_t set = ParamManager_SetValue(
                                                               m, "system_hostname", "new", 1);
                                                           // Update runs only if the change was accepted.
                                                           // Otherwise the SetValue error is returned.
                                                           return set != 0 ? set : ParamManager_Update(m);
                                                       },
                                                       "POST /cgi-bin/admin/setparam.cgi HTTP/1.0"},
                                           DiscardCase{"Command",
                                                       [](ParamManager* m) {
                                                           // A final argument of 0 sends the command as a GET,
                                                           // which the expected request line shows.
                                                           return ParamManager_SendCommand(
                                                               m, "/cgi-bin/admin/restart.cgi?a=1", 0);
                                                       },
                                                       "GET /cgi-bin/admin/restart.cgi?a=1 HTTP/1.0"}),
                         [](const ::testing::TestParamInfo<DiscardCase>& info) { return info.param.name; });

} // namespace
