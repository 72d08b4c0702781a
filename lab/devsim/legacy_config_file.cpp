/*
 * Keeps config.ini as a list of lines and edits that list in place, so every line an edit does not
 * touch comes back unchanged. Items() is the only parser: it pairs each "<name>" line with the
 * lines under it. Find, and through it every getter and setter, starts from a fresh Items() pass,
 * because each edit shifts line positions. Text() joins the lines again with LF.
 */
#include "lab/devsim/legacy_config_file.h"

#include <strings.h>

#include <sstream>

namespace devsim {
namespace {

// The name between `open` and `close` when the line is exactly that (a section or an item line).
std::optional<std::string> Bracketed(const std::string& line, char open, char close) {
    // At least the two brackets are needed, so "[]" yields an empty name.
    if (line.size() < 2 || line.front() != open || line.back() != close)
        return std::nullopt;
    return line.substr(1, line.size() - 2);
}

// The index of a "(n)value" line, or -1 when the line has no index.
int IndexOf(const std::string& line) {
    const size_t close = line.find(')');
    // For example, "(12)abc" gives 12, while "()x", "(1a)x" and "abc" give -1.
    if (line.empty() || line[0] != '(' || close == std::string::npos || close == 1)
        return -1;
    int index = 0;
    for (size_t i = 1; i < close; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return -1;
        index = index * 10 + (line[i] - '0');
    }
    return index;
}

std::string IndexedLine(int index, const std::string& value) {
    return "(" + std::to_string(index) + ")" + value;
}

bool IsHeading(const std::string& line) {
    return Bracketed(line, '[', ']') || Bracketed(line, '<', '>');
}

bool SameName(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

} // namespace

LegacyConfigFile::LegacyConfigFile(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // The trailing CR is dropped so that CR LF files match the same names, and Text() then
        // writes LF only.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines_.push_back(line);
    }
}

// The line right under an item is always its value, whatever it holds (a value may itself look like a
// heading); further lines belong to it up to the next heading.
std::vector<LegacyConfigFile::Item> LegacyConfigFile::Items() const {
    std::vector<Item> items;
    std::string section;
    // Items that come before the first section line get the section "".
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (const auto name = Bracketed(lines_[i], '[', ']')) {
            section = *name;
            continue;
        }
        const auto name = Bracketed(lines_[i], '<', '>');
        if (!name)
            continue;
        Item item{section, *name, i, {}};
        size_t next = i + 1;
        if (next < lines_.size())
            item.values.push_back(lines_[next++]);
        while (next < lines_.size() && !IsHeading(lines_[next]))
            item.values.push_back(lines_[next++]);
        items.push_back(item);
        // Resumes at the next heading once the loop increments. For example, "[A]", "<x>", "[B]"
        // makes "[B]" the value of x, not a section.
        i = next - 1;
    }
    return items;
}

std::optional<LegacyConfigFile::Item> LegacyConfigFile::Find(const std::string& section,
                                                             const std::string& item) const {
    // Returns a copy of the first case-insensitive match, so a repeated item is only ever seen at
    // its first place.
    for (const Item& candidate : Items()) {
        if (SameName(candidate.section, section) && SameName(candidate.name, item))
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> LegacyConfigFile::Get(const std::string& section, const std::string& item) const {
    const std::optional<Item> found = Find(section, item);
    if (!found)
        return std::nullopt;
    // An item on the file's last line has no value lines and reads as "".
    return found->values.empty() ? std::string() : found->values.front();
}

void LegacyConfigFile::Set(const std::string& section, const std::string& item, const std::string& value) {
    if (const std::optional<Item> found = Find(section, item)) {
        // Every value line of the item gives way to the one new line, so an indexed item becomes a
        // single plain value.
        const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(found->line + 1);
        lines_.erase(first, first + static_cast<std::ptrdiff_t>(found->values.size()));
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(found->line + 1), value);
        return;
    }
    // The new item ends its section: it goes before the next real section line (a value line never counts).
    bool inSection = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (const auto name = Bracketed(lines_[i], '[', ']')) {
            if (inSection) {
                lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(i), {"<" + item + ">", value});
                return;
            }
            inSection = SameName(*name, section);
        } else if (Bracketed(lines_[i], '<', '>')) {
            // Skipping the value line keeps a value such as "[X]" from being taken for a section.
            ++i; // its value line
        }
    }
    if (inSection) {
        lines_.insert(lines_.end(), {"<" + item + ">", value});
        return;
    }
    lines_.insert(lines_.end(), {"[" + section + "]", "<" + item + ">", value});
}

std::optional<std::string> LegacyConfigFile::GetIndexed(const std::string& section, const std::string& item,
                                                        int index) const {
    const std::optional<Item> found = Find(section, item);
    if (!found)
        return std::nullopt;
    for (const std::string& line : found->values) {
        if (IndexOf(line) == index)
            return line.substr(line.find(')') + 1);
    }
    return std::nullopt;
}

void LegacyConfigFile::SetIndexed(const std::string& section, const std::string& item, int index,
                                  const std::string& value) {
    const std::optional<Item> found = Find(section, item);
    if (!found) {
        Set(section, item, IndexedLine(index, value));
        return;
    }
    size_t at = found->line + 1;
    // When the item's only value line is empty, the indexed line replaces it instead of going
    // beside it.
    if (found->values.size() == 1 && found->values.front().empty()) {
        lines_[at] = IndexedLine(index, value); // an item left empty
        return;
    }
    for (const std::string& line : found->values) {
        const int lineIndex = IndexOf(line);
        if (lineIndex == index) {
            lines_[at] = IndexedLine(index, value);
            return;
        }
        // Stops at the first higher index to keep the order. With values (1)a and (3)c, index 2
        // goes where (3)c was. Unindexed lines give -1 and are stepped past for any index of 0 or
        // more.
        if (lineIndex > index)
            break;
        ++at;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), IndexedLine(index, value));
}

bool LegacyConfigFile::AddMissingFrom(const LegacyConfigFile& older) {
    bool added = false;
    for (const Item& item : older.Items()) {
        if (Find(item.section, item.name))
            continue;
        // Set with "" places "<name>" and a placeholder line where a new item belongs. The item is
        // found again for its line, and the placeholder is swapped for the value lines from
        // `older`.
        Set(item.section, item.name, "");
        const Item placed = *Find(item.section, item.name);
        const auto at = lines_.begin() + static_cast<std::ptrdiff_t>(placed.line + 1);
        lines_.erase(at);
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(placed.line + 1), item.values.begin(),
                      item.values.end());
        added = true;
    }
    return added;
}

std::string LegacyConfigFile::Text() const {
    std::string text;
    // Every line, the last one included, ends in LF.
    for (const std::string& line : lines_)
        text += line + "\n";
    return text;
}

} // namespace devsim
