// The simulated parameter-API devices and the real Digest server, seen from the pc namespace through a
// hand-written HTTP client: authentication (Basic, Digest with and without qop, nonce counts, stale
// nonces), the parameter CGIs, missing and family-specific CGIs, and devices that never answer or close at
// once.
#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "lab/devsim/http_auth.h"
#include "lab/labkit/lab_env.h"
#include "tests/support/lab_current.h"
#include "tests/support/raw_http.h"

namespace {

// Device addresses in dev1 (LAN 1), one per behaviour.
constexpr char kBasic[] = "10.61.1.1";
constexpr char kDigest[] = "10.61.1.2";
constexpr char kDigestNoQop[] = "10.61.1.3";
constexpr char kStale[] = "10.61.1.4";
constexpr char kOpen[] = "10.61.1.5";
constexpr char kSilent[] = "10.61.1.6";
constexpr char kClosing[] = "10.61.1.7";
constexpr char kFamily3[] = "10.61.1.8";
constexpr char kBareLf[] = "10.61.1.9";
constexpr char kDigestServer[] = "10.61.2.1";
constexpr char kRealm[] = "lab-device";

std::string Device(const char* address) {
    return std::string(address) + ":80";
}

using rawhttp::Body;
using rawhttp::Exchange;
using rawhttp::Get;
using rawhttp::Post;
using rawhttp::Send;
using rawhttp::Status;

// The quoted value of `name="..."` in a reply's WWW-Authenticate header.
std::string ChallengeField(const std::string& reply, const std::string& name) {
    size_t header = reply.find("WWW-Authenticate: Digest ");
    size_t at = header == std::string::npos ? header : reply.find(name + "=\"", header);
    if (at == std::string::npos)
        return "";
    at += name.size() + 2;
    return reply.substr(at, reply.find('"', at) - at);
}

// An RFC 2617 Digest header computed here, from the challenge's nonce.
std::string DigestHeader(const std::string& user, const std::string& password, const std::string& realm,
                         const std::string& nonce, const std::string& method, const std::string& uri,
                         const std::string& nc, bool withQop = true) {
    using devsim::Md5Hex;
    const std::string cnonce = "0a4f113b";
    const std::string ha1 = Md5Hex(user + ":" + realm + ":" + password);
    const std::string ha2 = Md5Hex(method + ":" + uri);
    std::string header = "Authorization: Digest username=\"" + user + "\",realm=\"" + realm + "\",nonce=\"" +
                         nonce + "\",uri=\"" + uri + "\",";
    if (withQop)
        header += "qop=\"auth\",nc=" + nc + ",cnonce=\"" + cnonce + "\",response=\"" +
                  Md5Hex(ha1 + ":" + nonce + ":" + nc + ":" + cnonce + ":auth:" + ha2) + "\"\r\n";
    else
        header += "response=\"" + Md5Hex(ha1 + ":" + nonce + ":" + ha2) + "\"\r\n";
    return header;
}

// One simulator serves the whole suite and is shared by every test, so state a test leaves behind
// stays for later tests. That state includes Digest nonce counts, setparam changes, events and
// kFamily3's password.
class HttpDevsimTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        lab_ = lab::Current();
        const std::string params = "params=" + lab::FixturePath("camera.params");
        const std::string realm = std::string("realm=") + kRealm;
        lab::HttpDeviceSimulator::Options options;
        // Each line gives a device's address, its auth mode and password, its realm and its
        // parameter list, plus flags such as stale, silent, close-at-once, bare-lf, family=3 or
        // missing=. kOpen has no auth line and reads small.params from options.fixtures instead of
        // camera.params.
        options.deviceLines = {
            std::string("address=") + kBasic + " auth=basic password=pw1 " + realm + " " + params,
            std::string("address=") + kDigest + " auth=digest password=pw2 " + realm + " " + params,
            std::string("address=") + kDigestNoQop + " auth=digest-noqop password=pw3 " + realm + " " +
                params,
            std::string("address=") + kStale + " auth=digest stale password=pw4 " + realm + " " + params,
            std::string("address=") + kOpen +
                " params=small.params missing=/cgi-bin/admin/getparam_cache.cgi",
            std::string("address=") + kSilent + " silent " + params,
            std::string("address=") + kClosing + " close-at-once " + params,
            std::string("address=") + kFamily3 + " auth=basic password=pw8 family=3 " + params,
            std::string("address=") + kBareLf + " bare-lf " + params,
        };
        // The getparam test compares bodies against exactly this text, in this order.
        options.fixtures = {{"small.params", "system_hostname='cam'\r\nnetwork_pppoe_user='u'\r\n"
                                             "capability_api_httpversion='0200b'\r\n"}};
        std::string error;
        // Ownership moves into the raw static pointer, which TearDownTestSuite deletes.
        simulator_ = lab::HttpDeviceSimulator::Start(lab_, lab_.nsDev1, options, &error).release();
        // A failed ASSERT here only returns from SetUpTestSuite, so SetUp checks again to fail
        // each test instead of letting it use a null simulator.
        ASSERT_NE(simulator_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete simulator_;
        simulator_ = nullptr;
    }
    void SetUp() override { ASSERT_NE(simulator_, nullptr); }

    // The last logged request of a device.
    static lab::HttpDeviceSimulator::Request Last(const char* address) {
        // Requests is keyed by the address:port string that Device builds.
        std::vector<lab::HttpDeviceSimulator::Request> requests = simulator_->Requests(Device(address));
        // An empty log gives a default Request, so the field checks fail rather than calling
        // back() on an empty vector.
        return requests.empty() ? lab::HttpDeviceSimulator::Request{} : requests.back();
    }

    static lab::LabEnvironment lab_;
    static lab::HttpDeviceSimulator* simulator_;
};

lab::LabEnvironment HttpDevsimTest::lab_;
lab::HttpDeviceSimulator* HttpDevsimTest::simulator_ = nullptr;

TEST_F(HttpDevsimTest, BasicCredentialsAreCheckedExactly) {
    // loggedAuth is the scheme the device recorded for the request: "none" when no Authorization
    // header was sent, otherwise the scheme named in the header.
    const struct {
        const char* header;
        int status;
        const char* loggedAuth;
    } kCases[] = {
        {"", 401, "none"},
        {"Authorization: Basic cm9vdDpwdzE=\r\n", 200, "basic"},        // root:pw1
        {"Authorization: Basic cm9vdDp3cm9uZw==\r\n", 401, "basic"},    // root:wrong
        {"Authorization: Basic YWRtaW46cHcx\r\n", 401, "basic"},        // admin:pw1
        {"Authorization: Basic !!!!\r\n", 401, "basic"},                // not Base64
        {"Authorization: Digest username=\"root\"\r\n", 401, "digest"}, // the wrong scheme
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.header);
        // The host string is the only thing that varies between cases.
        Exchange exchange = Send(kBasic, 80, Get("/cgi-bin/admin/getparam.cgi?system_hostname", c.header));
        EXPECT_EQ(Status(exchange.reply), c.status);
        // Every reply, accepted or refused, ends with the device closing the connection.
        EXPECT_TRUE(exchange.closed);
        // A refusal must carry a Basic challenge with the configured realm, and an acceptance must
        // carry the hostname from camera.params.
        if (c.status == 401)
            EXPECT_NE(exchange.reply.find("WWW-Authenticate: Basic realm=\"lab-device\"\r\n"),
                      std::string::npos);
        else
            EXPECT_EQ(Body(exchange.reply), "system_hostname='Lobby camera'\r\n");
        EXPECT_EQ(Last(kBasic).auth, c.loggedAuth);
        // The log stores the status as text, so it is compared with the number turned into a
        // string.
        EXPECT_EQ(Last(kBasic).status, std::to_string(c.status));
    }
}

TEST_F(HttpDevsimTest, DigestAcceptsAComputedResponseAndTracksNonceCounts) {
    const std::string path = "/cgi-bin/admin/getparam.cgi";
    // An unauthenticated GET only fetches the challenge, whose nonce every later step reuses.
    Exchange challenge = Send(kDigest, 80, Get(path));
    ASSERT_EQ(Status(challenge.reply), 401);
    EXPECT_EQ(ChallengeField(challenge.reply, "realm"), kRealm);
    EXPECT_EQ(ChallengeField(challenge.reply, "qop"), "auth");
    const std::string nonce = ChallengeField(challenge.reply, "nonce");
    ASSERT_FALSE(nonce.empty());

    const struct {
        const char* password;
        const char* nc;
        const char* target; // the uri names the path alone, as the device client sends it
        int status;
    } kSteps[] = {
        {"pw2", "00000001", "/cgi-bin/admin/getparam.cgi?system_hostname", 200},
        {"pw2", "00000001", "/cgi-bin/admin/getparam.cgi", 401}, // a nonce count used again
        {"pw2", "00000002", "/cgi-bin/admin/getparam.cgi", 200},
        {"bad", "00000003", "/cgi-bin/admin/getparam.cgi", 401}, // a wrong password
        {"pw2", "00000009", "/cgi-bin/admin/getparam.cgi", 200}, // counts may skip, never go back
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE(std::string(step.password) + " nc=" + step.nc);
        // The header's uri is always `path`, while the request target may carry a query.
        Exchange exchange =
            Send(kDigest, 80,
                 Get(step.target, DigestHeader("root", step.password, kRealm, nonce, "GET", path, step.nc)));
        EXPECT_EQ(Status(exchange.reply), step.status);
        EXPECT_EQ(Last(kDigest).auth, "digest");
        // The nonce count is logged even when the request is refused.
        EXPECT_EQ(Last(kDigest).nc, step.nc);
    }
    // A POST's response is computed over "POST".
    Exchange post = Send(
        kDigest, 80,
        Post("/cgi-bin/admin/setparam.cgi", "system_ledoff=1",
             DigestHeader("root", "pw2", kRealm, nonce, "POST", "/cgi-bin/admin/setparam.cgi", "0000000a")));
    EXPECT_EQ(Status(post.reply), 200);
}

TEST_F(HttpDevsimTest, DigestWithoutQopUsesTheShortResponse) {
    const std::string path = "/cgi-bin/admin/getparam.cgi";
    // This device's challenge must omit qop entirely.
    Exchange challenge = Send(kDigestNoQop, 80, Get(path));
    ASSERT_EQ(Status(challenge.reply), 401);
    EXPECT_EQ(challenge.reply.find("qop="), std::string::npos);
    const std::string nonce = ChallengeField(challenge.reply, "nonce");
    // With withQop false the nc argument is ignored, and the short MD5(HA1:nonce:HA2) form is
    // accepted.
    EXPECT_EQ(Status(Send(kDigestNoQop, 80,
                          Get(path, DigestHeader("root", "pw3", kRealm, nonce, "GET", path, "", false)))
                         .reply),
              200);
    // A response in the qop form, with nc and cnonce, is refused by a device that offered no qop.
    EXPECT_EQ(Status(Send(kDigestNoQop, 80,
                          Get(path, DigestHeader("root", "pw3", kRealm, nonce, "GET", path, "00000001")))
                         .reply),
              401);
    // pw4 belongs to kStale, not this device, so the short form fails.
    EXPECT_EQ(Status(Send(kDigestNoQop, 80,
                          Get(path, DigestHeader("root", "pw4", kRealm, nonce, "GET", path, "", false)))
                         .reply),
              401);
}

TEST_F(HttpDevsimTest, StaleDeviceRefusesTheFirstUseOfEveryNonce) {
    const std::string path = "/cgi-bin/admin/getparam.cgi";
    // The first nonce comes from an unauthenticated GET.
    const std::string first = ChallengeField(Send(kStale, 80, Get(path)).reply, "nonce");
    Exchange stale =
        Send(kStale, 80, Get(path, DigestHeader("root", "pw4", kRealm, first, "GET", path, "00000001")));
    // A correct response on that nonce's first use is still refused, and the refusal carries
    // stale=true and a new nonce.
    EXPECT_EQ(Status(stale.reply), 401);
    EXPECT_NE(stale.reply.find(", stale=true\r\n"), std::string::npos);
    const std::string second = ChallengeField(stale.reply, "nonce");
    EXPECT_NE(second, first);
    // The first nonce has had its first use: it is good now, while the new one is stale in turn.
    EXPECT_EQ(Status(Send(kStale, 80,
                          Get(path, DigestHeader("root", "pw4", kRealm, first, "GET", path, "00000002")))
                         .reply),
              200);
    EXPECT_EQ(Status(Send(kStale, 80,
                          Get(path, DigestHeader("root", "pw4", kRealm, second, "GET", path, "00000001")))
                         .reply),
              401);
    // A wrong password is refused without stale=true.
    Exchange wrong =
        Send(kStale, 80, Get(path, DigestHeader("root", "bad", kRealm, first, "GET", path, "00000003")));
    EXPECT_EQ(Status(wrong.reply), 401);
    // A wrong password is refused as a plain 401, with nc 00000003 continuing the first nonce's
    // count.
    EXPECT_EQ(wrong.reply.find("stale=true"), std::string::npos);
}

TEST_F(HttpDevsimTest, GetparamAnswersTheWholeListOrTheNamesAsked) {
    const std::string small =
        "system_hostname='cam'\r\nnetwork_pppoe_user='u'\r\ncapability_api_httpversion='0200b'\r\n";
    const struct {
        const char* target;
        std::string body;
    } kCases[] = {
        {"/cgi-bin/admin/getparam.cgi", small},
        {"/cgi-bin/admin/getparam.cgi?", small},
        {"/cgi-bin/admin/getparam.cgi?capability_api_httpversion", "capability_api_httpversion='0200b'\r\n"},
        {"/cgi-bin/admin/getparam.cgi?network_pppoe_user&nothing&system_hostname",
         "network_pppoe_user='u'\r\nsystem_hostname='cam'\r\n"},
        {"/cgi-bin/admin/getparam.cgi?nothing", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.target);
        Exchange exchange = Send(kOpen, 80, Get(c.target));
        EXPECT_EQ(Status(exchange.reply), 200);
        EXPECT_EQ(Body(exchange.reply), c.body);
    }
}

// Runs last among the kOpen cases that read the list, as it changes it.
TEST_F(HttpDevsimTest, SetparamAppliesEveryItemAndCreatesNewNames) {
    // GET query: %xx decoding, a new name, an empty item from "&&".
    Exchange get =
        Send(kOpen, 80, Get("/cgi-bin/admin/setparam.cgi?system_hostname=a%20b%27c&&made_up_name=x%2c1&"));
    EXPECT_EQ(Status(get.reply), 200);
    // POST body, the same name twice (the second wins), and the reboot the update ends with.
    Exchange post = Send(
        kOpen, 80,
        Post("/cgi-bin/admin/setparam.cgi", "network_pppoe_user=v&network_pppoe_user=w&&system_reset=1"));
    EXPECT_EQ(Status(post.reply), 200);
    // The log keeps the body as sent, undecoded, with its duplicate and empty items.
    EXPECT_EQ(Last(kOpen).data, "network_pppoe_user=v&network_pppoe_user=w&&system_reset=1");
    // A leading empty item is skipped before system_restore, which raises the restore event.
    Exchange restore = Send(kOpen, 80, Post("/cgi-bin/admin/setparam.cgi", "&system_restore=1"));
    EXPECT_EQ(Status(restore.reply), 200);

    const std::map<std::string, std::string> kExpected = {
        {"system_hostname", "a b'c"}, {"made_up_name", "x,1"}, {"network_pppoe_user", "w"}};
    // Param reads the simulator's live list for the device, after both updates.
    for (const auto& entry : kExpected) {
        std::string value;
        EXPECT_TRUE(simulator_->Param(Device(kOpen), entry.first, &value)) << entry.first;
        EXPECT_EQ(value, entry.second) << entry.first;
    }
    std::string value;
    EXPECT_FALSE(simulator_->Param(Device(kOpen), "system_reset", &value));
    std::vector<std::string> kinds;
    // Only this device's events are kept, in logged order, so reboot must come before restore.
    for (const auto& event : simulator_->Events()) {
        if (event.device == Device(kOpen))
            kinds.push_back(event.kind);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"reboot", "restore"}));
    // The value is quoted as stored, with its inner quote left unescaped.
    EXPECT_EQ(Body(Send(kOpen, 80, Get("/cgi-bin/admin/getparam.cgi?system_hostname")).reply),
              "system_hostname='a b'c'\r\n");
}

TEST_F(HttpDevsimTest, MissingAndForeignCgisAre404) {
    const struct {
        const char* address;
        std::string request;
        int status;
    } kCases[] = {
        {kOpen, Get("/cgi-bin/admin/getparam_cache.cgi?"), 404}, // listed as missing
        {kOpen, Get("/cgi-bin/nothing.cgi"), 404},
        {kOpen, Get("/setup/reset.cgi"), 404}, // a family-3 command on a family-0 device
        {kOpen, Get("/cgi-bin/sysinfo.cgi"), 200},
        {kFamily3, Get("/cgi-bin/reset.cgi", "Authorization: Basic cm9vdDpwdzg=\r\n"), 404}, // family 4's
        {kFamily3, Get("/setup/reset.cgi", "Authorization: Basic cm9vdDpwdzg=\r\n"), 200},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(Status(Send(c.address, 80, c.request).reply), c.status);
    }
    // sysinfo.cgi answers with a body starting "Model=".
    EXPECT_EQ(Body(Send(kOpen, 80, Get("/cgi-bin/sysinfo.cgi")).reply).compare(0, 6, "Model="), 0);
}

// This changes kFamily3's password for the rest of the suite, while the 404 test above still sends
// pw8 to that device.
TEST_F(HttpDevsimTest, Family3PasswordChangeTakesEffect) {
    // The body is URL-encoded, and %26 and %20 decode to the "&" and space of the new password.
    Exchange change =
        Send(kFamily3, 80,
             Post("/setup/security.cgi", "rootpass=n%26w%208", "Authorization: Basic cm9vdDpwdzg=\r\n"));
    EXPECT_EQ(Status(change.reply), 200);
    EXPECT_EQ(Last(kFamily3).data, "rootpass=n%26w%208");
    // After the change, the old pw8 credential is refused.
    EXPECT_EQ(
        Status(Send(kFamily3, 80, Get("/cgi-bin/admin/getparam.cgi", "Authorization: Basic cm9vdDpwdzg=\r\n"))
                   .reply),
        401);
    EXPECT_EQ(Status(Send(kFamily3, 80,
                          Get("/cgi-bin/admin/getparam.cgi", "Authorization: Basic cm9vdDpuJncgOA==\r\n"))
                         .reply),
              200); // root:n&w 8
    // The change is the last event the simulator logged.
    EXPECT_EQ(simulator_->Events().back().kind, "password");
}

TEST_F(HttpDevsimTest, SilentAndClosingDevices) {
    // The 500 ms limit bounds the wait on a device that never answers.
    Exchange silent = Send(kSilent, 80, Get("/cgi-bin/admin/getparam.cgi"), std::chrono::milliseconds(500));
    EXPECT_EQ(silent.reply, "");
    // Silence means an empty reply on a connection that stays open, and the request is still
    // logged with its path.
    EXPECT_FALSE(silent.closed);
    EXPECT_EQ(Last(kSilent).status, "silent");
    EXPECT_EQ(Last(kSilent).path, "/cgi-bin/admin/getparam.cgi");

    Exchange closing = Send(kClosing, 80, Get("/cgi-bin/admin/getparam.cgi"));
    EXPECT_EQ(closing.reply, "");
    // close-at-once drops the connection without sending any byte.
    EXPECT_TRUE(closing.closed);
    EXPECT_EQ(Last(kClosing).status, "closed");
}

TEST_F(HttpDevsimTest, BareLfDeviceEndsItsHeaderWithLfLf) {
    Exchange exchange = Send(kBareLf, 80, Get("/cgi-bin/admin/getparam.cgi?system_hostname"));
    // The head must end with two bare LFs, not CRLF CRLF, and no CR may appear before that point.
    const size_t headEnd = exchange.reply.find("\n\n");
    ASSERT_NE(headEnd, std::string::npos);
    EXPECT_EQ(exchange.reply.substr(0, headEnd).find('\r'), std::string::npos);
    // headEnd + 2 skips both LFs, and the body keeps its CRLF from camera.params.
    EXPECT_EQ(exchange.reply.substr(headEnd + 2), "system_hostname='Lobby camera'\r\n");
}

TEST(DigestWebServerTest, AnswersUnauthorizedThenTheListToAComputedResponse) {
    const lab::LabEnvironment& lab = lab::Current();
    std::string error;
    lab::DigestWebServer::Options options;
    options.address = kDigestServer;
    // Unlike the simulator, this server is started per test and freed when `server` leaves scope.
    auto server = lab::DigestWebServer::Start(lab, lab.nsDev1, options, &error);
    ASSERT_NE(server, nullptr) << error;

    const std::string path = lab::DigestWebServer::kParamCachePath;
    Exchange challenge = Send(server->address(), server->port(), Get(path));
    ASSERT_EQ(Status(challenge.reply), 401);
    // Realm, user, password and body are all read from the server rather than hard-coded.
    EXPECT_EQ(ChallengeField(challenge.reply, "realm"), server->realm());
    EXPECT_EQ(ChallengeField(challenge.reply, "qop"), "auth");
    const std::string nonce = ChallengeField(challenge.reply, "nonce");

    // lighttpd holds the Digest uri to the whole request target, query included.
    const struct {
        std::string target;
        std::string uri;
        const char* password;
        int status;
    } kSteps[] = {
        {path, path, server->password().c_str(), 200},
        {path, path, "wrong", 401},
        {path + "?", path + "?", server->password().c_str(), 200},
        {path + "?", path, server->password().c_str(), 400},
    };
    // Each step takes the next count, failed ones included; "%08x" of 1 gives "00000001", and
    // nc[9] holds eight digits and the NUL.
    unsigned count = 0;
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.target + " uri=" + step.uri + " " + step.password);
        char nc[9];
        std::snprintf(nc, sizeof nc, "%08x", ++count);
        Exchange exchange = Send(server->address(), server->port(),
                                 Get(step.target, DigestHeader(server->user(), step.password, server->realm(),
                                                               nonce, "GET", step.uri, nc)));
        EXPECT_EQ(Status(exchange.reply), step.status);
        if (step.status == 200) {
            EXPECT_EQ(Body(exchange.reply), server->body());
        }
    }
}

} // namespace
