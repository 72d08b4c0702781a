// Name rules, searching, entity decoding and escaping shared by the parser, the getters and the editor.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "devctl/sysinfo/xml_internal.h"

namespace xmldoc {

namespace {

struct Entity {
    const char* name; // between "&" and ";"
    char character;
};

// The only entities expanded: numeric references and declared entities stay as written, so a document
// from the LAN can never grow while it is read.
constexpr Entity kEntities[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};

// Gives the entity that Escape writes for c, or nullptr when c is copied unchanged. A double quote
// is escaped only when quote is set, and an apostrophe never is.
const char* EntityFor(char c, bool quote) {
    switch (c) {
    case '<':
        return "&lt;";
    case '&':
        return "&amp;";
    case '>':
        return "&gt;";
    case '"':
        return quote ? "&quot;" : nullptr;
    default:
        return nullptr;
    }
}

} // namespace

// Lists the characters that end a tag or attribute name: whitespace, '=', '/', both brackets and
// '>'. NameLength and IsWritableName use this same set.
bool EndsName(char c) {
    return IsSpace(c) || c == '=' || c == '/' || c == '[' || c == ']' || c == '>';
}

// Returns 0 when text[from] already ends a name, or when from is at or past length, because at
// then never moves.
uint32_t NameLength(const char* text, uint32_t from, uint32_t length) {
    uint32_t at = from;
    while (at < length && !EndsName(text[at]))
        ++at;
    return at - from;
}

uint32_t TagNameLength(const XmlDoc* doc, int32_t node) {
    // A node's start is its '<', so the name is read from the next character; "<item a=" gives 4.
    return NameLength(doc->buffer, doc->nodes[node].start + 1, doc->length);
}

bool IsShortForm(const XmlNode& node) {
    // Short form is recognised only by closeStart being equal to end.
    return node.closeStart == node.end;
}

// Accepts 1 to XMLDOC_TAG_MAX bytes. Bytes above 0x7f pass the unsigned test, so multi-byte UTF-8
// names are allowed.
bool IsWritableName(const char* name) {
    size_t length = std::strlen(name);
    if (length == 0 || length > XMLDOC_TAG_MAX)
        return false;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c <= ' ' || c == 0x7f || EndsName(name[i]) || std::strchr("<&\"'!?", name[i]) != nullptr)
            return false;
    }
    return true;
}

bool StartsWith(const char* text, uint32_t at, uint32_t length, const char* pattern) {
    size_t count = std::strlen(pattern);
    // Checking at <= length first keeps length - at from wrapping. At 8 in a text of 10, only
    // patterns of at most 2 characters can match.
    return at <= length && length - at >= count && std::memcmp(text + at, pattern, count) == 0;
}

// Returns length, not a sentinel, when the pattern is absent. Comparing the first character first
// avoids most strlen and memcmp calls.
uint32_t Find(const char* text, uint32_t from, uint32_t length, const char* pattern) {
    for (uint32_t at = from; at < length; ++at) {
        if (text[at] == pattern[0] && StartsWith(text, at, length, pattern))
            return at;
    }
    return length;
}

void SetError(XmlDoc* doc, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // A longer message is cut to fit doc->error and still ends in a NUL.
    std::vsnprintf(doc->error, sizeof doc->error, format, arguments);
    va_end(arguments);
}

// A buffer smaller than count + 1 gets the first size - 1 bytes. The cut is not reported, and the
// result is still XMLDOC_OK.
int32_t CopyOut(const char* text, uint32_t count, char* buffer, uint32_t size) {
    if (buffer == nullptr || size == 0)
        return XMLDOC_FAIL;
    OutText out(buffer, size);
    out.Put(text, count);
    return XMLDOC_OK;
}

void OutText::Put(char c) {
    // Once only the terminator's byte is left, further characters are dropped, so the text stays
    // terminated.
    if (used_ + 1 < size_) {
        buffer_[used_++] = c;
        buffer_[used_] = '\0';
    }
}

void OutText::Put(const char* text, uint32_t count) {
    // This relies on used_ staying below size_, which both overloads keep. Size 8 with 5 used
    // leaves room for 2.
    uint32_t room = size_ - 1 - used_;
    uint32_t taken = count < room ? count : room;
    std::memcpy(buffer_ + used_, text, taken);
    used_ += taken;
    buffer_[used_] = '\0';
}

// An unknown or unterminated reference, such as "&#60;" or "&amp" without ';', is copied byte by
// byte.
void DecodeEntities(const char* text, uint32_t from, uint32_t to, OutText& out) {
    uint32_t at = from;
    while (at < to) {
        const Entity* matched = nullptr;
        if (text[at] == '&') {
            for (const Entity& entity : kEntities) {
                size_t count = std::strlen(entity.name);
                // The range must hold '&', the name and ';'. For "&lt;" count is 2, so to - at
                // must exceed 3.
                if (to - at > count + 1 && std::memcmp(text + at + 1, entity.name, count) == 0 &&
                    text[at + 1 + count] == ';') {
                    matched = &entity;
                    break;
                }
            }
        }
        if (matched != nullptr) {
            out.Put(matched->character);
            // Skips '&', the name and ';': 4 bytes for &lt;, 6 for &quot;.
            at += static_cast<uint32_t>(std::strlen(matched->name)) + 2;
        } else {
            out.Put(text[at++]);
        }
    }
}

// With out null it only counts the escaped length, which is the room a later call with out needs.
// It never writes a terminator.
uint32_t Escape(const char* text, bool quote, char* out) {
    uint32_t count = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        const char* entity = EntityFor(*c, quote);
        uint32_t step = entity != nullptr ? static_cast<uint32_t>(std::strlen(entity)) : 1;
        if (out != nullptr) {
            if (entity != nullptr)
                std::memcpy(out + count, entity, step);
            else
                out[count] = *c;
        }
        count += step;
    }
    return count;
}

} // namespace xmldoc
