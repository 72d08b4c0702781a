// The lab's firmware files, byte for byte: the upgrade library's reader is tested against these files, so
// every record and layout lab/README.md promises is pinned here by hand-written bytes. Header texts are
// stored with 0x4B added to their first byte, 0x4C to the second, and so on.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "lab/devsim/firmware_bytes.h"
#include "lab/devsim/firmware_records.h"
#include "lab/devsim/firmware_writer.h"
#include "lab/labkit/firmware_fixtures.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

using devsim::FirmwareBytes;
using devsim::FirmwareFault;
using devsim::FirmwareKind;
using devsim::FirmwareRecipe;

// Lower-case hex digits of `bytes`, for readable failures.
std::string ToHex(const std::string& bytes) {
    // Each byte is written as its high nibble, then its low nibble.
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

// Hex text written with blanks for reading, to the form ToHex gives.
std::string Compact(const std::string& text) {
    // Lower-casing lets the tables use either case of hex digit and still match ToHex.
    std::string hex;
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c)))
            hex += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return hex;
}

std::string Repeat(const std::string& hex, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += hex;
    return text;
}

// The 20 skipped bytes after a generated tag-0 record's length (8 + 12), counting up from 0.
const std::string kSkipped20 = "00010203 04050607 08090a0b 0c0d0e0f 10111213";
// Tag 0000, a 32-bit length of 8 stored least significant byte first, then the 20 counting bytes
// (8 + 12).
const std::string kSkippedBlock = "0000 08000000 " + kSkipped20;
// The image of a type 1, 2 or 3 package of the smallest size: type-0 magic, tag-0 record, empty bulk.
const std::string kSmallestImage = "0080 24000000  de1416f5 " + kSkippedBlock + " 0480 00000000";

// append writes one record into an empty FirmwareBytes, and expectedHex is the whole of what it
// must then hold.
struct RecordCase {
    const char* label;
    std::function<void(FirmwareBytes*)> append;
    std::string expectedHex;
};

class FirmwareRecordTest : public testing::TestWithParam<RecordCase> {};

TEST_P(FirmwareRecordTest, WritesTheRecordsBytes) {
    SCOPED_TRACE(GetParam().label);
    FirmwareBytes bytes;
    GetParam().append(&bytes);
    EXPECT_EQ(ToHex(bytes.ToString()), Compact(GetParam().expectedHex));
    // Size() must agree with ToString(), at one byte per two hex digits.
    EXPECT_EQ(bytes.Size(), Compact(GetParam().expectedHex).size() / 2);
}

// Tags are 16-bit and stored least significant byte first. Text records carry a 16-bit length,
// while 0x80xx records carry a 32-bit length. Header text bytes get the rising offset, wrapping at
// 256: "V1" is 0x56+0x4B = 0xA1 and 0x31+0x4C = 0x7D, and 0xF0+0x4B = 0x13B keeps 0x3B. The
// language code is written unchanged. Tag 0 skips L + 12 bytes, except L + 4 after 0x76B539A9, and
// a 4096-byte name is written with length 0010.
INSTANTIATE_TEST_SUITE_P(
    Records, FirmwareRecordTest,
    testing::Values(
        RecordCase{"type-0 magic, little-endian",
                   [](FirmwareBytes* b) { devsim::AppendMagic(b, devsim::kPackageType0Magic); }, "de1416f5"},
        RecordCase{"tag 0 skips L + 12",
                   [](FirmwareBytes* b) { devsim::AppendSkippedBlock(b, devsim::kPackageType2Magic, 1); },
                   "0000 01000000 00010203 04050607 08090a0b 0c"},
        RecordCase{"tag 0 skips L + 4 after 0x76B539A9",
                   [](FirmwareBytes* b) { devsim::AppendSkippedBlock(b, 0x76B539A9, 1); },
                   "0000 01000000 00010203 04"},
        RecordCase{"version text, offset per byte",
                   [](FirmwareBytes* b) { devsim::AppendHeaderText(b, 1, "V1"); }, "0100 0200 a17d"},
        RecordCase{"tag 10 text", [](FirmwareBytes* b) { devsim::AppendHeaderText(b, 10, "AB"); },
                   "0a00 0200 8c8e"},
        RecordCase{"text offset wraps at 256",
                   [](FirmwareBytes* b) { devsim::AppendHeaderText(b, 9, "\xF0\xFF"); }, "0900 0200 3b4b"},
        RecordCase{"empty text", [](FirmwareBytes* b) { devsim::AppendHeaderText(b, 3, ""); }, "0300 0000"},
        RecordCase{"language code as it stands", [](FirmwareBytes* b) { devsim::AppendLanguage(b, "en"); },
                   "0800 0200 656e"},
        RecordCase{"0x8001 carries the type-1 magic",
                   [](FirmwareBytes* b) {
                       devsim::AppendCheckRecord(b, devsim::kSubPackageTag, devsim::kPackageType1Magic);
                   },
                   "0180 04000000 bf37398c"},
        RecordCase{"0x8003 carries its signature",
                   [](FirmwareBytes* b) {
                       devsim::AppendCheckRecord(b, devsim::kSignatureTag, devsim::kSignatureValue);
                   },
                   "0380 04000000 49edf051"},
        RecordCase{"0x8005", [](FirmwareBytes* b) { devsim::AppendCheckRecord(b, 0x8005, 0x01020304); },
                   "0580 04000000 04030201"},
        RecordCase{"image record: 32-bit length, then the image",
                   [](FirmwareBytes* b) {
                       // The image is built separately (magic plus "xy", 6 bytes), and AppendImage
                       // prefixes it with that length.
                       FirmwareBytes image;
                       devsim::AppendMagic(&image, devsim::kPackageType0Magic);
                       image.Append("xy");
                       devsim::AppendImage(b, image);
                   },
                   "0080 06000000 de1416f5 7879"},
        RecordCase{"folder", [](FirmwareBytes* b) { devsim::AppendFolder(b, "web"); }, "0700 0300 776562"},
        RecordCase{"file name, then its content",
                   [](FirmwareBytes* b) { devsim::AppendFile(b, "a/b", "hi"); },
                   "0600 0300 612f62  0280 02000000 6869"},
        RecordCase{"hostile names are written as given",
                   [](FirmwareBytes* b) { devsim::AppendFile(b, "../e\r", ""); },
                   "0600 0500 2e2e2f650d  0280 00000000"},
        RecordCase{"a name longer than 4095 keeps its length",
                   [](FirmwareBytes* b) { devsim::AppendFolder(b, std::string(4096, 'f')); },
                   "0700 0010" + Repeat("66", 4096)}),
    [](const testing::TestParamInfo<RecordCase>& info) { return "case" + std::to_string(info.index); });

// A recipe of the smallest files: version "V1", no language.
FirmwareRecipe Small(FirmwareKind kind) {
    // Clearing the language means no 0800 record is written, which the layouts below rely on.
    FirmwareRecipe recipe;
    recipe.kind = kind;
    recipe.version = "V1";
    recipe.language.clear();
    return recipe;
}

struct LayoutCase {
    const char* label;
    FirmwareRecipe recipe;
    std::string expectedHex;
};

// Takes the recipe by value and returns the changed copy, so each case can build its recipe in a
// single expression.
FirmwareRecipe With(FirmwareRecipe recipe, const std::function<void(FirmwareRecipe*)>& change) {
    change(&recipe);
    return recipe;
}

class FirmwareLayoutTest : public testing::TestWithParam<LayoutCase> {};

// BuildFirmware must succeed, and the whole file is compared as hex, so any extra, missing or
// reordered record fails.
TEST_P(FirmwareLayoutTest, WritesTheLayoutsBytes) {
    SCOPED_TRACE(GetParam().label);
    FirmwareBytes bytes;
    std::string error;
    ASSERT_TRUE(devsim::BuildFirmware(GetParam().recipe, &bytes, &error)) << error;
    EXPECT_EQ(ToHex(bytes.ToString()), Compact(GetParam().expectedHex));
}

// "M-AB12-0100a" adds up to 0x2AF and its length 14 makes 0x2BD: the checksum byte is 0x100 - 0xBD.
const std::string kRawSumVersion = "M-AB12-0100a";
const std::string kRawSumBody = "0000000e 00 4d2d41423132 2d30313030 61 00";

// Every package starts with its own magic, the skipped block and the version text "V1" as a17d,
// and ends its image with 0480 and an empty bulk. Type 1 adds model as tag 2 and language as tag
// 8, then 0x8001 and the image record. Type 2 puts folders and files after the image, and type 3
// puts 0x8003 before it. An own image version makes the image record 0x2a = 36 + 6 bytes long,
// with "V2" as a17e. The raw marker file is the marker text, the version, then a zero byte.
INSTANTIATE_TEST_SUITE_P(
    Layouts, FirmwareLayoutTest,
    testing::Values(
        LayoutCase{"type 0 is an image itself", Small(FirmwareKind::kPackage0),
                   "de1416f5 " + kSkippedBlock + " 0100 0200 a17d  0480 00000000"},
        LayoutCase{"type 1 with model and language: 0x8001, then the image",
                   With(Small(FirmwareKind::kPackage1),
                        [](FirmwareRecipe* s) {
                            s->model = "AB";
                            s->language = "en";
                        }),
                   "bf37398c " + kSkippedBlock +
                       " 0100 0200 a17d  0200 0200 8c8e  0800 0200 656e  0180 04000000 bf37398c " +
                       kSmallestImage},
        LayoutCase{"further texts in the order given",
                   With(Small(FirmwareKind::kPackage0),
                        [](FirmwareRecipe* s) {
                            // Further texts keep the order given, tag 10 before tag 3, and each
                            // gets the same per-byte offset ('A' becomes 8c, 'B' becomes 8d).
                            s->texts = {{10, "A"}, {3, "B"}};
                        }),
                   "de1416f5 " + kSkippedBlock +
                       " 0100 0200 a17d  0a00 0100 8c  0300 0100 8d  0480 00000000"},
        LayoutCase{"type 2: image, then folders and files in order",
                   With(Small(FirmwareKind::kPackage2),
                        [](FirmwareRecipe* s) {
                            // An entry whose first field is true is written as a folder (0700)
                            // with no content. The other entry is written as a file name (0600)
                            // followed by its content (0280).
                            s->entries = {{true, "w", ""}, {false, "x", "1"}};
                        }),
                   "a32504b8 " + kSkippedBlock + " 0100 0200 a17d " + kSmallestImage +
                       " 0700 0100 77  0600 0100 78 0280 01000000 31"},
        LayoutCase{"type 3, first magic: 0x8003, then the image", Small(FirmwareKind::kPackage3),
                   "56190527 " + kSkippedBlock + " 0100 0200 a17d  0380 04000000 49edf051 " + kSmallestImage},
        LayoutCase{"type 3, second magic",
                   With(Small(FirmwareKind::kPackage3), [](FirmwareRecipe* s) { s->type3Magic = 0x30BCD8F4; }),
                   "f4d8bc30 " + kSkippedBlock + " 0100 0200 a17d  0380 04000000 49edf051 " + kSmallestImage},
        LayoutCase{
            "type 3, third magic: its own tag 0 skips 8 bytes fewer",
            With(Small(FirmwareKind::kPackage3), [](FirmwareRecipe* s) { s->type3Magic = 0x76B539A9; }),
            "a939b576 0000 08000000 00010203 04050607 08090a0b  0100 0200 a17d  0380 04000000 49edf051 " +
                kSmallestImage},
        LayoutCase{"image with a version of its own",
                   With(Small(FirmwareKind::kPackage1), [](FirmwareRecipe* s) { s->imageVersion = "V2"; }),
                   "bf37398c " + kSkippedBlock + " 0100 0200 a17d  0180 04000000 bf37398c " +
                       "0080 2a000000  de1416f5 " + kSkippedBlock + " 0100 0200 a17e  0480 00000000"},
        LayoutCase{"truncated package: the last byte is missing",
                   With(Small(FirmwareKind::kPackage0),
                        [](FirmwareRecipe* s) { s->fault = FirmwareFault::kTruncated; }),
                   "de1416f5 " + kSkippedBlock + " 0100 0200 a17d  0480 000000"},
        LayoutCase{"raw image with marker", Small(FirmwareKind::kRawMarker), "5f46565f484541445f3a 5631 00"},
        LayoutCase{
            "raw image with length and zero-sum byte",
            With(Small(FirmwareKind::kRawChecksum), [](FirmwareRecipe* s) { s->version = kRawSumVersion; }),
            kRawSumBody + " 43"},
        LayoutCase{"bad checksum: the bytes add up to 1",
                   With(Small(FirmwareKind::kRawChecksum),
                        [](FirmwareRecipe* s) {
                            s->version = kRawSumVersion;
                            s->fault = FirmwareFault::kBadChecksum;
                        }),
                   kRawSumBody + " 42"},
        LayoutCase{"truncated raw image: no checksum byte, so the size is not L + 5",
                   With(Small(FirmwareKind::kRawChecksum),
                        [](FirmwareRecipe* s) {
                            s->version = kRawSumVersion;
                            s->fault = FirmwareFault::kTruncated;
                        }),
                   kRawSumBody}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return "case" + std::to_string(info.index); });

struct RefusedCase {
    const char* label;
    FirmwareRecipe recipe;
};

class FirmwareRefusedTest : public testing::TestWithParam<RefusedCase> {};

// Only the refusal and a non-empty error are checked; the bytes are left unchecked.
TEST_P(FirmwareRefusedTest, RefusesWhatTheFormatCannotHold) {
    SCOPED_TRACE(GetParam().label);
    FirmwareBytes bytes;
    std::string error;
    EXPECT_FALSE(devsim::BuildFirmware(GetParam().recipe, &bytes, &error));
    EXPECT_FALSE(error.empty());
}

// Each case breaks one rule of the layouts above. A checksum fault belongs only to the checksum
// form, and type3Magic must be one of the three type-3 magics. Entries are allowed only in type 2,
// header texts are refused in a raw image, and a marker image cannot be truncated. A size of (1 <<
// 24) + 5 gives L = 1 << 24, which does not fit while the form's first byte stays zero.
INSTANTIATE_TEST_SUITE_P(
    Refused, FirmwareRefusedTest,
    testing::Values(RefusedCase{"checksum fault on a package",
                                With(Small(FirmwareKind::kPackage0),
                                     [](FirmwareRecipe* s) { s->fault = FirmwareFault::kBadChecksum; })},
                    RefusedCase{"a type-3 package with another magic",
                                With(Small(FirmwareKind::kPackage3),
                                     [](FirmwareRecipe* s) { s->type3Magic = devsim::kPackageType1Magic; })},
                    RefusedCase{"files outside a type-2 package", With(Small(FirmwareKind::kPackage1),
                                                                       [](FirmwareRecipe* s) {
                                                                           s->entries = {{false, "x", "1"}};
                                                                       })},
                    RefusedCase{"header texts in a raw image", With(Small(FirmwareKind::kRawMarker),
                                                                    [](FirmwareRecipe* s) { s->model = "M"; })},
                    RefusedCase{"truncating a raw image with marker",
                                With(Small(FirmwareKind::kRawMarker),
                                     [](FirmwareRecipe* s) { s->fault = FirmwareFault::kTruncated; })},
                    RefusedCase{"a checksum-form length with a non-zero first byte",
                                With(Small(FirmwareKind::kRawChecksum),
                                     [](FirmwareRecipe* s) { s->size = (1u << 24) + 5; })}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return "case" + std::to_string(info.index); });

std::string ReadFile(const std::string& path) {
    // Opened in binary mode so no line-ending translation can change the bytes.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// Every kind, so the size test covers package and raw forms alike.
const FirmwareKind kAllKinds[] = {FirmwareKind::kPackage0,  FirmwareKind::kPackage1,
                                  FirmwareKind::kPackage2,  FirmwareKind::kPackage3,
                                  FirmwareKind::kRawMarker, FirmwareKind::kRawChecksum};

// Sizes across the writer's 1 MiB blocks: the file on disk is the described one, of the size asked.
TEST(FirmwareSizeTest, EveryKindReachesTheSizeAsked) {
    // 3 MiB + 7 crosses several 1 MiB blocks and ends in a partial one. The file MakeFirmwareFile
    // writes must also equal what BuildFirmware gives for the same recipe.
    ScopedTempDir dir("firmware-writer");
    constexpr uint64_t kSize = (3u << 20) + 7;
    for (FirmwareKind kind : kAllKinds) {
        FirmwareRecipe recipe;
        recipe.kind = kind;
        recipe.size = kSize;
        SCOPED_TRACE(static_cast<int>(kind));
        const std::string content = ReadFile(lab::MakeFirmwareFile(dir.path(), "fw", recipe));
        ASSERT_EQ(content.size(), kSize);
        FirmwareBytes bytes;
        std::string error;
        ASSERT_TRUE(devsim::BuildFirmware(recipe, &bytes, &error)) << error;
        // Comparing with == keeps a failure from printing megabytes of both values, as EXPECT_EQ
        // would.
        EXPECT_TRUE(content == bytes.ToString()) << "the same recipe gave other bytes";
    }
}

// In the checksum form all bytes, length bytes included, add up to 0 modulo 256. Byte 0 is zero,
// bytes 1 to 3 hold L with the most significant byte first, and the size is L + 5. The default
// version, PN2100-SETR-0104a, follows at offset 4 between zero bytes, 19 bytes in all.
TEST(FirmwareSizeTest, LargeChecksumFormAddsUpToZeroWithItsLength) {
    FirmwareRecipe recipe;
    recipe.kind = FirmwareKind::kRawChecksum;
    recipe.size = (5u << 20) + 3;
    FirmwareBytes bytes;
    std::string error;
    ASSERT_TRUE(devsim::BuildFirmware(recipe, &bytes, &error)) << error;
    const std::string content = bytes.ToString();
    ASSERT_EQ(content.size(), recipe.size);
    uint8_t sum = 0;
    for (unsigned char byte : content)
        sum = static_cast<uint8_t>(sum + byte);
    EXPECT_EQ(sum, 0);
    // The length is read most significant byte first from bytes 1 to 3, the reverse of the package
    // records.
    const uint32_t length = (uint32_t{static_cast<unsigned char>(content[1])} << 16) |
                            (uint32_t{static_cast<unsigned char>(content[2])} << 8) |
                            static_cast<unsigned char>(content[3]);
    EXPECT_EQ(content[0], '\0');
    EXPECT_EQ(length + 5u, recipe.size);
    EXPECT_EQ(content.substr(4, 19), std::string("\0PN2100-SETR-0104a\0", 19));
}

// The bulk must not be something a compressor or a cache could shorten: nearly every byte value occurs in
// any 64 KiB of it, and it does not repeat itself.
TEST(FirmwareSizeTest, BulkLooksRandom) {
    FirmwareRecipe recipe;
    recipe.kind = FirmwareKind::kRawMarker;
    recipe.size = 1u << 20;
    FirmwareBytes bytes;
    std::string error;
    ASSERT_TRUE(devsim::BuildFirmware(recipe, &bytes, &error)) << error;
    const std::string content = bytes.ToString();
    // A 64 KiB window from the middle (offset 512 KiB) must contain all 256 byte values, and the
    // 64 bytes at offset 1000 must not recur anywhere after.
    const std::string window = content.substr(1u << 19, 1u << 16);
    EXPECT_EQ(std::set<char>(window.begin(), window.end()).size(), 256u);
    EXPECT_EQ(content.find(content.substr(1000, 64), 1001), std::string::npos);
}

// The marker text starts at offset 300, and its 10 bytes put the version at 310, ending in a zero
// byte. The first four bytes must differ from all six package magics, so the file is not taken for
// a package.
TEST(FirmwareMarkerTest, MarkerStandsWhereAskedAfterBytesThatAreNoMagic) {
    FirmwareRecipe recipe;
    recipe.kind = FirmwareKind::kRawMarker;
    recipe.markerOffset = 300;
    recipe.version = "PN3100-SETR-0201b";
    recipe.size = 4096;
    FirmwareBytes bytes;
    std::string error;
    ASSERT_TRUE(devsim::BuildFirmware(recipe, &bytes, &error)) << error;
    const std::string content = bytes.ToString();
    EXPECT_EQ(content.find("_FV_HEAD_:"), 300u);
    EXPECT_EQ(content.substr(310, 18), std::string("PN3100-SETR-0201b\0", 18));
    const std::string first = content.substr(0, 4);
    // These are the six magics of the layouts above: types 0, 1 and 2 and the three type-3 magics.
    // Each is stored least significant byte first, as AppendMagic writes it.
    for (uint32_t magic : {0xF51614DEu, 0x8C3937BFu, 0xB80425A3u, 0x27051956u, 0x30BCD8F4u, 0x76B539A9u}) {
        const std::string stored{static_cast<char>(magic & 0xFF), static_cast<char>((magic >> 8) & 0xFF),
                                 static_cast<char>((magic >> 16) & 0xFF), static_cast<char>(magic >> 24)};
        EXPECT_NE(first, stored);
    }
}

} // namespace
