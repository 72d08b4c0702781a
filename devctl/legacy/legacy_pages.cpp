#include "devctl/legacy/legacy_pages.h"

#include <strings.h>

#include <cctype>

namespace {

constexpr uint32_t kMaxPort = 65535;

// Where `needle` next occurs in `text` from `from` on, without regard to case (npos when it does not).
size_t FindNoCase(const std::string& text, const std::string& needle, size_t from) {
    for (size_t i = from; i + needle.size() <= text.size(); ++i) {
        if (strncasecmp(text.c_str() + i, needle.c_str(), needle.size()) == 0)
            return i;
    }
    return std::string::npos;
}

// The text of attribute `name` ("name=" then an optional quote) inside `tag`, up to the closing quote, or
// to a space or the tag's end when it has none.
bool AttributeValue(const std::string& tag, const std::string& name, std::string* out) {
    size_t pos = 0;
    while ((pos = FindNoCase(tag, name + "=", pos)) != std::string::npos) {
        // A whole attribute name: at the start of the tag or after a space.
        if (pos > 0 && !std::isspace(static_cast<unsigned char>(tag[pos - 1]))) {
            ++pos;
            continue;
        }
        size_t start = pos + name.size() + 1;
        const char quote = start < tag.size() && (tag[start] == '"' || tag[start] == '\'') ? tag[start] : 0;
        if (quote)
            ++start;
        size_t end = start;
        while (end < tag.size() && (quote ? tag[end] != quote
                                          : !std::isspace(static_cast<unsigned char>(tag[end])) &&
                                                tag[end] != '>' && tag[end] != '/'))
            ++end;
        if (quote && end == tag.size())
            return false; // the value has no closing quote
        *out = tag.substr(start, end - start);
        return true;
    }
    return false;
}

} // namespace

bool LegacyPages_ConfigText(const std::string& page, std::string* out) {
    static const std::string kTag = "textarea name";
    static const std::string kTagEnd = "readonly>";
    static const std::string kClose = "</textarea>";
    size_t pos = 0;
    while ((pos = page.find(kTag, pos)) != std::string::npos) {
        const size_t tagEnd = page.find('>', pos);
        if (tagEnd == std::string::npos)
            return false;
        const size_t start = tagEnd + 1;
        pos = start;
        if (start < kTagEnd.size() || page.compare(start - kTagEnd.size(), kTagEnd.size(), kTagEnd) != 0)
            continue;
        const size_t close = page.find(kClose, start);
        if (close == std::string::npos)
            return false;
        *out = page.substr(start, close - start);
        return true;
    }
    return false;
}

bool LegacyPages_FtpPort(const std::string& page, uint32_t* port) {
    size_t pos = 0;
    while ((pos = FindNoCase(page, "<input", pos)) != std::string::npos) {
        const size_t tagEnd = page.find('>', pos);
        if (tagEnd == std::string::npos)
            return false;
        const std::string tag = page.substr(pos, tagEnd - pos + 1);
        pos = tagEnd;
        std::string name;
        if (!AttributeValue(tag, "name", &name) || strncasecmp(name.c_str(), "ftpp", 4) != 0)
            continue;
        std::string value;
        return AttributeValue(tag, "value", &value) && LegacyPages_PortNumber(value, port);
    }
    return false;
}

bool LegacyPages_PortNumber(const std::string& text, uint32_t* port) {
    if (text.empty() || text.size() > 5)
        return false;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value == 0 || value > kMaxPort)
        return false;
    *port = value;
    return true;
}
