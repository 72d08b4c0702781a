// Editing a document in place: elements and attributes are written into the text and the positions of every
// node behind them move up.
#include <cstring>

#include "devctl/sysinfo/xml_internal.h"

using namespace xmldoc;

namespace {

const char kLineBreak[] = "\r\n";
constexpr uint32_t kLineBreakLength = 2;

// Where a new element goes.
struct Placement {
    uint32_t at;       // position in the text
    uint32_t removed;  // characters replaced at `at`: the "/>" of a short-form parent being opened up
    bool opensParent;  // the parent is written "<p/>" and becomes "<p>\r\n...</p>"
    bool leadingBreak; // the parent is written "<p></p>": its first child starts on a line of its own
    int32_t previous;  // the sibling the new element follows, 0 when it comes first
};

int32_t PreviousSibling(const XmlDoc* doc, int32_t parent, int32_t node) {
    int32_t previous = 0;
    for (int32_t at = doc->nodes[parent].firstChild; at != 0 && at != node; at = doc->nodes[at].nextSibling)
        previous = at;
    return previous;
}

int32_t LastChild(const XmlDoc* doc, int32_t parent) {
    return PreviousSibling(doc, parent, 0);
}

// After `anchor` (or after the last child when anchor is 0), or before it (before the first child).
Placement Place(const XmlDoc* doc, int32_t parent, int32_t anchor, bool after) {
    const XmlNode& parentNode = doc->nodes[parent];
    if (!after && anchor == 0)
        anchor = parentNode.firstChild;
    if (parent != 0 && IsShortForm(parentNode)) {
        // Every "/" before the ">" goes: from "<p//>" only the last would leave "<p/>", still empty.
        uint32_t at = parentNode.end - 1;
        while (doc->buffer[at - 1] == '/')
            --at;
        return Placement{at, parentNode.end - at, true, false, 0};
    }
    if (anchor != 0 && after) {
        // Behind the anchor's own line break, so that each element keeps a line of its own.
        uint32_t at = doc->nodes[anchor].end;
        if (StartsWith(doc->buffer, at, doc->length, kLineBreak))
            at += kLineBreakLength;
        else if (StartsWith(doc->buffer, at, doc->length, "\n"))
            at += 1;
        return Placement{at, 0, false, false, anchor};
    }
    if (anchor != 0)
        return Placement{doc->nodes[anchor].start, 0, false, false, PreviousSibling(doc, parent, anchor)};
    if (parent == 0)
        return Placement{doc->length, 0, false, false, LastChild(doc, 0)};
    bool empty = parentNode.closeStart == parentNode.tagEnd;
    return Placement{parentNode.closeStart, 0, false, empty, LastChild(doc, parent)};
}

// Moves the positions of a node that lie behind an insertion at `from`. A position equal to `from` moves
// only where it marks the start of something that now follows the inserted text.
void Shift(XmlNode& node, uint32_t from, uint32_t by) {
    bool shortForm = IsShortForm(node);
    if (node.start >= from)
        node.start += by;
    if (node.tagEnd > from)
        node.tagEnd += by;
    if (shortForm ? node.closeStart > from : node.closeStart >= from)
        node.closeStart += by;
    if (node.end > from)
        node.end += by;
}

// Replaces `removed` characters at `at` with the pieces, moving the rest of the text; the caller has checked
// the room.
void Splice(XmlDoc* doc, uint32_t at, uint32_t removed, uint32_t inserted) {
    std::memmove(doc->buffer + at + inserted, doc->buffer + at + removed, doc->length - at - removed);
    doc->length = doc->length - removed + inserted;
    doc->buffer[doc->length] = '\0';
}

bool HasRoom(XmlDoc* doc, uint32_t removed, uint64_t inserted) {
    if (doc->length - removed + inserted <= doc->size - 1)
        return true;
    SetError(doc, "Buffer almost overrun!");
    return false;
}

// Writes `text` at *at and moves *at behind it.
void Put(XmlDoc* doc, uint32_t* at, const char* text, uint32_t count) {
    std::memcpy(doc->buffer + *at, text, count);
    *at += count;
}

int32_t AddElement(XmlDoc* doc, int32_t parent, int32_t anchor, bool after, const char* tag, const char* data,
                   int32_t* outNode) {
    if (doc == nullptr || doc->buffer == nullptr || tag == nullptr || !IsWritableName(tag))
        return XMLDOC_FAIL;
    if (doc->used >= doc->capacity) {
        SetError(doc, "Element number limitation!");
        return XMLDOC_E_NODES_FULL;
    }
    Placement place = Place(doc, parent, anchor, after);
    uint32_t tagLength = static_cast<uint32_t>(std::strlen(tag));
    uint32_t parentTagLength = parent != 0 ? TagNameLength(doc, parent) : 0;
    uint32_t dataLength = data != nullptr ? Escape(data, false, nullptr) : 0;
    uint32_t prefixLength = place.opensParent    ? 1 + kLineBreakLength
                            : place.leadingBreak ? kLineBreakLength
                                                 : 0;
    uint32_t elementLength = data != nullptr ? 2 * tagLength + 5 + dataLength : tagLength + 3;
    elementLength += kLineBreakLength;
    uint32_t suffixLength = place.opensParent ? parentTagLength + 3 : 0;
    uint64_t total = uint64_t{prefixLength} + elementLength + suffixLength;
    if (!HasRoom(doc, place.removed, total))
        return XMLDOC_E_BUFFER_FULL;

    const char* parentTag = doc->buffer + doc->nodes[parent].start + 1;
    char parentName[XMLDOC_TAG_MAX + 1];
    std::memcpy(parentName, parentTag, parentTagLength); // the splice may move the parent's own text
    Splice(doc, place.at, place.removed, static_cast<uint32_t>(total));
    uint32_t at = place.at;
    if (place.opensParent)
        Put(doc, &at, ">", 1);
    if (place.opensParent || place.leadingBreak)
        Put(doc, &at, kLineBreak, kLineBreakLength);
    XmlNode node{at, 0, 0, 0, parent, 0, 0};
    Put(doc, &at, "<", 1);
    Put(doc, &at, tag, tagLength);
    if (data != nullptr) {
        Put(doc, &at, ">", 1);
        node.tagEnd = at;
        Escape(data, false, doc->buffer + at);
        at += dataLength;
        node.closeStart = at;
        Put(doc, &at, "</", 2);
        Put(doc, &at, tag, tagLength);
        Put(doc, &at, ">", 1);
        node.end = at;
    } else {
        Put(doc, &at, "/>", 2);
        node.tagEnd = node.closeStart = node.end = at;
    }
    Put(doc, &at, kLineBreak, kLineBreakLength);
    if (place.opensParent) {
        doc->nodes[parent].closeStart = at;
        Put(doc, &at, "</", 2);
        Put(doc, &at, parentName, parentTagLength);
        Put(doc, &at, ">", 1);
    }

    uint32_t from = place.at + place.removed;
    uint32_t by = static_cast<uint32_t>(total) - place.removed;
    for (int32_t i = 1; i < doc->used; ++i) {
        if (!(place.opensParent && i == parent))
            Shift(doc->nodes[i], from, by);
    }
    if (place.opensParent) {
        doc->nodes[parent].tagEnd = place.at + 1;
        doc->nodes[parent].end = at;
    }
    doc->nodes[0].closeStart = doc->nodes[0].end = doc->length;

    int32_t index = doc->used++;
    int32_t& link =
        place.previous != 0 ? doc->nodes[place.previous].nextSibling : doc->nodes[parent].firstChild;
    node.nextSibling = link;
    link = index;
    doc->nodes[index] = node;
    *outNode = index;
    return XMLDOC_OK;
}

int32_t AddAttribute(XmlDoc* doc, int32_t node, const char* name, const char* value) {
    if (doc == nullptr || doc->buffer == nullptr || name == nullptr || value == nullptr ||
        !IsWritableName(name))
        return XMLDOC_FAIL;
    if (node == 0)
        return XMLDOC_E_NO_POSITION;
    const XmlNode& element = doc->nodes[node];
    // Before the ">" that ends the start tag, or before the "/" of the short empty form.
    uint32_t at = element.tagEnd - (IsShortForm(element) ? 2 : 1);
    uint32_t nameLength = static_cast<uint32_t>(std::strlen(name));
    uint32_t valueLength = Escape(value, true, nullptr);
    uint64_t total = uint64_t{nameLength} + valueLength + 4; // blank, =, two quotes
    if (!HasRoom(doc, 0, total))
        return XMLDOC_E_BUFFER_FULL;
    Splice(doc, at, 0, static_cast<uint32_t>(total));
    uint32_t write = at;
    Put(doc, &write, " ", 1);
    Put(doc, &write, name, nameLength);
    Put(doc, &write, "=\"", 2);
    Escape(value, true, doc->buffer + write);
    write += valueLength;
    Put(doc, &write, "\"", 1);
    for (int32_t i = 1; i < doc->used; ++i)
        Shift(doc->nodes[i], at, static_cast<uint32_t>(total));
    doc->nodes[0].closeStart = doc->nodes[0].end = doc->length;
    return XMLDOC_OK;
}

} // namespace

int32_t XmlDoc_AddElem(XmlDoc* doc, const char* tag, const char* data) {
    if (doc == nullptr)
        return XMLDOC_FAIL;
    int32_t added = 0;
    int32_t result = AddElement(doc, doc->parent, doc->main, true, tag, data, &added);
    if (result == XMLDOC_OK) {
        doc->main = added;
        doc->child = 0;
    }
    return result;
}

int32_t XmlDoc_InsertElem(XmlDoc* doc, const char* tag, const char* data) {
    if (doc == nullptr)
        return XMLDOC_FAIL;
    int32_t added = 0;
    int32_t result = AddElement(doc, doc->parent, doc->main, false, tag, data, &added);
    if (result == XMLDOC_OK) {
        doc->main = added;
        doc->child = 0;
    }
    return result;
}

int32_t XmlDoc_AddChildElem(XmlDoc* doc, const char* tag, const char* data) {
    if (doc == nullptr)
        return XMLDOC_FAIL;
    if (doc->main == 0)
        return XMLDOC_E_NO_POSITION;
    return AddElement(doc, doc->main, doc->child, true, tag, data, &doc->child);
}

int32_t XmlDoc_InsertChildElem(XmlDoc* doc, const char* tag, const char* data) {
    if (doc == nullptr)
        return XMLDOC_FAIL;
    if (doc->main == 0)
        return XMLDOC_E_NO_POSITION;
    return AddElement(doc, doc->main, doc->child, false, tag, data, &doc->child);
}

int32_t XmlDoc_AddAttrib(XmlDoc* doc, const char* name, const char* value) {
    return AddAttribute(doc, doc != nullptr ? doc->main : 0, name, value);
}

int32_t XmlDoc_AddChildAttrib(XmlDoc* doc, const char* name, const char* value) {
    return AddAttribute(doc, doc != nullptr ? doc->child : 0, name, value);
}
