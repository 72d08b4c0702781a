// Translating parameter names for the legacy families, the read value of their NTP switch, and the group
// listing.
#include "devctl/legacy/legacy_names.h"

#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>
#include <vector>

#include "base/os_result.h"
#include "devctl/legacy/legacy_items.h"
#include "devctl/legacy/legacy_name_data.h"
#include "devctl/legacy/legacy_name_tree.h"

namespace {

// The words of `name`, or false when it is longer than the table's names or has more words than they do.
bool SplitWords(const char* name, std::vector<std::string_view>* words) {
    // The scan stops at LEGACY_NAME_MAX + 1 characters, so a name of 257 or more characters is
    // rejected here without being read to its end.
    size_t length = strnlen(name, LEGACY_NAME_MAX + 1);
    if (length > LEGACY_NAME_MAX)
        return false;
    std::string_view rest(name, length);
    for (;;) {
        // The count is checked before each word is added, so ten words pass and an eleventh fails.
        // An empty name gives one empty word, and "a__b" gives an empty middle word; both go on to
        // the tree as they are.
        if (words->size() == LEGACY_NAME_WORDS_MAX)
            return false;
        size_t end = rest.find('_');
        // When no "_" is left, substr(0, npos) takes the rest as the last word.
        words->push_back(rest.substr(0, end));
        if (end == std::string_view::npos)
            return true;
        rest.remove_prefix(end + 1);
    }
}

bool KeepsItemsLate(int32_t family) {
    return family == 3 || family == 4;
}

int32_t CodeForFamily(int32_t code, int32_t family) {
    if (!KeepsItemsLate(family))
        return code;
    // This is a linear search of the late list. A code the list does not hold keeps its family 1
    // and 2 value.
    for (size_t i = 0; i < legacy::kLateFamilyCodeCount; ++i) {
        if (legacy::kLateFamilyCodes[i].code == code)
            return legacy::kLateFamilyCodes[i].lateCode;
    }
    return code;
}

} // namespace

int32_t LegacyNames_Translate(const char* name, int32_t family, int32_t* outCode, int32_t* outIndex) {
    if (!name || !outCode || !outIndex)
        return OS_E_BAD_ARGUMENT;
    std::vector<std::string_view> words;
    legacy::TreeMatch match{};
    // A split failure and a tree miss give the same code, and *outCode and *outIndex stay
    // untouched in both cases.
    if (!SplitWords(name, &words) || !legacy::MatchNameWords(words, &match))
        return LEGACY_E_NAME_NOT_IN_TABLE;
    *outCode = CodeForFamily(match.code, family);
    *outIndex = match.index;
    return OS_OK;
}

const char* LegacyNames_ValueForRead(int32_t code, const char* stored) {
    // Only the NTP switch is rewritten. A NULL stored value comes back as NULL.
    if (code != LEGACY_ITEM_NTP_ENABLED || !stored)
        return stored;
    // strcasecmp makes "YES", "yes" and "Yes" all give "3600".
    if (strcasecmp(stored, "yes") == 0)
        return "3600";
    if (strcasecmp(stored, "no") == 0)
        return "0";
    return stored;
}

const char* LegacyNames_ValueForWrite(const char* stored, const char* value) {
    struct Spelling {
        const char* on;
        const char* off;
    };
    // Comparison against these spellings is exact. A stored "No" with value "1" gives "Yes", while
    // a stored "yEs" matches none and the "1" is written unchanged.
    static const Spelling kSpellings[] = {{"YES", "NO"}, {"yes", "no"}, {"Yes", "No"}};
    if (!stored || !value)
        return value;
    // Only an exact "1" or "0" is translated, so "01" or "true" passes through as given.
    const bool on = strcmp(value, "1") == 0;
    if (!on && strcmp(value, "0") != 0)
        return value;
    for (const Spelling& spelling : kSpellings) {
        if (strcmp(stored, spelling.on) == 0 || strcmp(stored, spelling.off) == 0)
            return on ? spelling.on : spelling.off;
    }
    return value;
}

int32_t LegacyNames_ListGroup(const char* group, char* buffer, uint32_t* size) {
    if (!group || !buffer || !size)
        return OS_E_BAD_ARGUMENT;
    // The appended "_" stops group "server" from matching a name that begins "servers_".
    std::string prefix = std::string(group) + "_";
    std::vector<std::string_view> members;
    for (size_t i = 0; i < legacy::kListedNameCount; ++i) {
        std::string_view name = legacy::kListedNames[i];
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::string_view member = name.substr(prefix.size());
        // Only the next word is the member: for group "server", "server_i3_ftp_port" gives "i3".
        member = member.substr(0, member.find('_'));
        bool known = false;
        // This duplicate check keeps the first-seen order, so names listed twice give one member.
        for (std::string_view seen : members)
            known = known || seen == member;
        if (!known)
            members.push_back(member);
    }
    std::string list;
    for (std::string_view member : members) {
        list.append(member);
        list.push_back('\0');
    }
    // The final NUL ends the list. A group without members gives a list of one byte.
    list.push_back('\0');
    // The size is checked before any copy, so on overflow the buffer is left untouched and *size
    // reports the bytes needed.
    if (list.size() > *size) {
        *size = static_cast<uint32_t>(list.size());
        return LEGACY_E_GROUP_OVERFLOW;
    }
    std::memcpy(buffer, list.data(), list.size());
    *size = static_cast<uint32_t>(list.size());
    return OS_OK;
}
