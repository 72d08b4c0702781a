// Taking the public address out of check-IP and maker-service answers: a table of answers as services send
// them, and of the garbage that must never pass for an address.
#include <gtest/gtest.h>

#include <string>

#include "ddns/ddns_client_context.h"

namespace {

// One row: the answer text, the marker after which the address is sought, and the address expected
// out.
struct AddressCase {
    const char* name;
    const char* answer;
    const char* marker;   // nullptr: the first dotted number
    const char* expected; // nullptr: no address
};

const AddressCase kAddressCases[] = {
    {"marker, blank, address, markup", "<html><body>Current IP Address: 203.0.113.7</body></html>",
     "Current IP Address:", "203.0.113.7"},
    {"no marker: first dotted number", "198.51.100.23\n", nullptr, "198.51.100.23"},
    {"marker without blank", "IPAddress:192.0.2.200<br>", "IPAddress:", "192.0.2.200"},
    {"address before the marker is ignored", "192.0.2.1 Current Address: 192.0.2.2",
     "Current Address:", "192.0.2.2"},
    {"private addresses are addresses", "Current Address: 10.61.14.9", "Current Address:", "10.61.14.9"},
    {"marker missing", "<html>203.0.113.7</html>", "Current IP Address:", nullptr},
    {"no dot after the marker", "Current IP Address: unknown", "Current IP Address:", nullptr},
    {"broadcast address", "Current IP Address: 255.255.255.255", "Current IP Address:", nullptr},
    {"this-network address", "0.0.0.0", nullptr, nullptr},
    {"loopback", "127.0.0.1", nullptr, nullptr},
    {"multicast", "224.0.0.1", nullptr, nullptr},
    {"a part above 255", "203.0.113.256", nullptr, nullptr},
    {"three parts", "203.0.113", nullptr, nullptr},
    {"five parts", "1.2.3.4.5", nullptr, nullptr},
    {"empty part", "203..113.7", nullptr, nullptr},
    {"dots only", "Current Address: ....", "Current Address:", nullptr},
    {"leading zeros", "203.000.113.007", nullptr, nullptr},
    {"run longer than the field, valid when cut", "203.100.113.1005", nullptr, nullptr},
    {"first dotted number is a version", "version 1.0 address 203.0.113.7", nullptr, nullptr},
};

// Each row of kAddressCases runs as its own test.
class AddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(AddressTest, ExtractsOnlyUsableAddresses) {
    const AddressCase& c = GetParam();
    // The buffer starts as "x", so a failure must be seen to clear it to "" rather than leave it
    // as it was.
    char ip[DDNS_IP_TEXT_SIZE] = "x";
    const int32_t result = DDNSClient_GetIP(c.answer, c.marker, ip);
    if (c.expected) {
        EXPECT_EQ(result, DDNS_OK);
        EXPECT_STREQ(ip, c.expected);
    } else {
        EXPECT_EQ(result, DDNS_FAIL) << "took " << ip;
        EXPECT_STREQ(ip, "");
    }
}

// Names each case by its index, since gtest names cannot hold the spaces and commas of the row
// names.
INSTANTIATE_TEST_SUITE_P(Answers, AddressTest, testing::ValuesIn(kAddressCases),
                         [](const testing::TestParamInfo<AddressCase>& info) {
                             return std::to_string(info.index);
                         });

// One register answer with the result code and the address expected in the buffer, "" when none is
// taken.
struct RegisterCase {
    const char* name;
    std::string answer;
    int32_t result;
    const char* address;
};

const std::string kHost = "cam1.kavo300.example";

// On retc=0 the address is taken only when it follows the host and a colon and is usable; a too
// long or broadcast one still gives success with an empty address. Codes may sit anywhere in the
// text, retc=0 wins even behind another code, and an unlisted or absent code is an unknown
// response.
const RegisterCase kRegisterCases[] = {
    {"success with address", "retc=0:" + kHost + ":203.0.113.7\n", DDNS_OK, "203.0.113.7"},
    {"success with CR LF", "retc=0:" + kHost + ":203.0.113.7\r\n", DDNS_OK, "203.0.113.7"},
    {"success, address too long", "retc=0:" + kHost + ":203.0.113.7000000\n", DDNS_OK, ""},
    {"success, garbage address", "retc=0:" + kHost + ":255.255.255.255\n", DDNS_OK, ""},
    {"success without address", "retc=0\n", DDNS_OK, ""},
    {"success, answer ends inside the host", "retc=0:cam1", DDNS_OK, ""},
    {"success, answer ends right after the host", "retc=0:" + kHost + ":", DDNS_OK, ""},
    {"interval", "retc=2\n", DDNS_E_INTERVAL, ""},
    {"MAC refused", "retc=3\n", DDNS_E_INVALIDMAC, ""},
    {"host in use", "retc=4\n", DDNS_E_HOSTINUSE, ""},
    {"codes are found anywhere", "<p>retc=4</p>", DDNS_E_HOSTINUSE, ""},
    {"retc=0 wins over a later code", "retc=3 retc=0", DDNS_OK, ""},
    {"unlisted code", "retc=7\n", DDNS_E_UNKNOWNRESPONSE, ""},
    {"no code", "hello\n", DDNS_E_UNKNOWNRESPONSE, ""},
};

TEST(RegisterAnswerTest, ReadsCodesAndTheAddressInsideTheAnswer) {
    for (const RegisterCase& c : kRegisterCases) {
        // Preset to "x" so each row shows the buffer is written, failures included.
        char ip[DDNS_IP_TEXT_SIZE] = "x";
        EXPECT_EQ(DDNSClient_ProcessResponse_QMTXRegister(c.answer.c_str(), kHost.c_str(), ip), c.result)
            << c.name;
        EXPECT_STREQ(ip, c.address) << c.name;
    }
}

// Request-key knows only retc=0 and retc=1; retc=4, a valid register code, and empty text are
// unknown responses here.
TEST(RequestKeyAnswerTest, ReadsItsCodes) {
    EXPECT_EQ(DDNSClient_ProcessResponse_QMTXRequestKey("retc=0\n"), DDNS_OK);
    EXPECT_EQ(DDNSClient_ProcessResponse_QMTXRequestKey("retc=1\n"), DDNS_E_MISMATCH);
    EXPECT_EQ(DDNSClient_ProcessResponse_QMTXRequestKey("retc=4\n"), DDNS_E_UNKNOWNRESPONSE);
    EXPECT_EQ(DDNSClient_ProcessResponse_QMTXRequestKey(""), DDNS_E_UNKNOWNRESPONSE);
}

// A greeting is exactly 11 bytes, ten characters then a newline; 10 bytes, CR LF at the end, or a
// CR or space inside are all refused.
TEST(GreetingTest, OnlyElevenBytesWithAPrintableSalt) {
    EXPECT_TRUE(DDNSClient_IsGreeting("Lab5altAb0\n", 11));
    EXPECT_FALSE(DDNSClient_IsGreeting("Lab5altAb0", 10));
    EXPECT_FALSE(DDNSClient_IsGreeting("Lab5altAb0\r\n", 12));
    EXPECT_FALSE(DDNSClient_IsGreeting("Lab5\raltA0\n", 11));
    EXPECT_FALSE(DDNSClient_IsGreeting("Lab5 altA0\n", 11));
}

} // namespace
