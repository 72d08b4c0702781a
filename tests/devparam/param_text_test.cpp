// The texts of the parameter layer that need no store: full names with the group prefix, percent escaping,
// and the model name taken from the firmware version.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "base/os_result.h"
#include "devctl/adapter/param_escape.h"
#include "devctl/param/param_model_name.h"
#include "devctl/param/param_name.h"
#include "devctl/param/param_result.h"

namespace {

// Tests text helpers that need no store: ParamName_Compose joins an optional prefix and a name
// with _ and validates the result, ParamEscape_Value percent-escapes a value byte by byte into a
// bounded buffer, and ParamModelName_FromStore takes a model name from the firmware version entry
// of raw reply text.
const std::string k127(127, 'n');
const std::string k128(128, 'n');
const std::string k129(129, 'n');
const std::string kPrefix63(63, 'p');

struct NameCase {
    const char* label;
    std::string prefix;
    std::string name;
    int32_t result;
    std::string fullName;
};

// A full name holds at most 128 characters: 63 + 1 + 64 = 128 fits, 63 + 1 + 65 = 129 does not,
// and a 128 prefix with _ and a makes 130. The edge rule for _ and . comes first, so _ plus 129
// characters gives PARAM_E_BAD_NAME.
const NameCase kNameCases[] = {
    {"plain name", "", "system_hostname", 0, "system_hostname"},
    {"prefix joined with _", "network_pppoe", "user", 0, "network_pppoe_user"},
    {"leading _", "", "_system", PARAM_E_BAD_NAME, ""},
    {"trailing _", "", "system_", PARAM_E_BAD_NAME, ""},
    {"leading .", "", ".system", PARAM_E_BAD_NAME, ""},
    {"trailing .", "", "system.", PARAM_E_BAD_NAME, ""},
    {"inner . and _ are fine", "", "a.b_c", 0, "a.b_c"},
    {"empty name", "", "", PARAM_E_BAD_NAME, ""},
    {"empty name after a prefix", "network_pppoe", "", PARAM_E_BAD_NAME, ""},
    {"128 characters fit", "", k128, 0, k128},
    {"129 characters do not", "", k129, PARAM_E_NAME_TOO_LONG, ""},
    {"prefix, _ and name make 128", kPrefix63, std::string(64, 'n'), 0,
     kPrefix63 + "_" + std::string(64, 'n')},
    {"prefix, _ and name make 129", kPrefix63, std::string(65, 'n'), PARAM_E_NAME_TOO_LONG, ""},
    {"a prefix of 128 leaves no room", k128, "a", PARAM_E_NAME_TOO_LONG, ""},
    {"the edge rule is checked first", "", "_" + k129, PARAM_E_BAD_NAME, ""},
};

class NameCompose : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameCompose, ValidatesAndJoins) {
    const NameCase& c = GetParam();
    SCOPED_TRACE(c.label);
    // full is compared only on success.
    char full[PARAM_NAME_SIZE] = "unchanged";
    EXPECT_EQ(c.result, ParamName_Compose(c.prefix.c_str(), c.name.c_str(), full, sizeof(full)));
    if (c.result == 0) {
        EXPECT_EQ(c.fullName, full);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NameCompose, ::testing::ValuesIn(kNameCases));

struct EscapeCase {
    const char* label;
    std::string input;
    std::string output;
};

// Only letters, digits, - . _ and the high bytes of UTF-8 pass; every other byte becomes % and two
// lowercase hex digits. A lone lead byte never swallows the byte after it, so the & behind it is
// still escaped.
const EscapeCase kEscapeCases[] = {
    {"letters, digits, - . _ pass", "Az09-._", "Az09-._"},
    {"space and comma", "a b,c", "a%20b%2cc"},
    {"protocol characters", "&=?'%+/\r\n#", "%26%3d%3f%27%25%2b%2f%0d%0a%23"},
    {"control and DEL bytes", std::string("\x01\x7f", 2), "%01%7f"},
    {"UTF-8 passes as it is", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9%20\xE2\x82\xAC"},
    {"a broken sequence cannot smuggle an &", "\xC3&system_reset=1", "\xC3%26system_reset%3d1"},
    {"a lead byte at the end stops at the end", "a\xC3", "a\xC3"},
};

class Escape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escape, EscapesByteByByte) {
    const EscapeCase& c = GetParam();
    SCOPED_TRACE(c.label);
    char out[64];
    size_t length = 0;
    // length gets the escaped byte count, not counting the terminator that follows it.
    ASSERT_EQ(0, ParamEscape_Value(c.input.c_str(), out, sizeof(out), &length));
    EXPECT_EQ(c.output, std::string(out, length));
    EXPECT_EQ('\0', out[length]);
}

INSTANTIATE_TEST_SUITE_P(Cases, Escape, ::testing::ValuesIn(kEscapeCases));

TEST(Escape, RefusesWhatDoesNotFit) {
    char out[8];
    EXPECT_EQ(OS_E_BAD_ARGUMENT, ParamEscape_Value("a b c", out, sizeof(out), nullptr)) << "needs 11 bytes";
    // A refused value leaves out as an empty string.
    EXPECT_STREQ("", out);
    // Seven bytes and the terminator fill the eight-byte buffer exactly.
    EXPECT_EQ(0, ParamEscape_Value("abcdefg", out, sizeof(out), nullptr));
    std::string longest(PARAM_ESCAPE_INPUT_MAX, 'a');
    std::string big(PARAM_ESCAPE_INPUT_MAX + 1, 'a');
    char wide[PARAM_ESCAPE_INPUT_MAX + 2];
    EXPECT_EQ(0, ParamEscape_Value(longest.c_str(), wide, sizeof(wide), nullptr));
    // MAX + 1 bytes and a terminator would still fit in wide, so this refusal comes from the input
    // limit, not the buffer.
    EXPECT_EQ(OS_E_BAD_ARGUMENT, ParamEscape_Value(big.c_str(), wide, sizeof(wide), nullptr));
}

struct ModelCase {
    const char* label;
    std::string store;
    uint32_t size;
    int32_t result;
    const char* model;
};

// The version is cut before its second -, or taken whole with fewer dashes. N/A, an empty or a
// missing entry returns 0 and leaves the buffer alone. A cut keeps size - 1 characters:
// LONGMODEL-ACME into 5 gives LONG, while ABC-D exactly fills 6 bytes.
const ModelCase kModelCases[] = {
    {"text before the second -", "system_info_firmwareversion='MD7-ACME-0104a'\r\n", 64, 0, "MD7-ACME"},
    {"one - gives the whole version", "system_info_firmwareversion='MD7-0104'\r\n", 64, 0, "MD7-0104"},
    {"no - gives the whole version", "system_info_firmwareversion='MD7'\r\n", 64, 0, "MD7"},
    {"N/A leaves the name", "system_info_firmwareversion='N/A-x-y'\r\n", 64, 0, "keep"},
    {"empty leaves the name", "system_info_firmwareversion=''\r\n", 64, 0, "keep"},
    {"missing leaves the name", "system_hostname='cam'\r\n", 64, 0, "keep"},
    {"cut to the buffer", "system_info_firmwareversion='LONGMODEL-ACME-1'\r\n", 5, PARAM_E_MODEL_NAME_CUT,
     "LONG"},
    {"exactly fits", "system_info_firmwareversion='ABC-D-1'\r\n", 6, 0, "ABC-D"},
    {"a version longer than 1023 is read as far as it goes",
     "system_info_firmwareversion='" + std::string(2000, 'M') + "'\r\n", 64, PARAM_E_MODEL_NAME_CUT,
     "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"},
};

class ModelName : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ModelName, ComesFromTheFirmwareVersion) {
    const ModelCase& c = GetParam();
    SCOPED_TRACE(c.label);
    char model[64] = "keep";
    // Works on the raw reply text and its length, with no store around it.
    EXPECT_EQ(c.result, ParamModelName_FromStore(c.store.c_str(), c.store.size(), model, c.size));
    EXPECT_STREQ(c.model, model);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModelName, ::testing::ValuesIn(kModelCases));

} // namespace
