// The model family from a legacy model name, and the texts of the public result codes.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "brand/brand.h"
#include "devctl/api/model_family.h"
#include "devctl/api/server_result.h"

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

} // namespace
