// The client's string codec against the lab service's own decoder (written apart from it): every length
// around the group boundaries and every start divisor decodes back to the bytes, and the output sizes are the
// ones the service's line format asks for.
#include <gtest/gtest.h>

#include <string>

#include "ddns/ddns_client_context.h"
#include "lab/devsim/maker_line_decoder.h"

namespace {

// Encodes from an explicit start position into a buffer of QMTX_ENCODED_SIZE; a negative return is
// a codec error, which fails the test and yields an empty string.
std::string Encode(const std::string& text, uint32_t start) {
    char output[QMTX_ENCODED_SIZE];
    uint32_t size = sizeof output;
    const int32_t written =
        TARSStrCodec_EncodeFrom(text.data(), static_cast<uint32_t>(text.size()), output, &size, start);
    EXPECT_GE(written, 0);
    return written < 0 ? "" : std::string(output, static_cast<size_t>(written));
}

TEST(StrCodecTest, EveryLengthAndStartDecodesBackToTheBytes) {
    std::string text;
    // The byte pushed after the inner loop makes text.size() equal length at the top of each pass,
    // so lengths 0 through 20 cross several 3-byte group boundaries.
    for (int length = 0; length <= 20; ++length) {
        for (uint32_t start = 0; start < 8; ++start) {
            const std::string encoded = Encode(text, start);
            // Each group of up to three bytes becomes six characters, plus one more character
            // overall: 4 bytes give 2 groups and 13 characters, 0 bytes give 1 character.
            EXPECT_EQ(encoded.size(), (text.size() + 2) / 3 * 6 + 1) << "length " << length;
            std::string decoded, error;
            ASSERT_TRUE(devsim::DecodeMakerLine(encoded, &decoded, &error))
                << "length " << length << " start " << start << ": " << error;
            EXPECT_EQ(decoded, text);
        }
        // Bytes of every kind, high ones and NUL included.
        text.push_back(static_cast<char>(length * 37 + 200));
    }
}

TEST(StrCodecTest, RealRequestLinesDecodeWhateverTheCounterSays) {
    const std::string line =
        "salt=Lab5altAb0&MAC=0002D1A0B0C0&email=owner@example.org&key=k3y&hostname=cam1.kavo300.example&"
        "firmwareversion=PN2100-SETR-0104a";
    // Sixteen successive encodes without an explicit start; every one must decode back to the same
    // line.
    for (int i = 0; i < 16; ++i) {
        char output[QMTX_ENCODED_SIZE];
        uint32_t size = sizeof output;
        const int32_t written =
            TARSStrCodec_Encode(line.data(), static_cast<uint32_t>(line.size()), output, &size);
        ASSERT_GT(written, 0);
        std::string decoded, error;
        ASSERT_TRUE(devsim::DecodeMakerLine(std::string(output, written), &decoded, &error)) << error;
        EXPECT_EQ(decoded, line);
    }
}

TEST(StrCodecTest, OutputSizesFollowTheGroups) {
    struct Case {
        uint32_t length;
        uint32_t required; // characters plus the NUL
    };
    // Required sizes include the NUL: 246 bytes make 82 groups, 492 + 1 characters, 494 with the
    // NUL; 247 bytes need 83 groups, so 500.
    const Case kCases[] = {{0, 2}, {1, 8}, {3, 8}, {4, 14}, {5, 14}, {6, 14}, {246, 494}, {247, 500}};
    const std::string text(300, 'x');
    for (const Case& c : kCases) {
        char output[600];
        uint32_t size = c.required;
        EXPECT_EQ(TARSStrCodec_EncodeFrom(text.data(), c.length, output, &size, 0),
                  static_cast<int32_t>(c.required - 1))
            << c.length;
        // One byte short must fail with STRCODEC_E_OUTPUT_SIZE and report the required size back
        // through size.
        size = c.required - 1;
        EXPECT_EQ(TARSStrCodec_EncodeFrom(text.data(), c.length, output, &size, 0), STRCODEC_E_OUTPUT_SIZE);
        EXPECT_EQ(size, c.required) << "the required size is written back for " << c.length;
    }
}

TEST(StrCodecTest, TheSameLineEncodesDifferentlyFromDifferentStarts) {
    EXPECT_NE(Encode("checkIP&Lab5altAb0", 0), Encode("checkIP&Lab5altAb0", 5));
}

TEST(StrCodecTest, TheServiceRefusesDamagedLines) {
    const std::string good = Encode("forgetpassword&salt=Lab5altAb0", 3);
    std::string decoded, error;
    // Three damages: a dropped first character must be refused; two swapped characters may decode,
    // but never to the original text; a replaced last character must be refused.
    EXPECT_FALSE(devsim::DecodeMakerLine(good.substr(1), &decoded, &error)) << "one character short";
    std::string swapped = good;
    std::swap(swapped[7], swapped[8]);
    const bool swappedDecodes = devsim::DecodeMakerLine(swapped, &decoded, &error);
    EXPECT_TRUE(!swappedDecodes || decoded != "forgetpassword&salt=Lab5altAb0");
    EXPECT_FALSE(devsim::DecodeMakerLine(good.substr(0, good.size() - 1) + "!", &decoded, &error));
}

} // namespace
