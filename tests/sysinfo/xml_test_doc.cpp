#include "xml_test_doc.h"

namespace {

std::string Copied(int32_t result, const char* text) {
    return result == XMLDOC_OK ? std::string(text) : "(" + std::to_string(result) + ")";
}

// The child at the cursor, then (going into it) its own children.
void DescribeChildren(XmlDoc* doc, int depth, std::string* out) {
    while (XmlDoc_FindChildElem(doc, nullptr)) {
        char text[1024];
        out->append(std::string(depth * 2, ' '));
        XmlDoc_GetChildTagName(doc, text, sizeof text);
        out->append(text);
        for (int32_t i = 0; XmlDoc_GetChildAttribByIndex(doc, i, text, sizeof text) == XMLDOC_OK; ++i)
            out->append(" @" + std::string(text));
        out->append(" data=" + Copied(XmlDoc_GetChildData(doc, text, sizeof text), text));
        XmlDoc_IntoElem(doc);
        out->append(" sub=" + Copied(XmlDoc_GetSubDoc(doc, text, sizeof text), text) + "\n");
        DescribeChildren(doc, depth + 1, out);
        XmlDoc_OutOfElem(doc);
    }
}

} // namespace

std::string DescribeTree(XmlDoc* doc) {
    // The top level has no element above it to stand in as main, so its elements are walked with FindElem.
    std::string out;
    XmlDoc_ResetPos(doc);
    while (XmlDoc_FindElem(doc, nullptr)) {
        char tag[XMLDOC_TAG_MAX + 1];
        char text[1024];
        XmlDoc_GetTagName(doc, tag, sizeof tag);
        int32_t result = XmlDoc_GetData(doc, text, sizeof text);
        out.append(std::string(tag) + " data=" + Copied(result, text) + "\n");
        XmlDoc_ResetChildPos(doc);
        DescribeChildren(doc, 1, &out);
    }
    XmlDoc_ResetPos(doc);
    return out;
}
