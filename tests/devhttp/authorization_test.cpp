// Base64, MD5, the Digest response and the authorisation lines built from them.
#include <gtest/gtest.h>

#include <string>

#include "base/os_result.h"
#include "devctl/http/http_authorization.h"
#include "devctl/http/http_base64.h"

namespace {

TEST(Base64Test, Rfc4648Vectors) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"},
                 {"\xff\xfe", "//4="}};
    for (const auto& c : cases) {
        char out[16];
        const std::string in = c.in;
        EXPECT_EQ(HttpBase64_Encode(reinterpret_cast<const uint8_t*>(in.data()), in.size(), out, sizeof out),
                  strlen(c.out));
        EXPECT_STREQ(out, c.out) << c.in;
    }
    char tight[5];
    EXPECT_EQ(HttpBase64_Encode(reinterpret_cast<const uint8_t*>("foob"), 4, tight, sizeof tight), 0u);
    EXPECT_STREQ(tight, "");
}

TEST(Md5Test, Rfc1321Vectors) {
    char hex[HTTP_MD5_HEX_SIZE];
    HttpMd5_Hex("", 0, hex);
    EXPECT_STREQ(hex, "d41d8cd98f00b204e9800998ecf8427e");
    HttpMd5_Hex("abc", 3, hex);
    EXPECT_STREQ(hex, "900150983cd24fb0d6963f7d28e17f72");
}

const HttpDigestChallenge kRfcChallenge = {"testrealm@host.com", "dcd98b7102dd2f0e8b11d0f600bfb0c093",
                                           "auth"};

TEST(DigestTest, ResponsesWithAndWithoutQop) {
    const struct {
        const char* method;
        const char* qop;
        const char* nc;
        const char* expected;
    } cases[] = {
        {"GET", "auth", "00000001", "6629fae49393a05397450978507c4ef1"}, // the RFC 2617 example
        {"GET", "", "00000001", "670fd8c2df070c60b045671b8b24ff02"},     // the RFC 2069 form
    };
    for (const auto& c : cases) {
        HttpDigestChallenge challenge = kRfcChallenge;
        snprintf(challenge.qop, sizeof challenge.qop, "%s", c.qop);
        const HttpDigestInput input = {"Mufasa", "Circle Of Life", &challenge, c.method, "/dir/index.html",
                                       c.nc,     "0a4f113b"};
        char response[HTTP_MD5_HEX_SIZE];
        HttpDigest_Response(&input, response);
        EXPECT_STREQ(response, c.expected) << c.qop;
    }
}

TEST(DigestTest, ClientNonceAndCountFormats) {
    char cnonce[HTTP_MD5_HEX_SIZE];
    HttpDigest_MakeClientNonce(1700000000u, 123u, cnonce); // MD5 of "6553f100" "0000007b"
    EXPECT_STREQ(cnonce, "9ca001630660fbc4d71a7df61c189409");
    char nc[9];
    HttpDigest_FormatNonceCount(2, nc);
    EXPECT_STREQ(nc, "00000002");
    HttpDigest_FormatNonceCount(0x1a, nc);
    EXPECT_STREQ(nc, "0000001a");
}

std::string Line(uint32_t kind, int forProxy, const char* user, const char* password, const char* qop,
                 const char* method = "GET") {
    HttpDigestChallenge challenge = kRfcChallenge;
    snprintf(challenge.qop, sizeof challenge.qop, "%s", qop);
    HttpAuthorization a = {};
    a.kind = kind;
    a.forProxy = forProxy;
    a.user = user;
    a.password = password;
    a.digest = {nullptr, nullptr, &challenge, method, "/dir/index.html", "00000001", "0a4f113b"};
    char out[HTTP_AUTHORIZATION_LINE_SIZE];
    EXPECT_EQ(HttpAuthorization_Format(&a, out, sizeof out), 0);
    return out;
}

TEST(AuthorizationLineTest, BasicDigestAndProxyForms) {
    EXPECT_EQ(Line(HTTP_AUTH_BASIC, 0, "Aladdin", "open sesame", ""),
              "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n");
    EXPECT_EQ(Line(HTTP_AUTH_BASIC, 1, "Aladdin", "open sesame", ""),
              "Proxy-Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n");
    EXPECT_EQ(Line(HTTP_AUTH_DIGEST, 0, "Mufasa", "Circle Of Life", "auth"),
              "Authorization: Digest username=\"Mufasa\",realm=\"testrealm@host.com\","
              "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\",uri=\"/dir/index.html\",qop=\"auth\",nc=00000001,"
              "cnonce=\"0a4f113b\",response=\"6629fae49393a05397450978507c4ef1\"\r\n");
    EXPECT_EQ(Line(HTTP_AUTH_DIGEST, 1, "Mufasa", "Circle Of Life", ""),
              "Proxy-Authorization: Digest username=\"Mufasa\",realm=\"testrealm@host.com\","
              "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\",uri=\"/dir/index.html\","
              "response=\"670fd8c2df070c60b045671b8b24ff02\"\r\n");
    // No user name, or nothing known yet: no line at all.
    EXPECT_EQ(Line(HTTP_AUTH_BASIC, 0, "", "secret", ""), "");
    EXPECT_EQ(Line(HTTP_AUTH_NONE_KNOWN, 0, "root", "secret", ""), "");
}

TEST(AuthorizationLineTest, BasicPairIsCutAt127Characters) {
    const std::string user(64, 'u');
    const std::string password(65, 'p');
    const std::string line = Line(HTTP_AUTH_BASIC, 0, user.c_str(), password.c_str(), "");
    // 127 characters of "user:password" encode into 172 Base64 characters.
    const std::string prefix = "Authorization: Basic ";
    ASSERT_EQ(line.size(), prefix.size() + 172 + 2);
    const std::string cut = user + ":" + password.substr(0, 62);
    char expected[200];
    HttpBase64_Encode(reinterpret_cast<const uint8_t*>(cut.data()), cut.size(), expected, sizeof expected);
    EXPECT_EQ(line, prefix + expected + "\r\n");
}

} // namespace
