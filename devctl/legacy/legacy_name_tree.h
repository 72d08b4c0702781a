// The decision tree of the legacy name table, built once from the name patterns (legacy_name_data.h).
#ifndef SETROVA_LEGACY_NAME_TREE_H
#define SETROVA_LEGACY_NAME_TREE_H

#include <cstdint>
#include <string_view>
#include <vector>

namespace legacy {

struct TreeMatch {
    int32_t code;  // the pattern's code (families 1 and 2)
    int32_t index; // the index word's number, or 0
};

// Matches the words of a name against the tree; false when no pattern matches them all.
bool MatchNameWords(const std::vector<std::string_view>& words, TreeMatch* match);

} // namespace legacy

#endif
