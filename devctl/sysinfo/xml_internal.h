// The document record behind XmlDoc and the helpers its source files share.
#ifndef SETROVA_XML_INTERNAL_H
#define SETROVA_XML_INTERNAL_H

#include <stdint.h>

#include "devctl/sysinfo/xml_doc.h"

// One element, as positions in the text buffer. Node 0 stands for the whole text (the top level), so index 0
// also means "none" for the main and child positions.
struct XmlNode {
    uint32_t start;      // the "<" of the start tag
    uint32_t tagEnd;     // just after the start tag's ">"
    uint32_t closeStart; // the "<" of the end tag; equals end for the short empty form
    uint32_t end;        // just after the end tag's ">"
    int32_t parent;
    int32_t firstChild;  // 0 for none
    int32_t nextSibling; // 0 for none
};

struct XmlDoc {
    XmlNode* nodes;
    int32_t capacity; // requested count + 2: the top-level node and one spare
    int32_t used;     // node 0 is always in use
    char* buffer;
    uint32_t size;
    uint32_t length;
    int32_t parent; // 0: the top level
    int32_t main;   // 0: none
    int32_t child;  // 0: none
    char error[XMLDOC_ERROR_MAX + 1];
};

namespace xmldoc {

// Whitespace as the documents use it: blank, tab, LF, CR.
inline bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
// A tag name runs up to whitespace, "=", "/", "[", "]", ">" or the end of the text.
bool EndsName(char c);
// Characters of the tag name starting at text[from], within length.
uint32_t NameLength(const char* text, uint32_t from, uint32_t length);
uint32_t TagNameLength(const XmlDoc* doc, int32_t node);
bool IsShortForm(const XmlNode& node);
// A name this module writes: 1 to XMLDOC_TAG_MAX printable characters that end no name and start no markup.
bool IsWritableName(const char* name);

// Position of the first `pattern` at or after `from`, or length when absent.
uint32_t Find(const char* text, uint32_t from, uint32_t length, const char* pattern);
bool StartsWith(const char* text, uint32_t at, uint32_t length, const char* pattern);

// Records a formatted error text (cut to XMLDOC_ERROR_MAX).
void SetError(XmlDoc* doc, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Copies text[from..from+count) into buffer, cut at size - 1 and NUL-terminated. -1 for no buffer.
int32_t CopyOut(const char* text, uint32_t count, char* buffer, uint32_t size);

// Appends characters to a caller's buffer, cutting at size - 1 and keeping it NUL-terminated.
class OutText {
  public:
    OutText(char* buffer, uint32_t size) : buffer_(buffer), size_(size) { buffer_[0] = '\0'; }
    void Put(char c);
    void Put(const char* text, uint32_t count);

  private:
    char* buffer_;
    uint32_t size_;
    uint32_t used_ = 0;
};

// Writes text[from..to) into out, turning the five named entities back into characters; any other
// "&" stays as it stands.
void DecodeEntities(const char* text, uint32_t from, uint32_t to, OutText& out);
// Bytes `text` takes once "<", "&", ">" (and, with quote set, '"') are written as entities; when out is not
// NULL the escaped text is written there.
uint32_t Escape(const char* text, bool quote, char* out);

} // namespace xmldoc

#endif
