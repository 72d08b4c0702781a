// The legacy transport against scripted HTTP and FTP servers on loopback: the status mapping, the
// authentication round trip, the agent text, the time-outs, and FTP's get, put and refused login.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "base/os_result.h"
#include "devctl/legacy/legacy_transport.h"
#include "devctl/porting/os_trace.h"
#include "tests/devlegacy/legacy_test_peers.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/scripted_ftp_server.h"
#include "tests/support/scripted_http_server.h"

namespace {

using legacy_test::DeviceAt;
using test_support::Answer;
using test_support::ConnectionScript;
using test_support::ScriptedFtpServer;
using test_support::ScriptedHttpServer;

// One scripted HTTP exchange: the answers per connection, the result LegacyTransport_HttpRequest
// should return, and how many connections the server should see.
struct StatusCase {
    const char* name;
    std::vector<ConnectionScript> scripts;
    int32_t result;
    size_t requests;
};

class LegacyTransportStatus : public ::testing::TestWithParam<StatusCase> {};

// A 401 offering Basic; given twice, it also refuses the retry that carries credentials.
const std::string kBasicRefusal =
    "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"cam\"\r\n\r\nno";

// Every failure must leave reply.data null, and the connection count proves that only a 401 costs
// a second request.
TEST_P(LegacyTransportStatus, MapsTheStatus) {
    const StatusCase& c = GetParam();
    ScriptedHttpServer server(c.scripts);
    const ServerInfo info = DeviceAt(server.port());
    LegacyReply reply{};
    EXPECT_EQ(LegacyTransport_HttpRequest(&info, "/cgi-bin/admin/configfile.cgi", nullptr, &reply), c.result);
    EXPECT_EQ(reply.data, nullptr);
    ASSERT_TRUE(server.WaitServed(c.requests, 5000));
    EXPECT_EQ(server.Connections().size(), c.requests);
}

// A 204 is a status error rather than an empty success, and a greeting that is not HTTP maps to
// LEGACY_TRANSPORT_E_STATUS as well, each after a single connection.
INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyTransportStatus,
    ::testing::Values(
        // Refused once without and once with credentials.
        StatusCase{
            "RefusedCredentials", {Answer(kBasicRefusal), Answer(kBasicRefusal)}, LEGACY_TRANSPORT_E_AUTH, 2},
        StatusCase{"NotFound", {Answer("HTTP/1.0 404 Not Found\r\n\r\n")}, LEGACY_TRANSPORT_E_NOT_FOUND, 1},
        StatusCase{
            "ServerError", {Answer("HTTP/1.0 500 Internal Error\r\n\r\n")}, LEGACY_TRANSPORT_E_STATUS, 1},
        StatusCase{"NoContent", {Answer("HTTP/1.0 204 No Content\r\n\r\n")}, LEGACY_TRANSPORT_E_STATUS, 1},
        StatusCase{"NotHttp", {Answer("SSH-2.0-OpenSSH\r\n")}, LEGACY_TRANSPORT_E_STATUS, 1}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return info.param.name; });

// The first GET carries no Authorization header but does carry the asynchttp agent. After the
// Digest challenge, a second connection sends Digest credentials echoing realm and nonce, and only
// the 200's body after the blank line is returned.
TEST(LegacyTransportHttp, GetsTheBodyAfterADigestRoundTrip) {
    ScriptedHttpServer server(
        {Answer("HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"cam\", nonce=\"abc\", "
                "qop=\"auth\"\r\n"
                "\r\nrefused"),
         Answer("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n[SYSTEM]\n<host name>\ncam\n")});
    const ServerInfo info = DeviceAt(server.port());
    LegacyReply reply{};
    ASSERT_EQ(LegacyTransport_HttpRequest(&info, "/cgi-bin/admin/configfile.cgi", nullptr, &reply), OS_OK);
    EXPECT_EQ(std::string(reply.data, reply.size), "[SYSTEM]\n<host name>\ncam\n");
    // Release frees the body and sets data back to null.
    LegacyReply_Release(&reply);
    EXPECT_EQ(reply.data, nullptr);

    ASSERT_TRUE(server.WaitServed(2, 5000));
    const auto connections = server.Connections();
    ASSERT_EQ(connections.size(), 2u);
    const std::string& first = connections[0].requests.at(0);
    const std::string& second = connections[1].requests.at(0);
    // rfind with position 0 checks that the request starts with this request line.
    EXPECT_EQ(first.rfind("GET /cgi-bin/admin/configfile.cgi HTTP/1.0\r\n", 0), 0u) << first;
    EXPECT_NE(first.find("User-Agent: asynchttp\r\n"), std::string::npos) << first;
    EXPECT_EQ(first.find("Authorization:"), std::string::npos) << first;
    EXPECT_NE(second.find("Authorization: Digest username=\"root\", realm=\"cam\", nonce=\"abc\""),
              std::string::npos)
        << second;
}

// A non-null body turns the request into a POST. After the Basic refusal, the retry sends
// kUser:kPassword in Basic form with the body at the end.
TEST(LegacyTransportHttp, PostsTheBodyWithBasicCredentials) {
    ScriptedHttpServer server({Answer(kBasicRefusal), Answer("HTTP/1.0 200 OK\r\n\r\ndone")});
    const ServerInfo info = DeviceAt(server.port());
    LegacyReply reply{};
    ASSERT_EQ(LegacyTransport_HttpRequest(&info, "/setup/system.cgi?x=1", "host=cam", &reply), OS_OK);
    EXPECT_EQ(std::string(reply.data, reply.size), "done");
    LegacyReply_Release(&reply);
    ASSERT_TRUE(server.WaitServed(2, 5000));
    const std::string request = server.Connections()[1].requests.at(0);
    EXPECT_EQ(request.rfind("POST /setup/system.cgi?x=1 HTTP/1.0\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("Authorization: Basic cm9vdDpwYXNz\r\n"), std::string::npos)
        << request; // root:pass
    // "host=cam" is 8 bytes, so the request must end with exactly the body.
    EXPECT_EQ(request.substr(request.size() - 8), "host=cam");
}

// A failed request is traced by its path alone: its query may carry a password.
TEST(LegacyTransportHttp, TracesNoQueryOfAFailedRequest) {
    ScriptedHttpServer server({Answer("HTTP/1.0 500 Internal Error\r\n\r\n")});
    const ServerInfo info = DeviceAt(server.port());
    FILE* trace = std::tmpfile();
    ASSERT_NE(trace, nullptr);
    // The trace goes to the temporary file only for this call and is set back before the file is
    // closed.
    OSTrace_SetStream(trace);
    LegacyReply reply{};
    const int32_t result =
        LegacyTransport_HttpRequest(&info, "/setup/security.cgi?rootpass=s3cret", nullptr, &reply);
    OSTrace_SetStream(nullptr);
    EXPECT_EQ(result, LEGACY_TRANSPORT_E_STATUS);
    std::rewind(trace);
    char text[512] = {};
    const size_t length = std::fread(text, 1, sizeof text - 1, trace);
    std::fclose(trace);
    // The trace names the path up to '?' and the host, while the password in the query never
    // appears.
    EXPECT_NE(std::string(text, length).find("/setup/security.cgi on 127.0.0.1"), std::string::npos) << text;
    EXPECT_EQ(std::string(text, length).find("s3cret"), std::string::npos) << text;
}

// neverAnswer makes the server accept the connection but never reply, so the 300 ms limit ends the
// request with LEGACY_TRANSPORT_E_TIMEOUT.
TEST(LegacyTransportHttp, TimesOutOnASilentDevice) {
    ConnectionScript silent;
    silent.neverAnswer = true;
    ScriptedHttpServer server({silent});
    const ServerInfo info = DeviceAt(server.port(), 300);
    LegacyReply reply{};
    EXPECT_EQ(LegacyTransport_HttpRequest(&info, "/cgi-bin/admin/configfile.cgi", nullptr, &reply),
              LEGACY_TRANSPORT_E_TIMEOUT);
}

// A device that refuses connections (still starting) is tried again until the time-out runs out.
TEST(LegacyTransportHttp, KeepsTryingARefusingDeviceUntilTheTimeOut) {
    // The same closed port that FTP reports as LEGACY_TRANSPORT_E_OPEN ends here in
    // LEGACY_TRANSPORT_E_TIMEOUT after 700 ms.
    const ServerInfo info = DeviceAt(legacy_test::ClosedPort(), 700);
    LegacyReply reply{};
    EXPECT_EQ(LegacyTransport_HttpRequest(&info, "/cgi-bin/admin/configfile.cgi", nullptr, &reply),
              LEGACY_TRANSPORT_E_TIMEOUT);
}

TEST(LegacyTransportHttp, RefusesAHostThatIsNoHost) {
    ServerInfo info = DeviceAt(80);
    // A host with '/', '?' and '@' in it is refused with LEGACY_TRANSPORT_E_REQUEST; port 80 only
    // fills the record.
    std::snprintf(info.host, sizeof info.host, "evil.example/x?@127.0.0.1");
    LegacyReply reply{};
    EXPECT_EQ(LegacyTransport_HttpRequest(&info, "/", nullptr, &reply), LEGACY_TRANSPORT_E_REQUEST);
}

// The FTP port is the call's second argument, so the record's HTTP port 80 plays no part. The
// first two commands carry kUser and kPassword, and the RETR comes later.
TEST(LegacyTransportFtp, GetsAFile) {
    ScriptedFtpServer server(legacy_test::Greeting(), legacy_test::ServeFile("[SYSTEM]\r\n"));
    const ServerInfo info = DeviceAt(80);
    LegacyReply reply{};
    ASSERT_EQ(LegacyTransport_FtpGet(&info, server.port(), "config.ini", &reply), OS_OK)
        << ::testing::PrintToString(server.Commands());
    EXPECT_EQ(std::string(reply.data, reply.size), "[SYSTEM]\r\n");
    LegacyReply_Release(&reply);
    ASSERT_TRUE(server.WaitFinished(5000));
    const auto commands = server.Commands();
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[0], "USER root\r\n");
    EXPECT_EQ(commands[1], "PASS pass\r\n");
    EXPECT_NE(std::find(commands.begin(), commands.end(), "RETR config.ini\r\n"), commands.end());
}

// The local file's bytes must arrive as the one upload the server kept, sent with STOR under the
// remote name.
TEST(LegacyTransportFtp, PutsAFile) {
    ScopedTempDir folder("devlegacy");
    const std::string path = folder.path() + "/upload";
    std::ofstream(path) << "[NETWORK]\n<ftp port>\n21\n";
    ScriptedFtpServer server(legacy_test::Greeting(), legacy_test::TakeFile());
    const ServerInfo info = DeviceAt(80);
    ASSERT_EQ(LegacyTransport_FtpPut(&info, server.port(), path.c_str(), "config.ini"), OS_OK);
    ASSERT_TRUE(server.WaitFinished(5000));
    ASSERT_EQ(server.Stored().size(), 1u);
    EXPECT_EQ(server.Stored()[0], "[NETWORK]\n<ftp port>\n21\n");
    const auto commands = server.Commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "STOR config.ini\r\n"), commands.end());
}

TEST(LegacyTransportFtp, MapsRefusalsAndTimeOuts) {
    // One record with a 300 ms limit serves all three cases: a refused password, a server without
    // a greeting, and a port with no listener.
    const ServerInfo info = DeviceAt(80, 300);
    LegacyReply reply{};
    {
        ScriptedFtpServer server(legacy_test::Greeting(), legacy_test::RefusedLogin());
        EXPECT_EQ(LegacyTransport_FtpGet(&info, server.port(), "config.ini", &reply),
                  LEGACY_TRANSPORT_E_AUTH);
    }
    {
        // The server gives Silent() as its greeting and has no answers, so the transport times
        // out.
        ScriptedFtpServer server(test_support::Silent(), {});
        EXPECT_EQ(LegacyTransport_FtpGet(&info, server.port(), "config.ini", &reply),
                  LEGACY_TRANSPORT_E_TIMEOUT);
    }
    EXPECT_EQ(LegacyTransport_FtpGet(&info, legacy_test::ClosedPort(), "config.ini", &reply),
              LEGACY_TRANSPORT_E_OPEN);
    // No failed call leaves a reply buffer behind.
    EXPECT_EQ(reply.data, nullptr);
}

// The file name and the credentials go into FTP command lines: a CR or LF would add a command of its own.
TEST(LegacyTransportFtp, RefusesTextsThatWouldAddCommands) {
    // A CR or LF in the file name or the password, and a port above 65535, each return
    // OS_E_BAD_ARGUMENT. The empty command list shows the server was sent nothing at all.
    ScriptedFtpServer server(legacy_test::Greeting(), legacy_test::ServeFile("x"));
    ServerInfo info = DeviceAt(80);
    LegacyReply reply{};
    EXPECT_EQ(LegacyTransport_FtpGet(&info, server.port(), "config.ini\r\nDELE flash.bin", &reply),
              OS_E_BAD_ARGUMENT);
    // The password is changed only after the file-name case, so each call carries a single bad
    // text.
    std::snprintf(info.password, sizeof info.password, "pass\r\nDELE flash.bin");
    EXPECT_EQ(LegacyTransport_FtpGet(&info, server.port(), "config.ini", &reply), OS_E_BAD_ARGUMENT);
    EXPECT_EQ(LegacyTransport_FtpGet(&info, 70000, "config.ini", &reply), OS_E_BAD_ARGUMENT);
    EXPECT_TRUE(server.Commands().empty());
}

} // namespace
