/*
 * Reads and writes single values in config.ini text by splitting it into lines, locating the
 * section and item with Locate, and rebuilding the text with Join after editing the line vector.
 * Every public call splits its own input again, so no state is shared between calls. The setters
 * validate their texts first and leave the text untouched when they refuse. Plain values, indexed
 * "(n)" lines and key/value pairs all use the same Place, whose end bounds every scan to the
 * item's section.
 */
#include "devctl/legacy/config_ini.h"

#include <strings.h>

#include <algorithm>
#include <vector>

#include "base/os_result.h"
#include "devctl/legacy/legacy_result.h"

namespace {

// One line of the text: as it came (written back unchanged) and without its CR (matched).
struct Line {
    // raw keeps the CR so that unchanged lines are written back byte for byte.
    std::string raw;
    std::string text;
};

std::vector<Line> SplitLines(const std::string& text) {
    std::vector<Line> lines;
    size_t start = 0;
    // A final LF yields no empty last line: "a\nb\n" gives two lines, while "a\n\nb" gives three.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        Line line{text.substr(start, end - start), {}};
        line.text = line.raw;
        if (!line.text.empty() && line.text.back() == '\r')
            line.text.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The name between `open` and `close` when the line starts with `open`.
bool NameBetween(const std::string& text, char open, char close, std::string* name) {
    if (text.empty() || text[0] != open)
        return false;
    const size_t end = text.find(close, 1);
    if (end == std::string::npos)
        return false;
    *name = text.substr(1, end - 1);
    return true;
}

// "(n)value": the index and where the value starts.
bool IndexedLine(const std::string& text, int32_t* index, size_t* valueStart) {
    // The size check needs at least "(", one digit and ")".
    if (text.size() < 3 || text[0] != '(')
        return false;
    size_t pos = 1;
    int64_t n = 0;
    // Accumulation stops once n exceeds INT32_MAX, so a long digit run cannot overflow the 64-bit
    // n, and such a line is then rejected. "(12)abc" gives index 12 and valueStart 4.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && n <= INT32_MAX)
        n = n * 10 + (text[pos++] - '0');
    if (pos == 1 || pos >= text.size() || text[pos] != ')' || n > INT32_MAX)
        return false;
    *index = static_cast<int32_t>(n);
    *valueStart = pos + 1;
    return true;
}

bool SafeText(const std::string& text) {
    // The three-character constructor puts the NUL into the set; a plain literal would stop before
    // it.
    return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

// Where an item lies in the lines. Positions are line numbers; `end` is the line that ends the section (the
// next section line, or the line count).
struct Place {
    bool sectionFound = false;
    size_t sectionLine = 0;
    bool itemFound = false;
    size_t itemLine = 0;
    size_t end = 0;
};

Place Locate(const std::vector<Line>& lines, const std::string& section, const std::string& item) {
    Place place;
    place.end = lines.size();
    std::string name;
    bool afterItem = false; // the line after an item line is its value, whatever it looks like
    for (size_t i = 0; i < lines.size(); ++i) {
        // Because this line is skipped, a value such as "[x]" or "<y>" is never taken for a
        // section or item, even outside the wanted section.
        if (afterItem) {
            afterItem = false;
            continue;
        }
        if (NameBetween(lines[i].text, '[', ']', &name)) {
            // Only the first matching section is searched, and its end is the next section line.
            if (place.sectionFound) {
                place.end = i;
                break;
            }
            // Section names match without regard to case, while item names below must match
            // exactly; the first matching item wins.
            if (name.size() == section.size() && strcasecmp(name.c_str(), section.c_str()) == 0) {
                place.sectionFound = true;
                place.sectionLine = i;
            }
        } else if (NameBetween(lines[i].text, '<', '>', &name)) {
            afterItem = true;
            if (place.sectionFound && !place.itemFound && name == item) {
                place.itemFound = true;
                place.itemLine = i;
            }
        }
    }
    return place;
}

std::string Join(const std::vector<Line>& lines) {
    std::string text;
    // Every line gets an LF, so a text without a final LF gains one on any write.
    for (const Line& line : lines)
        text += line.raw + "\n";
    return text;
}

Line MakeLine(const std::string& raw) {
    return Line{raw, raw};
}

std::string IndexedValue(int32_t index, const std::string& value) {
    return "(" + std::to_string(index) + ")" + value;
}

// The item's first line and the new section or item around it, in the forms the device writes.
std::string AppendedSection(const std::string& section, const std::string& item, const std::string& first) {
    // The leading LF puts an empty line between the old text and the new section.
    return "\n[" + section + "]\n<" + item + ">\n" + first + "\n";
}

// Adds an item with its lines where it is missing: right after its section line, or in a new section.
std::string AddItem(std::vector<Line> lines, const Place& place, const std::string& section,
                    const std::string& item, const std::vector<std::string>& itemLines) {
    if (!place.sectionFound) {
        std::string first;
        for (size_t i = 0; i < itemLines.size(); ++i)
            first += (i ? "\n" : "") + itemLines[i];
        return Join(lines) + AppendedSection(section, item, first);
    }
    std::vector<Line> added{MakeLine("<" + item + ">")};
    for (const std::string& line : itemLines)
        added.push_back(MakeLine(line));
    // The new item goes before the section's existing items.
    lines.insert(lines.begin() + static_cast<long>(place.sectionLine) + 1, added.begin(), added.end());
    return Join(lines);
}

// Sets line `at` to `raw`, or appends it when the text ends there.
void PutLine(std::vector<Line>* lines, size_t at, const std::string& raw) {
    // Appending happens when the item line is the last line of the text.
    if (at < lines->size())
        (*lines)[at] = MakeLine(raw);
    else
        lines->push_back(MakeLine(raw));
}

} // namespace

int32_t ConfigIni_GetValue(const std::string& text, const std::string& section, const std::string& item,
                           int32_t index, std::string* out) {
    const std::vector<Line> lines = SplitLines(text);
    const Place place = Locate(lines, section, item);
    if (!place.itemFound)
        return LEGACY_E_NAME_ABSENT;
    if (index == CONFIG_INI_NO_INDEX) {
        const size_t valueLine = place.itemLine + 1;
        *out = valueLine < lines.size() ? lines[valueLine].text : std::string();
        return OS_OK;
    }
    int32_t n = 0;
    size_t valueStart = 0;
    // The scan stops at the first line that is not "(n)", and the first line with the requested
    // index wins.
    for (size_t i = place.itemLine + 1; i < place.end && IndexedLine(lines[i].text, &n, &valueStart); ++i) {
        if (n == index) {
            *out = lines[i].text.substr(valueStart);
            return OS_OK;
        }
    }
    return LEGACY_E_NAME_ABSENT;
}

int32_t ConfigIni_SetValue(std::string* text, const std::string& section, const std::string& item,
                           int32_t index, const std::string& value) {
    // All validation runs before the text is split, so a refused call changes nothing.
    if (!text || (index < 0 && index != CONFIG_INI_NO_INDEX) || !SafeText(section) || !SafeText(item) ||
        !SafeText(value))
        return OS_E_BAD_ARGUMENT;
    std::vector<Line> lines = SplitLines(*text);
    const Place place = Locate(lines, section, item);
    const std::string newLine = index == CONFIG_INI_NO_INDEX ? value : IndexedValue(index, value);
    if (!place.itemFound) {
        *text = AddItem(std::move(lines), place, section, item, {newLine});
        return OS_OK;
    }
    size_t at = place.itemLine + 1;
    if (index != CONFIG_INI_NO_INDEX) {
        // Past every "(n)" line of a lower index; the one with this index is replaced.
        int32_t n = 0;
        size_t valueStart = 0;
        // With "(0)a" and "(2)c" under the item, setting index 1 stops at "(2)c". That line's
        // index is not 1, so "(1)v" is inserted before it.
        while (at < place.end && IndexedLine(lines[at].text, &n, &valueStart) && n < index)
            ++at;
        const bool replace = at < place.end && IndexedLine(lines[at].text, &n, &valueStart) && n == index;
        if (!replace) {
            lines.insert(lines.begin() + static_cast<long>(at), MakeLine(newLine));
            *text = Join(lines);
            return OS_OK;
        }
    }
    // Reached for a plain value or for a matching "(n)" line; a plain value replaces whatever line
    // follows the item.
    PutLine(&lines, at, newLine);
    *text = Join(lines);
    return OS_OK;
}

int32_t ConfigIni_GetPairValue(const std::string& text, const std::string& section, const std::string& item,
                               const std::string& key, std::string* out) {
    const std::vector<Line> lines = SplitLines(text);
    const Place place = Locate(lines, section, item);
    if (!place.itemFound)
        return LEGACY_E_NAME_ABSENT;
    std::string name;
    // Lines are taken in pairs from the one after the item, and i + 1 < end keeps each value line
    // inside the section. An item line in a key position ends the pairs. The first key position is
    // not checked, since the line after an item always belongs to it.
    for (size_t i = place.itemLine + 1; i + 1 < place.end; i += 2) {
        if (i > place.itemLine + 1 && NameBetween(lines[i].text, '<', '>', &name))
            break;
        // Keys are compared exactly, without their CR.
        if (lines[i].text == key) {
            *out = lines[i + 1].text;
            return OS_OK;
        }
    }
    return LEGACY_E_NAME_ABSENT;
}

int32_t ConfigIni_SetPairValue(std::string* text, const std::string& section, const std::string& item,
                               const std::string& key, const std::string& value) {
    if (!text || !SafeText(section) || !SafeText(item) || !SafeText(key) || !SafeText(value))
        return OS_E_BAD_ARGUMENT;
    std::vector<Line> lines = SplitLines(*text);
    const Place place = Locate(lines, section, item);
    if (!place.itemFound) {
        *text = AddItem(std::move(lines), place, section, item, {key, value});
        return OS_OK;
    }
    std::string name;
    size_t at = place.itemLine + 1;
    // The scan follows the same pairing rules as ConfigIni_GetPairValue.
    for (; at + 1 < place.end; at += 2) {
        if (at > place.itemLine + 1 && NameBetween(lines[at].text, '<', '>', &name))
            break;
        if (lines[at].text == key) {
            lines[at + 1] = MakeLine(value);
            *text = Join(lines);
            return OS_OK;
        }
    }
    lines.insert(lines.begin() + static_cast<long>(std::min(at, place.end)),
                 {MakeLine(key), MakeLine(value)});
    *text = Join(lines);
    return OS_OK;
}

std::string ConfigIni_TidyLineEnds(const std::string& text) {
    std::string tidy;
    tidy.reserve(text.size());
    // "a\r\r\nb" becomes "a\n\nb": the lone CR turns into LF, and the CR before an LF is dropped.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r')
            tidy += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n')
            tidy += '\n';
    }
    return tidy;
}
