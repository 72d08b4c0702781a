// The data behind the legacy name table: the name patterns the decision tree is built from, and the fixed
// list of names the group listing walks.
#ifndef SETROVA_LEGACY_NAME_DATA_H
#define SETROVA_LEGACY_NAME_DATA_H

#include <cstddef>
#include <cstdint>

namespace legacy {

// One translatable name: its words joined by "_", the item code it gives (the code of families 1 and 2),
// and, when one word is an index, that word's range. An index word is written as its letters followed by
// "#" ("server_i#_ftp_port") and matches those letters followed by a decimal number without leading zeros
// in [firstIndex, firstIndex + indexCount); the number is the item index. A name without an index word
// gives index 0.
struct NamePattern {
    const char* pattern;
    int32_t code;
    int32_t firstIndex = 0;
    int32_t indexCount = 0;
};
extern const NamePattern kNamePatterns[];
extern const size_t kNamePatternCount;

// Families 3 and 4 keep some items elsewhere: a name whose pattern gives `code` gives `lateCode` there.
struct LateFamilyCode {
    int32_t code;
    int32_t lateCode;
};
extern const LateFamilyCode kLateFamilyCodes[];
extern const size_t kLateFamilyCodeCount;

// The names the group listing walks, spelled and ordered as the devices' own list (two of them twice).
extern const char* const kListedNames[];
extern const size_t kListedNameCount;

} // namespace legacy

#endif
