// Creating and releasing documents, the cursor, and reading names, data and attributes.
#include <cstdlib>
#include <cstring>
#include <new>

#include "devctl/sysinfo/xml_internal.h"

using namespace xmldoc;

namespace {

// A document without loaded text has no positions to read from.
bool HasBuffer(const XmlDoc* doc) {
    return doc != nullptr && doc->buffer != nullptr;
}

bool CanCopy(char* buffer, uint32_t size) {
    return buffer != nullptr && size > 0;
}

bool NameIs(const XmlDoc* doc, int32_t node, const char* name) {
    // A NULL name matches any element, which FindChildElem uses to take the first element.
    if (name == nullptr)
        return true;
    uint32_t length = TagNameLength(doc, node);
    // The tag name starts one byte after the element's "<".
    return std::strlen(name) == length &&
           std::memcmp(doc->buffer + doc->nodes[node].start + 1, name, length) == 0;
}

// The next child of `parent` after `after` (0: from the first) whose tag is `name`; 0 when none.
int32_t NextMatch(const XmlDoc* doc, int32_t parent, int32_t after, const char* name) {
    // Starting after `after` makes repeated finds walk forward through siblings; node 0 stands for
    // "none" throughout.
    int32_t node = after != 0 ? doc->nodes[after].nextSibling : doc->nodes[parent].firstChild;
    while (node != 0 && !NameIs(doc, node, name))
        node = doc->nodes[node].nextSibling;
    return node;
}

int32_t CopyTagName(XmlDoc* doc, int32_t node, char* buffer, uint32_t size) {
    if (!CanCopy(buffer, size))
        return XMLDOC_FAIL;
    // The buffer is emptied before the position check, so every failure past this point leaves an
    // empty text.
    buffer[0] = '\0';
    if (!HasBuffer(doc) || node == 0)
        return XMLDOC_E_NO_POSITION;
    return CopyOut(doc->buffer + doc->nodes[node].start + 1, TagNameLength(doc, node), buffer, size);
}

// Text and CDATA between the start and end tag; comments and processing instructions are left out.
int32_t CopyData(XmlDoc* doc, int32_t node, char* buffer, uint32_t size) {
    if (!CanCopy(buffer, size))
        return XMLDOC_FAIL;
    buffer[0] = '\0';
    if (!HasBuffer(doc) || node == 0)
        return XMLDOC_E_NO_POSITION;
    const XmlNode& element = doc->nodes[node];
    // An element with child elements yields no data, only XMLDOC_E_NOT_FOUND.
    if (element.firstChild != 0)
        return XMLDOC_E_NOT_FOUND;
    OutText out(buffer, size);
    const char* text = doc->buffer;
    uint32_t at = element.tagEnd;
    while (at < element.closeStart) {
        // Find returning closeStart or beyond means no markup is left, and the last text run is
        // the final one.
        uint32_t markup = Find(text, at, element.closeStart, "<");
        DecodeEntities(text, at, markup, out);
        if (markup >= element.closeStart)
            break;
        // The parser has checked that every section inside the element is closed before its end tag.
        if (StartsWith(text, markup, element.closeStart, "<![CDATA[")) {
            uint32_t close = Find(text, markup + 9, element.closeStart, "]]>");
            out.Put(text + markup + 9, close - (markup + 9));
            at = close + 3;
        } else if (StartsWith(text, markup, element.closeStart, "<!--")) {
            at = Find(text, markup + 4, element.closeStart, "-->") + 3;
        } else if (StartsWith(text, markup, element.closeStart, "<?")) {
            at = Find(text, markup + 2, element.closeStart, "?>") + 2;
        } else {
            // Any other markup is skipped through its ">".
            at = Find(text, markup, element.closeStart, ">") + 1;
        }
    }
    return XMLDOC_OK;
}

// One attribute of a start tag: its name and its value as they stand in the text.
struct Attribute {
    uint32_t name, nameLength;
    uint32_t value, valueLength;
};

// Reads the attribute at or after *at inside a start tag ending at `limit` (its ">"); false when none is
// left. Values may be quoted with either quote, or bare up to whitespace.
bool NextAttribute(const char* text, uint32_t* at, uint32_t limit, Attribute* attribute) {
    uint32_t i = *at;
    // Whitespace and "/" separate attributes, so the slash of a "/>" ending is never read as a
    // name.
    while (i < limit && (IsSpace(text[i]) || text[i] == '/'))
        ++i;
    if (i >= limit)
        return false;
    attribute->name = i;
    while (i < limit && !IsSpace(text[i]) && text[i] != '=' && text[i] != '/')
        ++i;
    attribute->nameLength = i - attribute->name;
    while (i < limit && IsSpace(text[i]))
        ++i;
    // An attribute without "=" gets an empty value.
    attribute->value = attribute->valueLength = 0;
    if (i < limit && text[i] == '=') {
        ++i;
        while (i < limit && IsSpace(text[i]))
            ++i;
        if (i < limit && (text[i] == '"' || text[i] == '\'')) {
            char quote = text[i++];
            attribute->value = i;
            while (i < limit && text[i] != quote)
                ++i;
            attribute->valueLength = i - attribute->value;
            // An unclosed quote runs the value to limit.
            if (i < limit)
                ++i;
        } else {
            attribute->value = i;
            while (i < limit && !IsSpace(text[i]))
                ++i;
            attribute->valueLength = i - attribute->value;
        }
    }
    // Moving at least one byte past *at guarantees the caller's loop advances and ends.
    if (attribute->nameLength == 0) // a stray "=" or quote: step over it
        i = i > *at ? i : *at + 1;
    *at = i;
    return true;
}

// Finds an attribute of `node` by name (when name is not NULL) or else by index, and copies its value.
int32_t CopyAttribute(XmlDoc* doc, int32_t node, const char* name, int32_t index, char* buffer,
                      uint32_t size) {
    if (!CanCopy(buffer, size))
        return XMLDOC_FAIL;
    buffer[0] = '\0';
    if (!HasBuffer(doc) || node == 0)
        return XMLDOC_E_NO_POSITION;
    const XmlNode& element = doc->nodes[node];
    const char* text = doc->buffer;
    // Scanning starts just after "<" and the tag name.
    uint32_t at = element.start + 1 + TagNameLength(doc, node);
    uint32_t limit = element.tagEnd - 1;
    Attribute attribute;
    int32_t position = 0;
    while (NextAttribute(text, &at, limit, &attribute)) {
        // Nameless entries are skipped and not counted, so index 0 is the first named attribute.
        if (attribute.nameLength == 0)
            continue;
        bool wanted = name != nullptr
                          ? std::strlen(name) == attribute.nameLength &&
                                std::memcmp(text + attribute.name, name, attribute.nameLength) == 0
                          : position++ == index;
        // The value goes through DecodeEntities, so the caller gets it decoded rather than as
        // written.
        if (wanted) {
            OutText out(buffer, size);
            DecodeEntities(text, attribute.value, attribute.value + attribute.valueLength, out);
            return XMLDOC_OK;
        }
    }
    return XMLDOC_E_NOT_FOUND;
}

} // namespace

int32_t XmlDoc_Initial(XmlDoc** outDoc, const XmlDocSettings* settings) {
    if (outDoc == nullptr || settings == nullptr)
        return XMLDOC_FAIL;
    if (settings->version != XMLDOC_VERSION)
        return XMLDOC_E_VERSION;
    // A count of zero or less still gets one node, and the guard keeps count + 2 within int32_t.
    int32_t count = settings->nodeCount > 0 ? settings->nodeCount : 1;
    if (count > INT32_MAX - 2)
        return XMLDOC_FAIL;
    XmlDoc* doc = new (std::nothrow) XmlDoc{};
    // calloc zeroes every node; when either allocation fails, both are released, and deleting a
    // null doc does nothing.
    XmlNode* nodes =
        doc != nullptr ? static_cast<XmlNode*>(std::calloc(count + 2, sizeof(XmlNode))) : nullptr;
    if (nodes == nullptr) {
        delete doc;
        return XMLDOC_FAIL;
    }
    doc->nodes = nodes;
    doc->capacity = count + 2;
    XmlDoc_Reset(doc);
    *outDoc = doc;
    return XMLDOC_OK;
}

int32_t XmlDoc_Release(XmlDoc** doc) {
    if (doc == nullptr)
        return XMLDOC_FAIL;
    // A NULL *doc is accepted, and *doc is set to NULL so a second release finds nothing to free.
    if (*doc != nullptr)
        std::free((*doc)->nodes);
    delete *doc;
    *doc = nullptr;
    return XMLDOC_OK;
}

uint32_t XmlDoc_GetTextLength(const XmlDoc* doc) {
    return doc != nullptr ? doc->length : 0;
}

int32_t XmlDoc_FindElem(XmlDoc* doc, const char* name) {
    if (!HasBuffer(doc))
        return 0;
    // FindElem searches among the siblings of the current main element after it, and clears child
    // so child searches restart under the new main.
    int32_t found = NextMatch(doc, doc->parent, doc->main, name);
    if (found == 0)
        return 0;
    doc->main = found;
    doc->child = 0;
    return 1;
}

int32_t XmlDoc_FindChildElem(XmlDoc* doc, const char* name) {
    if (!HasBuffer(doc))
        return 0;
    // With no main element yet, the first element under parent becomes main before its children
    // are searched.
    if (doc->main == 0 && !XmlDoc_FindElem(doc, nullptr))
        return 0;
    int32_t found = NextMatch(doc, doc->main, doc->child, name);
    if (found == 0)
        return 0;
    doc->child = found;
    return 1;
}

int32_t XmlDoc_IntoElem(XmlDoc* doc) {
    if (doc == nullptr || doc->child == 0)
        return 0;
    // The child becomes main and the old main becomes parent, and no child is selected; IntoElem
    // needs a child found first.
    doc->parent = doc->main;
    doc->main = doc->child;
    doc->child = 0;
    return 1;
}

int32_t XmlDoc_OutOfElem(XmlDoc* doc) {
    if (doc == nullptr || doc->parent == 0)
        return 0;
    // The element being left becomes child again, so a following FindChildElem continues after it.
    doc->child = doc->main;
    doc->main = doc->parent;
    doc->parent = doc->nodes[doc->parent].parent;
    return 1;
}

int32_t XmlDoc_ResetPos(XmlDoc* doc) {
    if (doc == nullptr)
        return XMLDOC_FAIL;
    // ResetPos clears all three levels, ResetMainPos keeps parent, ResetChildPos keeps main.
    doc->parent = doc->main = doc->child = 0;
    return XMLDOC_OK;
}

int32_t XmlDoc_ResetMainPos(XmlDoc* doc) {
    if (doc == nullptr)
        return XMLDOC_FAIL;
    doc->main = doc->child = 0;
    return XMLDOC_OK;
}

int32_t XmlDoc_ResetChildPos(XmlDoc* doc) {
    if (doc == nullptr)
        return XMLDOC_FAIL;
    doc->child = 0;
    return XMLDOC_OK;
}

int32_t XmlDoc_GetTagName(XmlDoc* doc, char* buffer, uint32_t size) {
    return CopyTagName(doc, doc != nullptr ? doc->main : 0, buffer, size);
}

int32_t XmlDoc_GetChildTagName(XmlDoc* doc, char* buffer, uint32_t size) {
    return CopyTagName(doc, doc != nullptr ? doc->child : 0, buffer, size);
}

int32_t XmlDoc_GetData(XmlDoc* doc, char* buffer, uint32_t size) {
    return CopyData(doc, doc != nullptr ? doc->main : 0, buffer, size);
}

int32_t XmlDoc_GetChildData(XmlDoc* doc, char* buffer, uint32_t size) {
    return CopyData(doc, doc != nullptr ? doc->child : 0, buffer, size);
}

int32_t XmlDoc_GetAttrib(XmlDoc* doc, const char* name, char* buffer, uint32_t size) {
    // A NULL name is refused here because CopyAttribute would treat NULL as a lookup by index 0.
    if (name == nullptr)
        return XMLDOC_FAIL;
    return CopyAttribute(doc, doc != nullptr ? doc->main : 0, name, 0, buffer, size);
}

int32_t XmlDoc_GetChildAttrib(XmlDoc* doc, const char* name, char* buffer, uint32_t size) {
    if (name == nullptr)
        return XMLDOC_FAIL;
    return CopyAttribute(doc, doc != nullptr ? doc->child : 0, name, 0, buffer, size);
}

int32_t XmlDoc_GetAttribByIndex(XmlDoc* doc, int32_t index, char* buffer, uint32_t size) {
    return CopyAttribute(doc, doc != nullptr ? doc->main : 0, nullptr, index, buffer, size);
}

int32_t XmlDoc_GetChildAttribByIndex(XmlDoc* doc, int32_t index, char* buffer, uint32_t size) {
    return CopyAttribute(doc, doc != nullptr ? doc->child : 0, nullptr, index, buffer, size);
}

int32_t XmlDoc_GetSubDoc(XmlDoc* doc, char* buffer, uint32_t size) {
    if (!CanCopy(buffer, size))
        return XMLDOC_FAIL;
    buffer[0] = '\0';
    if (!HasBuffer(doc) || doc->main == 0)
        return XMLDOC_E_NO_POSITION;
    const XmlNode& element = doc->nodes[doc->main];
    // The copy runs from the element's "<" to its end as written, tags included and entities left
    // undecoded.
    return CopyOut(doc->buffer + element.start, element.end - element.start, buffer, size);
}

int32_t XmlDoc_GetError(XmlDoc* doc, char* buffer, uint32_t size) {
    if (doc == nullptr)
        return XMLDOC_FAIL;
    // With no recorded error a fixed message is returned, so the buffer never comes back empty
    // from a successful copy.
    const char* text = doc->error[0] != '\0' ? doc->error : "No error occurs";
    return CopyOut(text, static_cast<uint32_t>(std::strlen(text)), buffer, size);
}
