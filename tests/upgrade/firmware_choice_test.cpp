// The checks of a chosen firmware file against the first device: model prefix, product code (four characters,
// two for a derivative brand), major number and version.
#include <gtest/gtest.h>

#include <fstream>

#include "lab/labkit/firmware_fixtures.h"
#include "tests/support/scoped_temp_dir.h"
#include "upgrade/firmware_choice.h"

namespace {

using upgrade::CheckFirmwareChoice;
using upgrade::FirmwareChoice;

// One table row. Its name is also the test's name, so it may hold only letters, digits and
// underscores. version is the chosen firmware's text and deviceName the first device's.
struct ChoiceCase {
    const char* name;
    const char* version;
    const char* deviceName;
    bool derivativeBrand;
    FirmwareChoice expected;
};

// The outcomes in the table: a differing model prefix or product code gives kModelUnmatched. A
// missing dash in either text gives kInvalid. A lower major gives kMajorOlder, as with 0099z
// against 0104a. A lower version within the same major gives kOlderAsk, and a version without a
// letter counts as older than one with "a". Text shorter than a full version, or empty, gives
// kModelUnmatched rather than kInvalid.
const ChoiceCase kChoiceCases[] = {
    {"same_version", "PN2100-SETR-0104a", "PN2100-SETR-0104a", false, FirmwareChoice::kAccept},
    {"newer_minor", "PN2100-SETR-0105a", "PN2100-SETR-0104a", false, FirmwareChoice::kAccept},
    {"newer_major", "PN2100-SETR-0200a", "PN2100-SETR-0104a", false, FirmwareChoice::kAccept},
    {"other_model_prefix", "PN2200-SETR-0104a", "PN2100-SETR-0104a", false, FirmwareChoice::kModelUnmatched},
    {"same_six_other_code", "PN2100-SETX-0104a", "PN2100-SETR-0104a", false, FirmwareChoice::kModelUnmatched},
    {"derivative_compares_two", "PN2100-SEXX-0104a", "PN2100-SETR-0104a", true, FirmwareChoice::kAccept},
    {"derivative_third_differs", "PN2100-SXTR-0104a", "PN2100-SETR-0104a", true, FirmwareChoice::kModelUnmatched},
    {"no_dash_in_firmware", "PN2100SETR0104a", "PN2100-SETR-0104a", false, FirmwareChoice::kInvalid},
    {"no_dash_in_device", "PN2100-SETR-0104a", "PN2100SETR0104a", false, FirmwareChoice::kInvalid},
    {"older_same_major_asks", "PN2100-SETR-0103a", "PN2100-SETR-0104a", false, FirmwareChoice::kOlderAsk},
    {"older_letter_asks", "PN2100-SETR-0104", "PN2100-SETR-0104a", false, FirmwareChoice::kOlderAsk},
    {"older_major_refused", "PN2100-SETR-0099z", "PN2100-SETR-0104a", false, FirmwareChoice::kMajorOlder},
    {"short_firmware_text", "PN21", "PN2100-SETR-0104a", false, FirmwareChoice::kModelUnmatched},
    {"empty_firmware_text", "", "PN2100-SETR-0104a", false, FirmwareChoice::kModelUnmatched},
    // Bytes above 0x7F compare as unsigned: 0xC3 is not smaller than "0".
    {"high_byte_not_older", "PN2100-SETR-\xC3" "104a", "PN2100-SETR-0104a", false, FirmwareChoice::kAccept},
};

class FirmwareChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// The expected value is written first, so gtest labels it as expected.
TEST_P(FirmwareChoiceTest, Checks) {
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(c.expected, CheckFirmwareChoice(c.version, c.deviceName, c.derivativeBrand));
}

// The last argument names each instance after its row.
INSTANTIATE_TEST_SUITE_P(Table, FirmwareChoiceTest, ::testing::ValuesIn(kChoiceCases),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

// The messages the front ends show, with their exact captions.
TEST(FirmwareChoiceTextTest, CaptionsAndTexts) {
    // Captions and texts are compared byte for byte, punctuation and wording included.
    EXPECT_STREQ("Invalid Firmware", upgrade::FirmwareChoice_Caption(FirmwareChoice::kModelUnmatched));
    EXPECT_STREQ("The model is unmatched.", upgrade::FirmwareChoice_Text(FirmwareChoice::kModelUnmatched));
    EXPECT_STREQ("Invalid firmware, please choose another one",
                 upgrade::FirmwareChoice_Text(FirmwareChoice::kInvalid));
    EXPECT_STREQ("The selected firmware major number is older than the current one, camera cannot be upgraded use "
                 "this firmware.",
                 upgrade::FirmwareChoice_Text(FirmwareChoice::kMajorOlder));
    EXPECT_STREQ("Upgrade to older firmware", upgrade::FirmwareChoice_Caption(FirmwareChoice::kOlderAsk));
    EXPECT_STREQ("The firmware you selected is older than the current one, do you really want to select this "
                 "firmware?",
                 upgrade::FirmwareChoice_Text(FirmwareChoice::kOlderAsk));
}

// The file's own version text decides: a package and a raw image of the lab's generator, and a file that is
// no firmware, which is invalid rather than another model.
TEST(FirmwareChoiceFileTest, IdentifiesTheFileFirst) {
    ScopedTempDir dir("firmware-choice");
    devsim::FirmwareRecipe package;
    package.kind = devsim::FirmwareKind::kPackage2;
    package.version = "PN2100-SETR-0103a";
    devsim::FirmwareRecipe raw;
    raw.kind = devsim::FirmwareKind::kRawChecksum;
    raw.version = "PN2100-SETR-0200a";
    // The generator builds real files, so the version has to be found inside each file rather than
    // passed in.
    const std::string packagePath = lab::MakeFirmwareFile(dir.path(), "older.pkg", package);
    const std::string rawPath = lab::MakeFirmwareFile(dir.path(), "newer.BIN", raw);
    const std::string junkPath = dir.path() + "/junk.pkg";
    std::ofstream(junkPath) << "not a firmware at all";

    std::string version;
    EXPECT_EQ(FirmwareChoice::kOlderAsk,
              upgrade::CheckFirmwareFile(packagePath, "PN2100-SETR-0104a", false, &version));
    EXPECT_EQ("PN2100-SETR-0103a", version);
    EXPECT_EQ(FirmwareChoice::kAccept, upgrade::CheckFirmwareFile(rawPath, "PN2100-SETR-0104a", false, &version));
    EXPECT_EQ("PN2100-SETR-0200a", version);
    // For a file that is not firmware the result is kInvalid, and the version out-parameter is
    // emptied. The value left by the previous call does not survive.
    EXPECT_EQ(FirmwareChoice::kInvalid, upgrade::CheckFirmwareFile(junkPath, "PN2100-SETR-0104a", false, &version));
    EXPECT_EQ("", version);
}

} // namespace
