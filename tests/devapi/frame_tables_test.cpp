// The model family from a legacy model name, and the texts of the public result codes.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "base/os_result.h"
#include "brand/brand.h"
#include "devctl/adapter/model_family.h"
#include "devctl/api/server_result.h"
#include "devctl/http/device_http_result.h"
#include "devctl/legacy/legacy_result.h"
#include "devctl/param/param_result.h"

namespace {

struct ModelCase {
    std::string model;
    int32_t family;
    std::string rewritten;
};

TEST(ModelFamily, FromTheModelName) {
    const brand::LegacyModelRule& choosing = brand::kLegacyModelRules[0];
    const brand::LegacyModelRule& fixed = brand::kLegacyModelRules[1];
    std::string familyTwo = brand::kLegacyFamilyTwoPrefixes[0];
    std::string lowerFamilyTwo = brand::kLegacyFamilyTwoPrefixes[4];
    for (char& ch : lowerFamilyTwo)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const ModelCase cases[] = {
        {"AB7000", 1, "AB7000"},
        {"AB6000", 2, "AB6000"},
        {"AB3000", 3, "AB3000"},
        {"AB2000", 4, "AB2000"},
        {"AB5000", -1, "AB5000"},
        {"AB", -1, "AB"},
        {"", -1, ""},
        // The second generation's prefixes win over the third character, in any case.
        {familyTwo + "-X", 2, familyTwo + "-X"},
        {lowerFamilyTwo, 2, lowerFamilyTwo},
        // The old names are rewritten in place; the successors' third characters decide.
        {std::string(choosing.matched), 3, std::string(choosing.replacement)},
        {std::string(choosing.matched) + "-XA", 3, std::string(choosing.replacementIfNinthIsA) + "-XA"},
        {std::string(choosing.matched) + "-XB", 3, std::string(choosing.replacement) + "-XB"},
        {std::string(fixed.matched), 4, std::string(fixed.replacement)},
    };
    for (const ModelCase& c : cases) {
        char model[64] = {};
        c.model.copy(model, sizeof model - 1);
        EXPECT_EQ(ServerFamily_FromModelName(model, sizeof model), c.family) << c.model;
        EXPECT_EQ(std::string(model), c.rewritten) << c.model;
    }
    // No name at all fits no generation.
    EXPECT_EQ(ServerFamily_FromModelName(nullptr, 64), -1);
}

TEST(ServerResult, EveryCodeHasAText) {
    for (int32_t code :
         {SERVER_OK, SERVER_E_NO_MANAGER_SLOT, SERVER_E_NOT_THIS_FAMILY, SERVER_MORE_DATA,
          (int32_t)0x80080012, (int32_t)0x80070042, (int32_t)0x8007008C, (int32_t)0x12345678}) {
        ASSERT_NE(ServerResult_Text(code), nullptr);
        EXPECT_GT(std::string(ServerResult_Text(code)).size(), 3u) << std::hex << code;
    }
    EXPECT_STREQ(ServerResult_Text(SERVER_E_NO_MANAGER_SLOT), "no free manager slot");
}

// A code the public layer passes through unchanged reads as the library that owns its range names it.
TEST(ServerResult, InnerCodesReadAsTheirOwnerNamesThem) {
    const struct {
        int32_t code;
        const char* (*ownerText)(int32_t);
    } cases[] = {
        {PARAM_E_NOT_FOUND, ParamResult_Text},
        {(int32_t)0x8008FFFF, ParamResult_Text},
        {DEVICE_HTTP_E_CLOSED_EARLY, DeviceHttpResult_Text},
        {DEVICE_HTTP_E_FORBIDDEN, DeviceHttpResult_Text},
        {OS_E_UNRESOLVED, OSResult_Text},
        {OS_E_SHUTTING_DOWN, OSResult_Text},
        {LEGACY_E_NOT_OPENED, LegacyResult_Text},
        {LEGACY_TRANSPORT_E_STATUS, LegacyResult_Text},
        {(int32_t)0x12345678, OSResult_Text},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(ServerResult_Text(c.code), c.ownerText(c.code)) << std::hex << c.code;
    // The legacy library names every code of its header; the rest it leaves to the porting layer.
    const std::string unknown = OSResult_Text(0x12345);
    for (int32_t code : {LEGACY_STATUS_CONNECT_FAILED, LEGACY_STATUS_206, LEGACY_TRANSPORT_E_AUTH,
                         LEGACY_TRANSPORT_E_TIMEOUT, LEGACY_TRANSPORT_E_NOT_FOUND, LEGACY_E_FTP_REFUSED,
                         LEGACY_E_UNKNOWN_NAME, LEGACY_E_NAME_ABSENT})
        EXPECT_NE(LegacyResult_Text(code), unknown) << std::hex << code;
    EXPECT_STREQ(LegacyResult_Text(OS_E_BAD_ARGUMENT), OSResult_Text(OS_E_BAD_ARGUMENT));
}

} // namespace
