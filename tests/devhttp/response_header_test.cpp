// Reading a response header byte by byte, and what it says: status, Content-Length, challenges.
#include <gtest/gtest.h>

#include <string>

#include "devctl/http/http_challenge.h"
#include "devctl/http/http_response_header.h"

namespace {

// Where feeding stopped: the progress that ended it, and how many bytes were passed up to and
// including the one that produced it.
struct Fed {
    HttpHeaderProgress progress;
    uint32_t consumed;
};

// Passes bytes one at a time, as they might arrive from a socket, and stops at the first result
// other than INCOMPLETE. consumed then equals the header length, and any body bytes after it are
// never fed. Callers give a buffer of DEVICE_HTTP_HEADER_BUFFER bytes.
Fed Feed(const std::string& bytes, char* buffer) {
    HttpHeaderReader reader;
    HttpHeader_Begin(&reader, buffer);
    for (uint32_t i = 0; i < bytes.size(); ++i) {
        // The cast to uint8_t hands bytes above 127 over as positive values.
        const HttpHeaderProgress p = HttpHeader_Append(&reader, (uint8_t)bytes[i]);
        if (p != HTTP_HEADER_INCOMPLETE)
            return {p, i + 1};
    }
    return {HTTP_HEADER_INCOMPLETE, (uint32_t)bytes.size()};
}

TEST(HeaderReaderTest, EndsAtBlankLineInEitherForm) {
    const struct {
        const char* bytes;
        HttpHeaderProgress progress;
        uint32_t consumed;
    } cases[] = {
        {"HTTP/1.0 200 OK\r\nA: b\r\n\r\nbody", HTTP_HEADER_COMPLETE, 25},
        {"HTTP/1.0 200 OK\nA: b\n\nbody", HTTP_HEADER_COMPLETE, 22},
        {"HTTP/1.0 200 OK\r\n\nrest", HTTP_HEADER_COMPLETE, 18}, // CR LF LF ends in LF LF
        {"HTTP/1.0 200 OK\r\nA: b\r\n", HTTP_HEADER_INCOMPLETE, 23},
    };
    // Worked counts: 17 bytes of status line plus 6 for "A: b\r\n" plus 2 for the blank line gives
    // 25. The LF-only form gives 16+5+1 = 22. CR LF LF ends at byte 18, on the second LF. Without
    // a blank line all 23 bytes are read and the reader still waits.
    for (const auto& c : cases) {
        char buffer[DEVICE_HTTP_HEADER_BUFFER];
        const Fed fed = Feed(c.bytes, buffer);
        EXPECT_EQ(fed.progress, c.progress) << c.bytes;
        EXPECT_EQ(fed.consumed, c.consumed) << c.bytes;
    }
}

// The header limit is 20000 bytes with the NUL included, so the longest accepted header has 19999
// bytes.
TEST(HeaderReaderTest, HeaderMustEndBefore20000Bytes) {
    const std::string start = "HTTP/1.0 200 OK\r\nX: ";
    char buffer[DEVICE_HTTP_HEADER_BUFFER];
    // 19999 bytes, the last four ending the header: accepted, and it still fits with its NUL.
    const std::string fits = start + std::string(19999 - start.size() - 4, 'a') + "\r\n\r\n";
    EXPECT_EQ(Feed(fits, buffer).progress, HTTP_HEADER_COMPLETE);
    // Measuring with strlen shows the reader NUL-terminated the buffer straight after the 19999th
    // byte.
    EXPECT_EQ(std::string(buffer).size(), 19999u);
    // One byte more, and the limit is reached first.
    const std::string tooLong = start + std::string(20000 - start.size() - 4, 'a') + "\r\n\r\n";
    const Fed fed = Feed(tooLong, buffer);
    EXPECT_EQ(fed.progress, HTTP_HEADER_TOO_LONG);
    // The 20000-byte header is cut off at its 19999th byte: once the buffer is full without an
    // end, TOO_LONG comes before the final LF is read.
    EXPECT_EQ(fed.consumed, 19999u);
}

TEST(HeaderFieldsTest, StatusLine) {
    const struct {
        const char* header;
        uint32_t status;
    } cases[] = {
        {"HTTP/1.0 200 OK\r\n\r\n", 200}, {"HTTP/1.1 401 Unauthorized\r\n\r\n", 401},
        {"HTTP/1.0 404\n\n", 404},        {"junk HTTP/1.0 503 x\r\n\r\n", 503},
        {"HTTP/2 200 OK\r\n\r\n", 0},     {"HTTP/1.0 20 OK\r\n\r\n", 0},
        {"HTTP/1.x 200 OK\r\n\r\n", 0},   {"HTTP/1.0  200 OK\r\n\r\n", 0},
        {"ICY 200 OK\r\n\r\n", 0},        {"HTTP/1.", 0},
    };
    // Accepted: "HTTP/1." with one digit, a single space and exactly three digits. Text in front
    // of it is skipped, as the junk case shows. 0 means no usable status: version 2, two digits, a
    // non-digit minor version, two spaces, another protocol, or text that ends early.
    for (const auto& c : cases)
        EXPECT_EQ(HttpHeader_Status(c.header), c.status) << c.header;
}

TEST(HeaderFieldsTest, ContentLengthIsBounded) {
    const struct {
        const char* header;
        uint64_t length;
    } cases[] = {
        {"HTTP/1.0 200 OK\r\nContent-Length: 17\r\n\r\n", 17},
        {"HTTP/1.0 200 OK\r\n\r\n", 0},
        {"HTTP/1.0 200 OK\r\nContent-Length: 12345678901234567890\r\n\r\n", 12345678901234567890ull},
        {"HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n", UINT64_MAX},
        {"HTTP/1.0 200 OK\r\nContent-Length: 123456789012345678901\r\n\r\n", 0}, // 21 digits
        {"HTTP/1.0 200 OK\r\nContent-Length: 12x\r\n\r\n", 0},
        {"HTTP/1.0 200 OK\r\nContent-Length: -1\r\n\r\n", 0},
        {"HTTP/1.0 200 OK\r\nContent-Length: 5", 0},
    };
    // Absent, non-numeric, signed or 21-digit values, and a line with no end, all give 0. A caller
    // therefore cannot tell a missing length from "0". Twenty-digit values above UINT64_MAX come
    // back as UINT64_MAX instead of wrapping.
    for (const auto& c : cases)
        EXPECT_EQ(HttpHeader_ContentLength(c.header), c.length) << c.header;
}

// source picks which challenge header is read, WWW-Authenticate or Proxy-Authenticate. realm,
// nonce and qop are only checked when parsed is true.
struct ChallengeCase {
    const char* name;
    const char* header;
    HttpChallengeSource source;
    bool parsed;
    const char* realm;
    const char* nonce;
    const char* qop;
};

class DigestChallengeTest : public ::testing::TestWithParam<ChallengeCase> {};

TEST_P(DigestChallengeTest, Parses) {
    const ChallengeCase& c = GetParam();
    // Pre-filled with "unchanged", so a failed parse can be shown to leave realm as it was.
    HttpDigestChallenge out = {"unchanged", "unchanged", "unchanged"};
    // ParseDigest reports success as nonzero, so the result is turned into a bool before
    // comparing.
    ASSERT_EQ(HttpChallenge_ParseDigest(c.header, c.source, &out) != 0, c.parsed);
    if (!c.parsed) {
        EXPECT_STREQ(out.realm, "unchanged");
        return;
    }
    EXPECT_STREQ(out.realm, c.realm);
    EXPECT_STREQ(out.nonce, c.nonce);
    EXPECT_STREQ(out.qop, c.qop);
}

// The bounds are realm 50 and nonce 100 characters. kRealm51 and kNonce101 are one over each, and
// a qop of 10 characters is accepted while the 13-character "auth,auth-int" is refused.
const std::string kRealm50(50, 'r');
const std::string kNonce100(100, 'n');
const std::string kLongest = "HTTP/1.0 401 x\r\nWWW-Authenticate: Digest realm=\"" + kRealm50 +
                             "\", nonce=\"" + kNonce100 + "\", qop=\"auth-int12\"\r\n\r\n";
const std::string kRealm51 =
    "HTTP/1.0 401 x\r\nWWW-Authenticate: Digest realm=\"" + kRealm50 + "r\", nonce=\"n\"\r\n\r\n";
const std::string kNonce101 =
    "HTTP/1.0 401 x\r\nWWW-Authenticate: Digest realm=\"r\", nonce=\"" + kNonce100 + "n\"\r\n\r\n";

// In these cases header names match in either case, parameters come in any order, and the space
// after the comma is optional. Values must be quoted and closed on the same line, realm and nonce
// are required, and qop may be absent (it comes back empty). A challenge only counts for the
// source whose header carries it.
const ChallengeCase kChallengeCases[] = {
    {"Full", "HTTP/1.0 401 x\r\nWWW-Authenticate: Digest realm=\"cam\", nonce=\"abc\", qop=\"auth\"\r\n\r\n",
     HTTP_CHALLENGE_DEVICE, true, "cam", "abc", "auth"},
    {"LowerCaseSpelling", "HTTP/1.0 401 x\nwww-authenticate: Digest nonce=\"n1\",realm=\"r1\"\n\n",
     HTTP_CHALLENGE_DEVICE, true, "r1", "n1", ""},
    {"ProxyCapitalised", "HTTP/1.0 407 x\r\nProxy-Authenticate: Digest realm=\"p\", nonce=\"q\"\r\n\r\n",
     HTTP_CHALLENGE_PROXY, true, "p", "q", ""},
    {"ProxyLowerA",
     "HTTP/1.0 407 x\r\nProxy-authenticate: Digest realm=\"p\", nonce=\"q\", qop=\"auth\"\r\n\r\n",
     HTTP_CHALLENGE_PROXY, true, "p", "q", "auth"},
    {"LongestValues", kLongest.c_str(), HTTP_CHALLENGE_DEVICE, true, kRealm50.c_str(), kNonce100.c_str(),
     "auth-int12"},
    {"EmptyRealm", "WWW-Authenticate: Digest realm=\"\", nonce=\"x\"\r\n\r\n", HTTP_CHALLENGE_DEVICE, true,
     "", "x", ""},
    {"RealmTooLong", kRealm51.c_str(), HTTP_CHALLENGE_DEVICE, false, "", "", ""},
    {"NonceTooLong", kNonce101.c_str(), HTTP_CHALLENGE_DEVICE, false, "", "", ""},
    {"QopTooLong", "WWW-Authenticate: Digest realm=\"r\", nonce=\"n\", qop=\"auth,auth-int\"\r\n\r\n",
     HTTP_CHALLENGE_DEVICE, false, "", "", ""},
    {"NoRealm", "WWW-Authenticate: Digest nonce=\"n\"\r\n\r\n", HTTP_CHALLENGE_DEVICE, false, "", "", ""},
    {"NoNonce", "WWW-Authenticate: Digest realm=\"r\"\r\n\r\n", HTTP_CHALLENGE_DEVICE, false, "", "", ""},
    {"UnclosedNonce", "WWW-Authenticate: Digest realm=\"r\", nonce=\"abc\r\nX: \"\r\n\r\n",
     HTTP_CHALLENGE_DEVICE, false, "", "", ""},
    {"UnclosedAtEndOfText", "WWW-Authenticate: Digest realm=\"r\", nonce=\"abc", HTTP_CHALLENGE_DEVICE, false,
     "", "", ""},
    {"ValuesFromAnotherLineIgnored",
     "WWW-Authenticate: Digest realm=\"r\"\r\nX-Other: nonce=\"stolen\"\r\n\r\n", HTTP_CHALLENGE_DEVICE,
     false, "", "", ""},
    {"BasicOnly", "WWW-Authenticate: Basic realm=\"r\"\r\n\r\n", HTTP_CHALLENGE_DEVICE, false, "", "", ""},
    {"DeviceChallengeIsNotTheProxys", "WWW-Authenticate: Digest realm=\"r\", nonce=\"n\"\r\n\r\n",
     HTTP_CHALLENGE_PROXY, false, "", "", ""},
};

// The lambda makes each case's name the test suffix.
INSTANTIATE_TEST_SUITE_P(Headers, DigestChallengeTest, ::testing::ValuesIn(kChallengeCases),
                         [](const ::testing::TestParamInfo<ChallengeCase>& info) { return info.param.name; });

TEST(ChallengeFlagsTest, BasicAndStale) {
    // WantsBasic follows the source as well: a device Basic challenge does not count for the
    // proxy, and the proxy's own header does.
    EXPECT_TRUE(HttpChallenge_WantsBasic("WWW-Authenticate: Basic realm=\"r\"\r\n", HTTP_CHALLENGE_DEVICE));
    EXPECT_FALSE(HttpChallenge_WantsBasic("WWW-Authenticate: Basic realm=\"r\"\r\n", HTTP_CHALLENGE_PROXY));
    EXPECT_TRUE(HttpChallenge_WantsBasic("Proxy-Authenticate: Basic realm=\"r\"\r\n", HTTP_CHALLENGE_PROXY));
    const char* stale = "WWW-Authenticate: Digest realm=\"r\", nonce=\"n\", stale=true\r\nX: y\r\n\r\n";
    // stale=true only counts inside the challenge line; the same text in a later header is
    // ignored.
    EXPECT_TRUE(HttpChallenge_IsStale(stale, HTTP_CHALLENGE_DEVICE));
    EXPECT_FALSE(HttpChallenge_IsStale("WWW-Authenticate: Digest realm=\"r\"\r\nX: stale=true\r\n\r\n",
                                       HTTP_CHALLENGE_DEVICE));
}

} // namespace
