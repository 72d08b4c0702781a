// What a response header means for a request, and how the credential cache follows it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/os_result.h"
#include "devctl/http/http_status.h"

namespace {

// Canned replies. kBroken401 has no nonce, so its Digest challenge cannot be parsed. The stale
// forms carry a new nonce together with stale=true.
const char kBasic401[] = "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"cam\"\r\n\r\n";
const char kDigest401[] =
    "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"cam\", nonce=\"n2\", qop=\"auth\"\r\n\r\n";
const char kStale401[] = "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"cam\", nonce=\"n3\", "
                         "stale=true\r\n\r\n";
const char kBroken401[] = "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"cam\"\r\n\r\n";
const char kBasic407[] = "HTTP/1.0 407 Proxy\r\nProxy-Authenticate: Basic realm=\"p\"\r\n\r\n";
const char kDigest407[] =
    "HTTP/1.0 407 Proxy\r\nProxy-Authenticate: Digest realm=\"p\", nonce=\"pn\"\r\n\r\n";
const char kStale407[] =
    "HTTP/1.0 407 Proxy\r\nProxy-Authenticate: Digest realm=\"p\", nonce=\"pn2\", stale=true\r\n\r\n";

// A case gives the kind each side had learned before, the expected result, each side's kind
// afterwards, and whether the cached entry of each side should be dropped.
struct StatusCase {
    const char* name;
    const char* header;
    int viaProxy;
    uint32_t deviceKindBefore;
    uint32_t proxyKindBefore;
    int32_t result;
    uint32_t deviceKindAfter;
    uint32_t proxyKindAfter;
    int dropDevice;
    int dropProxy;
};

const uint32_t kNone = HTTP_AUTH_NONE_KNOWN;
const uint32_t kBasic = HTTP_AUTH_BASIC;
const uint32_t kDigest = HTTP_AUTH_DIGEST;
const int32_t kRetry = DEVICE_HTTP_RETRY_WITH_CREDENTIALS;

// From the table: a first challenge, or Digest after Basic, raises the kind and asks for a retry,
// while the same kind challenged again means refused. A stale Digest retries and keeps the kind. A
// 401 touches only the device side and drops its entry, and a 407 only the proxy side. Other
// errors drop both entries. Only 200 succeeds; 204 and 302 give the generic status code. A missing
// status line is reported as the proxy's when viaProxy is set.
const StatusCase kStatusCases[] = {
    {"Ok", "HTTP/1.0 200 OK\r\n\r\n", 0, kDigest, kNone, 0, kDigest, kNone, 0, 0},
    {"NoStatusLine", "garbage\r\n\r\n", 0, kNone, kNone, DEVICE_HTTP_E_BAD_HEADER, kNone, kNone, 0, 0},
    {"NoStatusLineFromProxy", "garbage\r\n\r\n", 1, kNone, kNone, DEVICE_HTTP_E_PROXY_BAD_HEADER, kNone,
     kNone, 0, 0},
    {"FirstBasicChallenge", kBasic401, 0, kNone, kNone, kRetry, kBasic, kNone, 1, 0},
    {"BasicRefusedTwice", kBasic401, 0, kBasic, kNone, DEVICE_HTTP_E_REFUSED, kBasic, kNone, 1, 0},
    {"FirstDigestChallenge", kDigest401, 0, kNone, kNone, kRetry, kDigest, kNone, 1, 0},
    {"DigestAfterBasic", kDigest401, 0, kBasic, kNone, kRetry, kDigest, kNone, 1, 0},
    {"DigestRefused", kDigest401, 0, kDigest, kNone, DEVICE_HTTP_E_REFUSED, kDigest, kNone, 1, 0},
    {"StaleDigestNonceRetries", kStale401, 0, kDigest, kNone, kRetry, kDigest, kNone, 1, 0},
    {"BrokenChallenge", kBroken401, 0, kNone, kNone, DEVICE_HTTP_E_REFUSED, kNone, kNone, 1, 0},
    {"ProxyBasic", kBasic407, 1, kNone, kNone, kRetry, kNone, kBasic, 0, 1},
    {"ProxyBasicRefused", kBasic407, 1, kNone, kBasic, DEVICE_HTTP_E_REFUSED, kNone, kBasic, 0, 1},
    {"ProxyDigest", kDigest407, 1, kNone, kBasic, kRetry, kNone, kDigest, 0, 1},
    {"ProxyDigestRefused", kDigest407, 1, kNone, kDigest, DEVICE_HTTP_E_REFUSED, kNone, kDigest, 0, 1},
    {"ProxyDigestStale", kStale407, 1, kNone, kDigest, kRetry, kNone, kDigest, 0, 1},
    {"NotFound", "HTTP/1.0 404 x\r\n\r\n", 0, kBasic, kNone, DEVICE_HTTP_E_NOT_FOUND, kBasic, kNone, 1, 1},
    {"Forbidden", "HTTP/1.0 403 x\r\n\r\n", 0, kNone, kNone, DEVICE_HTTP_E_FORBIDDEN, kNone, kNone, 1, 1},
    {"Unavailable", "HTTP/1.0 503 x\r\n\r\n", 0, kNone, kNone, DEVICE_HTTP_E_UNAVAILABLE, kNone, kNone, 1, 1},
    {"Method", "HTTP/1.0 405 x\r\n\r\n", 0, kNone, kNone, DEVICE_HTTP_E_METHOD, kNone, kNone, 1, 1},
    {"ServerError", "HTTP/1.0 500 x\r\n\r\n", 0, kNone, kNone, DEVICE_HTTP_E_SERVER_ERROR, kNone, kNone, 1,
     1},
    {"OtherSuccessIsNotSuccess", "HTTP/1.0 204 x\r\n\r\n", 0, kNone, kNone, DEVICE_HTTP_E_STATUS, kNone,
     kNone, 1, 1},
    {"Redirect", "HTTP/1.0 302 x\r\n\r\n", 0, kNone, kNone, DEVICE_HTTP_E_STATUS, kNone, kNone, 1, 1},
};

class StatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusTest, Evaluates) {
    const StatusCase& c = GetParam();
    HttpAuthSide device;
    HttpAuthSide proxy;
    // The last argument is 0 for the device side and 1 for the proxy side. The kinds are then
    // forced to the case's values, standing for what earlier exchanges taught each side.
    HttpAuthSide_Begin(&device, "10.61.0.20:80", "root", "pw", 0);
    HttpAuthSide_Begin(&proxy, "10.61.0.1:3128", "p", "pw", 1);
    device.kind = c.deviceKindBefore;
    proxy.kind = c.proxyKindBefore;
    // Evaluate is given no cache. It only updates the kind of the side concerned and returns drop
    // flags, leaving any dropping of entries to the caller.
    const HttpStatusOutcome outcome = HttpStatus_Evaluate(c.header, c.viaProxy, &device, &proxy);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(device.kind, c.deviceKindAfter);
    EXPECT_EQ(proxy.kind, c.proxyKindAfter);
    EXPECT_EQ(outcome.dropDeviceEntry, c.dropDevice);
    EXPECT_EQ(outcome.dropProxyEntry, c.dropProxy);
}

INSTANTIATE_TEST_SUITE_P(Statuses, StatusTest, ::testing::ValuesIn(kStatusCases),
                         [](const ::testing::TestParamInfo<StatusCase>& info) { return info.param.name; });

// A server that calls every nonce stale gets one new try per request, not an endless loop.
TEST(StatusStaleTest, StaleRetryHappensOncePerRequest) {
    HttpAuthSide device;
    HttpAuthSide proxy;
    HttpAuthSide_Begin(&device, "h:80", "root", "pw", 0);
    HttpAuthSide_Begin(&proxy, "p:1", "", "", 1);
    device.kind = HTTP_AUTH_DIGEST;
    // The first stale reply stores the new nonce "n3", restarts the nonce count at 1 and asks for
    // a retry. The same side then refuses the identical reply, so it remembers the retry it
    // already made.
    EXPECT_EQ(HttpStatus_Evaluate(kStale401, 0, &device, &proxy).result, kRetry);
    EXPECT_STREQ(device.challenge.nonce, "n3");
    EXPECT_EQ(device.nonceCount, 1u);
    EXPECT_EQ(HttpStatus_Evaluate(kStale401, 0, &device, &proxy).result, DEVICE_HTTP_E_REFUSED);
}

// A fresh challenge starts its nonce count at 1 with a new client nonce; a cached entry goes on counting.
TEST(CredentialSideTest, CacheCarriesKindAndCountsNonces) {
    CredentialCache* cache = nullptr;
    ASSERT_EQ(CredentialCache_Create(&cache), 0);
    const HttpDigestChallenge challenge = {"cam", "n1", "auth"};
    char line[HTTP_AUTHORIZATION_LINE_SIZE];

    HttpAuthSide first;
    HttpAuthSide_Begin(&first, "10.61.0.20:80", "root", "pw", 0);
    // With no kind known and nothing cached, Line returns 0 and writes an empty line. The third
    // argument is the one looked up in the cache, and the method and URI follow.
    ASSERT_EQ(HttpAuthSide_Line(&first, cache, "/cgi-bin/admin/getparam.cgi", "GET",
                                "/cgi-bin/admin/getparam.cgi", line, sizeof line),
              0);
    EXPECT_STREQ(line, "") << "nothing known: the first request goes without credentials";
    // Taking a Digest challenge lets the next Line write credentials with nonce count 1 and a
    // fresh 32-character client nonce.
    HttpAuthSide_TakeChallenge(&first, HTTP_AUTH_DIGEST, &challenge);
    ASSERT_EQ(HttpAuthSide_Line(&first, cache, "/cgi-bin/admin/getparam.cgi", "GET",
                                "/cgi-bin/admin/getparam.cgi", line, sizeof line),
              0);
    EXPECT_NE(std::string(line).find("nc=00000001,"), std::string::npos) << line;
    EXPECT_EQ(strlen(first.cnonce), 32u);
    // Confirm records the side in the cache under the host and the path. A new side on the same
    // host and directory then finds it, as the second request shows.
    HttpAuthSide_Confirm(&first, cache, "/cgi-bin/admin/getparam.cgi");
    HttpAuthSide_End(&first);

    HttpAuthSide second;
    HttpAuthSide_Begin(&second, "10.61.0.20:80", "root", "pw", 0);
    ASSERT_EQ(HttpAuthSide_Line(&second, cache, "/cgi-bin/admin/setparam.cgi", "POST",
                                "/cgi-bin/admin/setparam.cgi", line, sizeof line),
              0);
    // The fresh side continues the cached entry: the count moves on to 2 and the first side's
    // client nonce is reused. useCount 1 shows the side holds the entry until End or Drop.
    EXPECT_NE(std::string(line).find("nc=00000002,"), std::string::npos) << line;
    EXPECT_NE(std::string(line).find(std::string("cnonce=\"") + first.cnonce + "\""), std::string::npos);
    ASSERT_NE(second.entry, nullptr);
    EXPECT_EQ(second.entry->useCount, 1u);

    // Another host, or another directory, knows nothing.
    HttpAuthSide other;
    HttpAuthSide_Begin(&other, "10.61.0.21:80", "root", "pw", 0);
    // A different host with the same directory finds nothing. The next lookup keeps the host but
    // changes the directory to /cgi-bin/ and also finds nothing.
    HttpAuthSide_Line(&other, cache, "/cgi-bin/admin/getparam.cgi", "GET", "/x", line, sizeof line);
    EXPECT_STREQ(line, "");
    HttpAuthSide_Begin(&other, "10.61.0.20:80", "root", "pw", 0);
    HttpAuthSide_Line(&other, cache, "/cgi-bin/getparam.cgi", "GET", "/x", line, sizeof line);
    EXPECT_STREQ(line, "");

    // A refusal forgets the entry: the next request starts without credentials again.
    HttpAuthSide_Drop(&second, cache);
    HttpAuthSide_End(&second);
    EXPECT_EQ(CredentialCache_Find(cache, "10.61.0.20:80", "/cgi-bin/admin/getparam.cgi"), nullptr);
    CredentialCache_Release(&cache);
}

// An entry dropped by one request while another still holds it is not touched again by the holder.
TEST(CredentialSideTest, EntryDroppedElsewhereIsLeftAlone) {
    CredentialCache* cache = nullptr;
    ASSERT_EQ(CredentialCache_Create(&cache), 0);
    CredentialEntry values = {};
    values.kind = HTTP_AUTH_BASIC;
    // Stores a Basic entry under h:80 and /a/b before any side exists. Both sides below find it
    // through Line and each takes a use.
    CredentialCache_Store(cache, "h:80", "/a/b", &values);
    char line[HTTP_AUTHORIZATION_LINE_SIZE];
    HttpAuthSide a;
    HttpAuthSide b;
    HttpAuthSide_Begin(&a, "h:80", "root", "pw", 0);
    HttpAuthSide_Begin(&b, "h:80", "root", "pw", 0);
    HttpAuthSide_Line(&a, cache, "/a/b", "GET", "/a/b", line, sizeof line);
    HttpAuthSide_Line(&b, cache, "/a/b", "GET", "/a/b", line, sizeof line);
    HttpAuthSide_Drop(&a, cache);
    CredentialEntry other = {};
    other.kind = HTTP_AUTH_DIGEST;
    // The new entry may sit where the dropped one was. b's End is expected to leave its useCount
    // at 0, so b's hold ends with the dropped entry.
    CredentialEntry* reused = CredentialCache_Store(cache, "h:80", "/a/c", &other);
    ASSERT_NE(reused, nullptr);
    HttpAuthSide_End(&b);
    EXPECT_EQ(reused->useCount, 0u);
    CredentialCache_Release(&cache);
}

// Every code of the client has a text of its own; the porting-layer codes a request also ends with are named
// by the porting layer.
TEST(DeviceHttpResult, EveryCodeHasItsOwnTextAndTheRestAreThePortingLayers) {
    const int32_t codes[] = {DEVICE_HTTP_RETRY_WITH_CREDENTIALS, DEVICE_HTTP_MORE_DATA,
                             DEVICE_HTTP_E_BAD_HEADER,           DEVICE_HTTP_E_REFUSED,
                             DEVICE_HTTP_E_NOT_FOUND,            DEVICE_HTTP_E_UNAVAILABLE,
                             DEVICE_HTTP_E_METHOD,               DEVICE_HTTP_E_SERVER_ERROR,
                             DEVICE_HTTP_E_STATUS,               DEVICE_HTTP_E_PROXY_TIMEOUT,
                             DEVICE_HTTP_E_PROXY_REFUSED,        DEVICE_HTTP_E_PROXY_BAD_HEADER,
                             DEVICE_HTTP_E_PROXY_UNREACHABLE,    DEVICE_HTTP_E_CLOSED_EARLY,
                             DEVICE_HTTP_E_PROXY_CLOSED_EARLY,   DEVICE_HTTP_E_FORBIDDEN,
                             DEVICE_HTTP_E_NO_MORE_DATA};
    // The text OSResult_Text gives for 0x12345 is the fallback that each client code must differ
    // from.
    const std::string unknown = OSResult_Text(0x12345);
    std::set<std::string> texts;
    for (int32_t code : codes) {
        const std::string text = DeviceHttpResult_Text(code);
        EXPECT_NE(text, unknown) << std::hex << code;
        EXPECT_NE(text, OSResult_Text(code)) << "the porting layer names " << std::hex << code;
        EXPECT_TRUE(texts.insert(text).second) << "shared text: " << text;
    }
    // Porting-layer codes, and values neither layer names, pass through to OSResult_Text
    // unchanged.
    for (int32_t code : {OS_OK, OS_E_BAD_ARGUMENT, OS_E_TIMEOUT, OS_E_PEER_CLOSED, OS_E_UNRESOLVED, 0x12345})
        EXPECT_STREQ(DeviceHttpResult_Text(code), OSResult_Text(code)) << std::hex << code;
}

} // namespace
