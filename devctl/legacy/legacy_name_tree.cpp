// The decision tree: one node per word of the name patterns, children in pattern order. A node's word is
// either literal or an index word (letters and a number in a range); a node that ends a pattern carries
// its code. Matching walks the words from the root and backs up when a literal branch dead-ends, so
// "network_rtsp_s0_accessname" still reaches the index word "s#" beside the literal "s0" of the multicast
// names.
#include "devctl/legacy/legacy_name_tree.h"

#include <charconv>
#include <string>

#include "devctl/legacy/legacy_items.h"
#include "devctl/legacy/legacy_name_data.h"

namespace legacy {

namespace {

constexpr char kIndexMark = '#';

struct Node {
    std::string word;     // literal word, or the letters of an index word
    bool isIndex = false; // matches `word` followed by a number in [firstIndex, firstIndex + indexCount)
    int32_t firstIndex = 0;
    int32_t indexCount = 0;
    int32_t code = LEGACY_ITEM_NONE; // set when a pattern ends here
    std::vector<size_t> children;
};

class Tree {
  public:
    Tree() {
        nodes_.emplace_back(); // the root
        for (size_t i = 0; i < kNamePatternCount; ++i)
            Add(kNamePatterns[i]);
    }

    bool Match(const std::vector<std::string_view>& words, TreeMatch* match) const {
        return MatchFrom(0, words, 0, 0, match);
    }

  private:
    void Add(const NamePattern& pattern) {
        size_t at = 0;
        std::string_view rest = pattern.pattern;
        while (!rest.empty()) {
            size_t end = rest.find('_');
            at = Child(at, rest.substr(0, end), pattern);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
        nodes_[at].code = pattern.code;
    }

    // The child of `parent` for one pattern word, made when it is new.
    size_t Child(size_t parent, std::string_view patternWord, const NamePattern& pattern) {
        bool isIndex = !patternWord.empty() && patternWord.back() == kIndexMark;
        std::string_view word = isIndex ? patternWord.substr(0, patternWord.size() - 1) : patternWord;
        for (size_t child : nodes_[parent].children) {
            const Node& node = nodes_[child];
            if (node.word == word && node.isIndex == isIndex &&
                (!isIndex ||
                 (node.firstIndex == pattern.firstIndex && node.indexCount == pattern.indexCount)))
                return child;
        }
        Node node;
        node.word = std::string(word);
        node.isIndex = isIndex;
        if (isIndex) {
            node.firstIndex = pattern.firstIndex;
            node.indexCount = pattern.indexCount;
        }
        nodes_.push_back(std::move(node));
        nodes_[parent].children.push_back(nodes_.size() - 1);
        return nodes_.size() - 1;
    }

    // The number of an index word, or -1 when `word` is not the node's letters and a number in range.
    static int32_t IndexOf(const Node& node, std::string_view word) {
        if (word.size() <= node.word.size() || word.compare(0, node.word.size(), node.word) != 0)
            return -1;
        std::string_view digits = word.substr(node.word.size());
        if (digits.size() > 1 && digits.front() == '0')
            return -1; // "i00" is no spelling of index 0
        int32_t number = -1;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error != std::errc() || end != digits.data() + digits.size() || number < node.firstIndex ||
            number - node.firstIndex >= node.indexCount)
            return -1;
        return number;
    }

    bool MatchFrom(size_t at, const std::vector<std::string_view>& words, size_t next, int32_t index,
                   TreeMatch* match) const {
        const Node& node = nodes_[at];
        if (next == words.size()) {
            if (node.code == LEGACY_ITEM_NONE)
                return false;
            *match = TreeMatch{node.code, index};
            return true;
        }
        for (size_t child : node.children) {
            const Node& candidate = nodes_[child];
            int32_t childIndex = index;
            if (candidate.isIndex) {
                childIndex = IndexOf(candidate, words[next]);
                if (childIndex < 0)
                    continue;
            } else if (candidate.word != words[next]) {
                continue;
            }
            if (MatchFrom(child, words, next + 1, childIndex, match))
                return true;
        }
        return false;
    }

    std::vector<Node> nodes_;
};

} // namespace

bool MatchNameWords(const std::vector<std::string_view>& words, TreeMatch* match) {
    static const Tree tree; // built once, on first use; thread-safe from then on
    return tree.Match(words, match);
}

} // namespace legacy
