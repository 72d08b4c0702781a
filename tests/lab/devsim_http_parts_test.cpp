// The HTTP device simulator's readers, without a network: request framing, query and body items, the
// device file and the parameter fixtures.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "lab/devsim/http_device_config.h"
#include "lab/devsim/http_request.h"
#include "lab/devsim/identity_device.h"
#include "lab/devsim/param_list.h"

namespace {

using devsim::HttpRequestReader;
using State = HttpRequestReader::State;

// One framing case: pieces are fed in order, and path, query and body are compared only when the
// final state is kComplete, so incomplete and bad cases leave those fields empty.
struct ReaderCase {
    const char* name;
    std::vector<std::string> pieces; // fed one after the other
    State state;
    const char* path;
    const char* query;
    const char* body;
};

class RequestReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(RequestReaderTest, FramesTheRequest) {
    const ReaderCase& c = GetParam();
    HttpRequestReader reader;
    // Only the state returned by the last Feed is kept. Earlier returns, such as kIncomplete after
    // a partial header, are not checked.
    State state = State::kIncomplete;
    for (const std::string& piece : c.pieces)
        state = reader.Feed(piece.data(), piece.size());
    ASSERT_EQ(state, c.state);
    // A request that is not complete has nothing meaningful in request(), so the field checks stop
    // here.
    if (state != State::kComplete)
        return;
    EXPECT_EQ(reader.request().path, c.path);
    EXPECT_EQ(reader.request().query, c.query);
    EXPECT_EQ(reader.request().body, c.body);
}

// The cases pin several rules. The query is split at the '?' and may be empty after a bare '?'. LF
// LF also ends the header. A body is gathered across pieces up to Content-Length, and 17 is the
// length of "system_hostname=a". A lower-case "content-length" still counts, and bytes past the
// length are dropped. The reader answers kBad for a request line without a version, a header line
// without a colon, a negative length, a length of 70000, and an unfinished header of over 20000
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequestReaderTest,
    ::testing::Values(
        ReaderCase{"GetWithQuery",
                   {"GET /cgi-bin/a.cgi?x=1&y HTTP/1.0\r\nHost: d\r\n\r\n"},
                   State::kComplete,
                   "/cgi-bin/a.cgi",
                   "x=1&y",
                   ""},
        ReaderCase{"EmptyQuery", {"GET /a.cgi? HTTP/1.0\r\n\r\n"}, State::kComplete, "/a.cgi", "", ""},
        ReaderCase{"LfLfHeaderEnd", {"GET /a HTTP/1.0\nAccept: */*\n\n"}, State::kComplete, "/a", "", ""},
        ReaderCase{"PostBodyInPieces",
                   {"POST /s.cgi HTTP/1.0\r\nContent-Length: 17\r\n", "\r\nsystem_", "hostname=a"},
                   State::kComplete,
                   "/s.cgi",
                   "",
                   "system_hostname=a"},
        ReaderCase{"BytesAfterTheBodyIgnored",
                   {"POST /s HTTP/1.0\r\ncontent-length: 1\r\n\r\n?extra"},
                   State::kComplete,
                   "/s",
                   "",
                   "?"},
        ReaderCase{"HeaderNotEnded", {"GET /a HTTP/1.0\r\nHost: d\r\n"}, State::kIncomplete, "", "", ""},
        ReaderCase{
            "BodyShort", {"POST /s HTTP/1.0\r\nContent-Length: 5\r\n\r\nab"}, State::kIncomplete, "", "", ""},
        ReaderCase{"NoVersion", {"GET /a\r\n\r\n"}, State::kBad, "", "", ""},
        ReaderCase{"HeaderWithoutColon", {"GET /a HTTP/1.0\r\nbroken\r\n\r\n"}, State::kBad, "", "", ""},
        ReaderCase{
            "LengthNotANumber", {"POST /s HTTP/1.0\r\nContent-Length: -1\r\n\r\n"}, State::kBad, "", "", ""},
        ReaderCase{
            "BodyTooLong", {"POST /s HTTP/1.0\r\nContent-Length: 70000\r\n\r\n"}, State::kBad, "", "", ""},
        ReaderCase{
            "HeaderTooLong", {"GET /a HTTP/1.0\r\nX: " + std::string(20000, 'x')}, State::kBad, "", "", ""}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

// Flattens each parsed item into name, value and a marker, so a whole case is checked with one
// vector compare. For "?a=1&&b=%20x%2C&c" the leading '?' is dropped, the empty item between "&&"
// is skipped, %20 and %2C decode to a blank and a comma, and "c" with no '=' gets hasValue false.
// Escapes that are not two hex digits, "%zz" and the cut-off "%4", stay as literal text.
TEST(FormItemsTest, DecodesAndSkipsEmptyItems) {
    const struct {
        const char* text;
        std::vector<std::string> expected; // name, value, "=" or "" (has a value) per item
    } kCases[] = {
        {"?a=1&&b=%20x%2C&c", {"a", "1", "=", "b", " x,", "=", "c", "", ""}},
        {"&system_reset=1", {"system_reset", "1", "="}},
        {"v=%zz%4&w=%27", {"v", "%zz%4", "=", "w", "'", "="}},
        {"?", {}},
        {"", {}},
    };
    for (const auto& c : kCases) {
        std::vector<std::string> got;
        for (const devsim::FormItem& item : devsim::ParseFormItems(c.text)) {
            got.push_back(item.name);
            got.push_back(item.value);
            // "=" stands for hasValue, so an item written "c" and one written "c=" stay apart even
            // though both values are empty.
            got.push_back(item.hasValue ? "=" : "");
        }
        // Streaming the input text names which case failed, since every case runs in the same
        // test.
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

TEST(HttpDeviceFileTest, CountLinesExpandAndBadLinesAreNamed) {
    std::vector<devsim::HttpDeviceConfig> devices;
    std::string error;
    // The second argument is a directory that params= is joined to with '/', giving
    // "/fixtures/p.params"; the bad lines below pass an empty one.
    ASSERT_TRUE(devsim::ParseHttpDeviceFile("# comment\n\naddress=10.61.1.254 count=3 port=8080 auth=digest "
                                            "silent stale=0 params=p.params missing=/a,/b\n",
                                            "/fixtures", &devices, &error))
        << error;
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].address, "10.61.1.254");
    EXPECT_EQ(devices[2].address, "10.61.2.0");
    // DeviceName joins the device's address and port with ':'.
    EXPECT_EQ(devsim::DeviceName(devices[1]), "10.61.1.255:8080");
    EXPECT_EQ(devices[1].paramsPath, "/fixtures/p.params");
    EXPECT_EQ(devices[1].auth, devsim::HttpAuthKind::kDigest);
    EXPECT_TRUE(devices[1].silent);
    EXPECT_FALSE(devices[1].stale);
    // missing= is split on commas into separate paths, in order.
    EXPECT_EQ(devices[1].missing, (std::vector<std::string>{"/a", "/b"}));

    const struct {
        const char* line;
        const char* error;
    } kBad[] = {
        {"address=10.61.1.1", "line 1: address= and params= are required"},
        {"address=10.61.1.1 params=p colour=red", "line 1: unknown key 'colour'"},
        {"address=10.61.1.1 params=p auth=ntlm", "line 1: bad value in 'auth=ntlm'"},
        {"address=10.61.1.300 params=p", "line 1: bad value in 'address=10.61.1.300'"},
        {"address=10.61.1.1 params=p family=5", "line 1: bad value in 'family=5'"},
        {"address=10.61.1.1 params=p port=0", "line 1: bad value in 'port=0'"},
    };
    for (const auto& c : kBad) {
        // Each case starts from an empty vector, so leftovers from an earlier call cannot affect
        // the size or content seen.
        devices.clear();
        EXPECT_FALSE(devsim::ParseHttpDeviceFile(c.line, "", &devices, &error)) << c.line;
        EXPECT_EQ(error, c.error);
    }
}

// A single line feeds both sides of one identity. mac= becomes http.id, address= becomes both
// discovery.ip as four bytes and the preset network_ipaddress, and port= becomes discovery.http.
// pppoe-test= is split on commas, keeping the empty middle field, into the script reply for
// kPppoeTestResultCgi.
TEST(IdentityDeviceFileTest, OneLineGivesBothSidesOneIdentity) {
    std::vector<devsim::IdentityDevice> devices;
    std::string error;
    ASSERT_TRUE(devsim::ParseIdentityDeviceFile(
        "mac=00AA11223344 address=10.61.3.1 port=8080 params=p model=PN auth=basic password=pw "
        "back-via-linklocal=169.254.1.2 never-back pppoe-test=05,,00\n",
        "dir", &devices, &error))
        << error;
    ASSERT_EQ(devices.size(), 1u);
    const devsim::IdentityDevice& device = devices[0];
    EXPECT_EQ(device.http.id, "00AA11223344");
    // As with the HTTP device file, params= is joined to the given directory with '/'.
    EXPECT_EQ(device.http.paramsPath, "dir/p");
    EXPECT_EQ(device.discovery.http, 8080);
    ASSERT_TRUE(device.discovery.ip.has_value());
    EXPECT_EQ(*device.discovery.ip, (std::array<uint8_t, 4>{10, 61, 3, 1}));
    EXPECT_EQ(device.http.presets,
              (std::vector<std::pair<std::string, std::string>>{{"network_ipaddress", "10.61.3.1"}}));
    EXPECT_EQ(device.reboot.linkLocal, "169.254.1.2");
    EXPECT_TRUE(device.reboot.neverBack);
    EXPECT_EQ(device.http.scripts.at(devsim::kPppoeTestResultCgi), (std::vector<std::string>{"05", "", "00"}));

    const struct {
        const char* line;
        const char* error;
    } kBad[] = {
        {"address=10.61.3.1 params=p", "line 1: mac=, address= and params= are required"},
        {"mac=00AA11223344 address=10.61.3.1 params=p ip=10.61.3.2",
         "line 1: 'ip' has no meaning for a device of one identity"},
        {"mac=00AA11223344 address=10.61.3.1 params=p delay=5",
         "line 1: 'delay' has no meaning for a device of one identity"},
        {"mac=00AA11223344 address=10.61.3.1 params=p back-via-linklocal=10.0.0.1",
         "line 1: bad value in 'back-via-linklocal=10.0.0.1'"},
        {"mac=00AA11223344 address=10.61.3.1 params=p reboot-ms=soon", "line 1: bad value in 'reboot-ms=soon'"},
    };
    for (const auto& c : kBad) {
        devices.clear();
        EXPECT_FALSE(devsim::ParseIdentityDeviceFile(c.line, "", &devices, &error)) << c.line;
        EXPECT_EQ(error, c.error);
    }
}

// The parse accepts lines ending in CRLF or LF. The value is everything between the outer single
// quotes, so "it's" keeps its inner quote. Set replaces an existing entry in place and appends an
// unknown name at the end. Render always writes CRLF endings in list order. Given names, it writes
// them in the order asked and skips any it does not know.
TEST(ParamListTest, ReadsFixturesAndRendersTheReply) {
    devsim::ParamList list;
    std::string error;
    ASSERT_TRUE(devsim::ParamList::Parse("a_b='x'\r\nquote='it's'\nempty=''\r\n", &list, &error)) << error;
    EXPECT_EQ(*list.Find("quote"), "it's");
    list.Set("empty", "now");
    list.Set("new_one", "n");
    EXPECT_EQ(list.Render(), "a_b='x'\r\nquote='it's'\r\nempty='now'\r\nnew_one='n'\r\n");
    EXPECT_EQ(list.Render({"new_one", "missing", "a_b"}), "new_one='n'\r\na_b='x'\r\n");
    // A word that is no name stands for its group, in list order; a part of a word names none.
    EXPECT_EQ(list.Render({"new", "a"}), "new_one='n'\r\na_b='x'\r\n");
    // "quo" and "new_" stop inside a word, so they select no entry and the result is empty.
    EXPECT_EQ(list.Render({"quo", "new_"}), "");
    // The error counts lines from 1, and the first line's success does not hide the second line's
    // failure.
    EXPECT_FALSE(devsim::ParamList::Parse("ok='1'\r\nbroken\r\n", &list, &error));
    EXPECT_EQ(error, "line 2: not of the form name='value'");
}

} // namespace
