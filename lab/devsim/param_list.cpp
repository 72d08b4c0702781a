/*
 * Keeps a device's name='value' parameters as an ordered list of pairs and converts them to and
 * from text. Parse reads the list, the two Render overloads write all or part of it back in the
 * same form, and Find and Set work by name. PercentDecode and ParseFormItems read the query and
 * body texts whose items name parameters.
 */
#include "lab/devsim/param_list.h"
#include "lab/devsim/hex_digit.h"

#include <sstream>

namespace devsim {
namespace {

void AppendEntry(std::string* text, const std::string& name, const std::string& value) {
    // Values are written as they stand, with no escaping of quotes.
    text->append(name).append("='").append(value).append("'\r\n");
}

} // namespace

bool ParamList::Parse(const std::string& text, ParamList* out, std::string* error) {
    // The list is built locally, so *out is left untouched when a line fails.
    ParamList list;
    std::istringstream lines(text);
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        size_t open = line.find("='");
        // The name ends at the first "='" and the value at the line's last character, so "a='x'y'"
        // gives name a and value x'y. The size check makes "a='" fail because its only quote is
        // the opening one.
        if (open == std::string::npos || open == 0 || line.back() != '\'' || line.size() < open + 3) {
            *error = "line " + std::to_string(lineNumber) + ": not of the form name='value'";
            return false;
        }
        list.entries_.emplace_back(line.substr(0, open), line.substr(open + 2, line.size() - open - 3));
    }
    *out = std::move(list);
    return true;
}

std::string ParamList::Render() const {
    std::string text;
    for (const auto& entry : entries_)
        AppendEntry(&text, entry.first, entry.second);
    return text;
}

std::string ParamList::Render(const std::vector<std::string>& names) const {
    std::string text;
    for (const std::string& name : names) {
        // An exact entry wins, and the group scan runs only when no entry has the name.
        if (const std::string* value = Find(name)) {
            AppendEntry(&text, name, *value);
            continue;
        }
        const std::string group = name + "_";
        for (const auto& entry : entries_) {
            if (entry.first.compare(0, group.size(), group) == 0)
                AppendEntry(&text, entry.first, entry.second);
        }
    }
    return text;
}

const std::string* ParamList::Find(const std::string& name) const {
    for (const auto& entry : entries_) {
        // With duplicate names, Find returns the first one and Set changes the first one.
        if (entry.first == name)
            return &entry.second;
    }
    return nullptr;
}

void ParamList::Set(const std::string& name, const std::string& value) {
    for (auto& entry : entries_) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    entries_.emplace_back(name, value);
}

std::string PercentDecode(const std::string& text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        int high = -1, low = -1;
        // i + 2 < size requires both hex digits to be present, so "%4" at the end is copied as is,
        // while "a%20b" becomes "a b".
        if (text[i] == '%' && i + 2 < text.size() && (high = HexDigitValue(text[i + 1])) >= 0 &&
            (low = HexDigitValue(text[i + 2])) >= 0) {
            decoded.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

std::vector<FormItem> ParseFormItems(const std::string& text) {
    std::vector<FormItem> items;
    size_t start = !text.empty() && text[0] == '?' ? 1 : 0;
    // The <= lets an item that ends at the text's end be read; after it, start passes size and the
    // loop ends.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string item = text.substr(start, end - start);
        if (!item.empty()) {
            FormItem parsed;
            // Splitting happens on the raw text before decoding, so %26 and %3D stay inside a name
            // or value. An item without '=' keeps its whole text as the name and an empty value.
            size_t equals = item.find('=');
            parsed.hasValue = equals != std::string::npos;
            parsed.name = PercentDecode(item.substr(0, equals));
            if (parsed.hasValue)
                parsed.value = PercentDecode(item.substr(equals + 1));
            items.push_back(parsed);
        }
        start = end + 1;
    }
    return items;
}

} // namespace devsim
