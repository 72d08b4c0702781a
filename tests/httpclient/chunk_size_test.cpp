// Chunk-size lines: upper- and lower-case hexadecimal, the CR LF that ends the previous chunk, bounds.
#include <gtest/gtest.h>
#include <stdio.h>

#include <ostream>
#include <string>

#include "httpclient/http_client_context.h"

namespace {

// One table row: the bytes handed to HTTPClient_ReadChunkSizeLine and the outcome it must report.
// size and consumed are compared only when the outcome is HTTPCLIENT_CHUNK_LINE_READ, so rows with
// other outcomes carry zeros there.
struct ChunkCase {
    const char* name;
    std::string bytes;
    HTTPClientChunkLine outcome;
    uint32_t size;
    uint32_t consumed;
};

// Lets gtest show a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const ChunkCase& c, std::ostream* out) {
    *out << c.name;
}

class HttpClientChunkSizeTest : public testing::TestWithParam<ChunkCase> {};

TEST_P(HttpClientChunkSizeTest, ReadsTheSizeLine) {
    const ChunkCase& t = GetParam();
    // Seeded with a value no row expects, so a READ that leaves an output unwritten fails the
    // comparison below.
    uint32_t size = 0xDEAD;
    uint32_t consumed = 0xDEAD;
    // Stdout is captured and thrown away because rows with skipped characters make the parser
    // print a trace.
    testing::internal::CaptureStdout();
    const HTTPClientChunkLine outcome =
        HTTPClient_ReadChunkSizeLine(t.bytes.data(), (uint32_t)t.bytes.size(), &size, &consumed);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(outcome, t.outcome);
    if (outcome == HTTPCLIENT_CHUNK_LINE_READ) {
        EXPECT_EQ(size, t.size);
        EXPECT_EQ(consumed, t.consumed);
    }
}

// consumed counts an optional CR LF that ends the previous chunk, plus the size line with its own
// CR LF, but never the data after it: "\r\n10\r\nx" gives 2 + 4 = 6. Leading zeros are accepted,
// but eight significant hex digits are refused, so the largest size is 0x0FFFFFFF. A line with no
// hex digit is bad, and a line still missing its LF is incomplete.
const ChunkCase kChunkCases[] = {
    {"UpperCase", "1A\r\ndata", HTTPCLIENT_CHUNK_LINE_READ, 26, 4},
    {"LowerCase", "ff\r\n", HTTPCLIENT_CHUNK_LINE_READ, 255, 4},
    {"MixedCase", "aBcD\r\n", HTTPCLIENT_CHUNK_LINE_READ, 0xABCD, 6},
    {"AfterPreviousChunk", "\r\n10\r\nx", HTTPCLIENT_CHUNK_LINE_READ, 16, 6},
    {"LastChunk", "\r\n0\r\n\r\n", HTTPCLIENT_CHUNK_LINE_READ, 0, 5},
    {"LastChunkFirst", "0\r\n\r\n", HTTPCLIENT_CHUNK_LINE_READ, 0, 3},
    {"LeadingZeros", "0000001a\r\n", HTTPCLIENT_CHUNK_LINE_READ, 26, 10},
    {"SevenDigitsIsTheLargest", "FFFFFFF\r\n", HTTPCLIENT_CHUNK_LINE_READ, 0x0FFFFFFF, 9},
    {"OtherCharactersSkipped", "1g2\r\n", HTTPCLIENT_CHUNK_LINE_READ, 0x12, 5},
    {"NoLineBreakYet", "1A", HTTPCLIENT_CHUNK_LINE_INCOMPLETE, 0, 0},
    {"OnlyThePreviousChunksEnd", "\r\n", HTTPCLIENT_CHUNK_LINE_INCOMPLETE, 0, 0},
    {"LoneCarriageReturn", "\r\n1\r", HTTPCLIENT_CHUNK_LINE_INCOMPLETE, 0, 0},
    {"EightSignificantDigitsRefused", "10000000\r\n", HTTPCLIENT_CHUNK_LINE_BAD, 0, 0},
    {"WrapAroundRefused", "100000000000000a\r\n", HTTPCLIENT_CHUNK_LINE_BAD, 0, 0},
    {"NoDigitRefused", "\r\n\r\n", HTTPCLIENT_CHUNK_LINE_BAD, 0, 0},
    {"OnlyJunkRefused", "; x=y\r\n", HTTPCLIENT_CHUNK_LINE_BAD, 0, 0},
};

// The lambda names each instance after its row's name field, so a failure reports the row.
INSTANTIATE_TEST_SUITE_P(Lines, HttpClientChunkSizeTest, testing::ValuesIn(kChunkCases),
                         [](const testing::TestParamInfo<ChunkCase>& info) { return info.param.name; });

// Skipped characters are traced once per line, with the first one's place and the line as bytes, never as
// text; a hostile line of thousands of characters still gives one short trace line.
TEST(HttpClientChunkSizeTrace, SkippedCharactersAreTracedOncePerLineAsBytes) {
    uint32_t size = 0;
    uint32_t consumed = 0;
    testing::internal::CaptureStdout();
    HTTPClient_ReadChunkSizeLine("1%n\r\n", 5, &size, &consumed);
    // Flushed so that the trace printed through stdio reaches the capture before it is read.
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "HTTPClient_HexToDecimal(): error int format: Index=1, hex value=31-25-6e- ,length=3\r\n");
    EXPECT_EQ(size, 1u);
}

TEST(HttpClientChunkSizeTrace, AHostileLineGivesOneShortTraceLine) {
    // Puts 4000 non-hex characters before the digit. The trace shows only the first 32 bytes and
    // then "...". length=4001 counts every character before the CR LF.
    const std::string line = std::string(4000, 'z') + "1\r\n";
    uint32_t size = 0;
    uint32_t consumed = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(HTTPClient_ReadChunkSizeLine(line.data(), (uint32_t)line.size(), &size, &consumed),
              HTTPCLIENT_CHUNK_LINE_READ);
    fflush(stdout);
    const std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_EQ(
        trace, "HTTPClient_HexToDecimal(): error int format: Index=0, hex value=" + [] {
            std::string bytes;
            for (int i = 0; i < 32; ++i)
                bytes += "7a-";
            return bytes;
        }() + "... ,length=4001\r\n");
    EXPECT_EQ(size, 1u);
}

} // namespace
