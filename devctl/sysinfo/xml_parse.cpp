// Parsing a text into the node table: one call per element, down to XMLDOC_MAX_DEPTH levels.
#include <cstring>

#include "devctl/sysinfo/xml_internal.h"

using namespace xmldoc;

namespace {

struct Parser {
    XmlDoc* doc;
    const char* text;
    uint32_t length;
    uint32_t pos;
};

// Where an error happened, for the texts that name a position: the next few characters as they stand.
const char* Around(const Parser& p, char* snippet, uint32_t size) {
    uint32_t count = p.length - p.pos;
    CopyOut(p.text + p.pos, count, snippet, size);
    return snippet;
}

// The tag name of a node as a C string, for error texts.
const char* NameOf(const Parser& p, int32_t node, char* name, uint32_t size) {
    CopyOut(p.text + p.doc->nodes[node].start + 1, TagNameLength(p.doc, node), name, size);
    return name;
}

// Skips a processing instruction, comment, CDATA section or declaration starting at pos. Declarations may
// carry an internal subset in brackets; what it declares is never used.
bool SkipMarkup(Parser& p) {
    uint32_t end;
    if (StartsWith(p.text, p.pos, p.length, "<?")) {
        end = Find(p.text, p.pos + 2, p.length, "?>") + 2;
    } else if (StartsWith(p.text, p.pos, p.length, "<!--")) {
        end = Find(p.text, p.pos + 4, p.length, "-->") + 3;
    } else if (StartsWith(p.text, p.pos, p.length, "<![CDATA[")) {
        end = Find(p.text, p.pos + 9, p.length, "]]>") + 3;
    } else {
        uint32_t at = p.pos + 2;
        uint32_t bracket = Find(p.text, at, p.length, "[");
        uint32_t close = Find(p.text, at, p.length, ">");
        if (bracket < close)
            close = Find(p.text, Find(p.text, bracket, p.length, "]"), p.length, ">");
        end = close + 1;
    }
    if (end > p.length) {
        SetError(p.doc, "End of tag not found");
        return false;
    }
    p.pos = end;
    return true;
}

int32_t ParseContent(Parser& p, int32_t parent, int depth);

// pos is at the "<" of a start tag of the node `index`.
int32_t ParseElement(Parser& p, int32_t index, int depth) {
    XmlNode& node = p.doc->nodes[index];
    node.start = p.pos;
    uint32_t nameAt = p.pos + 1;
    if (nameAt >= p.length) {
        SetError(p.doc, "Element tag not found");
        return XMLDOC_E_PARSE;
    }
    if (p.text[nameAt] == '"' || p.text[nameAt] == '\'') {
        SetError(p.doc, "Tag starts with quote");
        return XMLDOC_E_PARSE;
    }
    uint32_t nameLength = NameLength(p.text, nameAt, p.length);
    if (nameLength == 0 || nameLength > XMLDOC_TAG_MAX) {
        SetError(p.doc, "Invalid node");
        return XMLDOC_E_PARSE;
    }
    // The rest of the start tag: attributes, whose quoted values may hold ">".
    uint32_t at = nameAt + nameLength;
    for (;;) {
        if (at >= p.length) {
            SetError(p.doc, "Abrupt end within tag");
            return XMLDOC_E_PARSE;
        }
        char c = p.text[at];
        if (c == '>')
            break;
        if (c == '<') {
            SetError(p.doc, "End of tag not found");
            return XMLDOC_E_PARSE;
        }
        if (c == '"' || c == '\'') {
            const char quote[2] = {c, '\0'};
            at = Find(p.text, at + 1, p.length, quote);
            if (at >= p.length)
                continue; // reported as an abrupt end above
        }
        ++at;
    }
    node.tagEnd = at + 1;
    p.pos = node.tagEnd;
    if (p.text[at - 1] == '/') {
        node.closeStart = node.end = node.tagEnd;
        return XMLDOC_OK;
    }
    return ParseContent(p, index, depth);
}

// pos is at the "</" of the end tag that should close `parent`.
int32_t ParseEndTag(Parser& p, int32_t parent) {
    char name[XMLDOC_TAG_MAX + 1];
    XmlNode& node = p.doc->nodes[parent];
    uint32_t nameAt = p.pos + 2;
    if (nameAt >= p.length) {
        SetError(p.doc, "Expecting end tag of element %s", NameOf(p, parent, name, sizeof name));
        return XMLDOC_E_PARSE;
    }
    uint32_t expected = TagNameLength(p.doc, parent);
    if (NameLength(p.text, nameAt, p.length) != expected ||
        std::memcmp(p.text + nameAt, p.text + node.start + 1, expected) != 0) {
        SetError(p.doc, "End tag does not correspond to %s", NameOf(p, parent, name, sizeof name));
        return XMLDOC_E_PARSE;
    }
    uint32_t at = nameAt + expected;
    while (at < p.length && IsSpace(p.text[at]))
        ++at;
    if (at >= p.length || p.text[at] != '>') {
        SetError(p.doc, "End tag not completed for element %s", NameOf(p, parent, name, sizeof name));
        return XMLDOC_E_PARSE;
    }
    node.closeStart = p.pos;
    node.end = at + 1;
    p.pos = node.end;
    return XMLDOC_OK;
}

// Takes the next free node as the last child of `parent`.
int32_t TakeNode(Parser& p, int32_t parent, int32_t* lastChild) {
    XmlDoc* doc = p.doc;
    if (doc->used >= doc->capacity) {
        char snippet[24];
        SetError(doc, "Element limited at around %s", Around(p, snippet, sizeof snippet));
        return 0;
    }
    int32_t index = doc->used++;
    doc->nodes[index] = XmlNode{0, 0, 0, 0, parent, 0, 0};
    if (*lastChild == 0)
        doc->nodes[parent].firstChild = index;
    else
        doc->nodes[*lastChild].nextSibling = index;
    *lastChild = index;
    return index;
}

// The elements (and text, which stays in the buffer) inside `parent` up to its end tag; for the top level
// (parent 0) up to the end of the text.
int32_t ParseContent(Parser& p, int32_t parent, int depth) {
    int32_t lastChild = 0;
    for (;;) {
        p.pos = Find(p.text, p.pos, p.length, "<");
        if (p.pos >= p.length) {
            if (parent == 0)
                return XMLDOC_OK;
            char name[XMLDOC_TAG_MAX + 1];
            SetError(p.doc, "End tag of %s element not found", NameOf(p, parent, name, sizeof name));
            return XMLDOC_E_PARSE;
        }
        if (StartsWith(p.text, p.pos, p.length, "<?") || StartsWith(p.text, p.pos, p.length, "<!")) {
            if (!SkipMarkup(p))
                return XMLDOC_E_PARSE;
            continue;
        }
        if (StartsWith(p.text, p.pos, p.length, "</")) {
            if (parent != 0)
                return ParseEndTag(p, parent);
            SetError(p.doc, "Invalid node");
            return XMLDOC_E_PARSE;
        }
        if (depth >= XMLDOC_MAX_DEPTH) {
            char snippet[24];
            SetError(p.doc, "Nesting over %d levels at around %s", XMLDOC_MAX_DEPTH,
                     Around(p, snippet, sizeof snippet));
            return XMLDOC_E_PARSE;
        }
        int32_t index = TakeNode(p, parent, &lastChild);
        if (index == 0)
            return XMLDOC_E_NODES_FULL;
        int32_t result = ParseElement(p, index, depth + 1);
        if (result != XMLDOC_OK)
            return result;
    }
}

void ClearNodes(XmlDoc* doc) {
    doc->used = 1;
    doc->nodes[0] = XmlNode{0, 0, doc->length, doc->length, 0, 0, 0};
    doc->parent = doc->main = doc->child = 0;
}

} // namespace

int32_t XmlDoc_SetBuffer(XmlDoc* doc, char* buffer, uint32_t bufferSize, uint32_t textLength) {
    if (doc == nullptr || buffer == nullptr || bufferSize < 3 || textLength > bufferSize)
        return XMLDOC_FAIL;
    doc->buffer = buffer;
    doc->size = bufferSize;
    doc->error[0] = '\0';
    if (textLength == 0) {
        std::memset(buffer, 0, bufferSize);
        doc->length = 0;
        ClearNodes(doc);
        SetError(doc, "Empty document");
        return XMLDOC_OK;
    }
    doc->length = textLength;
    ClearNodes(doc);
    Parser parser{doc, buffer, textLength, 0};
    int32_t result = ParseContent(parser, 0, 0);
    if (result == XMLDOC_OK && doc->nodes[0].firstChild == 0) {
        SetError(doc, "Empty tag");
        result = XMLDOC_E_PARSE;
    }
    if (result != XMLDOC_OK)
        ClearNodes(doc);
    return result;
}

int32_t XmlDoc_Reset(XmlDoc* doc) {
    if (doc == nullptr)
        return XMLDOC_FAIL;
    doc->buffer = nullptr;
    doc->size = doc->length = 0;
    ClearNodes(doc);
    return XMLDOC_OK;
}
