/*
 * Turns a legacy device's model name into its family number: a brand prefix gives 2 at once, else
 * the name is rewritten in place by the brand rules and its third character is looked up in a
 * small table.
 */
#include "devctl/adapter/model_family.h"

#include <string.h>
#include <strings.h>

#include "brand/brand.h"
#include "devctl/adapter/server_types.h"

namespace {

constexpr size_t kPrefixLength = 6;

struct ThirdCharacterFamily {
    char character;
    int32_t family;
};

const ThirdCharacterFamily kByThirdCharacter[] = {{'7', 1}, {'6', 2}, {'3', 3}, {'2', 4}};

bool HasFamilyTwoPrefix(const char* modelName, uint32_t size) {
    if (strnlen(modelName, size) < kPrefixLength)
        return false;
    for (const char* prefix : brand::kLegacyFamilyTwoPrefixes) {
        if (strncasecmp(modelName, prefix, kPrefixLength) == 0)
            return true;
    }
    return false;
}

} // namespace

int32_t ServerFamily_FromModelName(char* modelName, uint32_t size) {
    if (!modelName || size == 0)
        return SERVER_FAMILY_UNKNOWN_LEGACY;
    if (HasFamilyTwoPrefix(modelName, size))
        return 2;
    // Runs only after the prefix test, so the prefix is matched on the name as reported; the
    // caller keeps the rewritten name.
    brand::CorrectLegacyModelName(modelName, size);
    if (strnlen(modelName, size) < 3)
        return SERVER_FAMILY_UNKNOWN_LEGACY;
    for (const ThirdCharacterFamily& entry : kByThirdCharacter) {
        if (modelName[2] == entry.character)
            return entry.family;
    }
    return SERVER_FAMILY_UNKNOWN_LEGACY;
}
