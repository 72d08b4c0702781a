// libFuzzer target: a text from the LAN (a router's device description, say) parsed by the XML document
// module, walked with every getter, then edited and parsed again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "devctl/sysinfo/xml_doc.h"

namespace {

constexpr uint32_t kEditRoom = 128;

// Every copy comes back NUL-terminated inside its buffer, whatever the text.
void CheckTerminated(const char* buffer, size_t size) {
    if (std::memchr(buffer, '\0', size) == nullptr)
        __builtin_trap();
}

// The children of main, one level down per call; the parser has bounded the depth.
void Walk(XmlDoc* doc) {
    while (XmlDoc_FindChildElem(doc, nullptr)) {
        char text[48];
        XmlDoc_GetChildTagName(doc, text, sizeof text);
        CheckTerminated(text, sizeof text);
        XmlDoc_GetChildData(doc, text, sizeof text);
        CheckTerminated(text, sizeof text);
        for (int32_t i = 0; XmlDoc_GetChildAttribByIndex(doc, i, text, sizeof text) == XMLDOC_OK; ++i)
            CheckTerminated(text, sizeof text);
        XmlDoc_GetChildAttrib(doc, "a", text, sizeof text);
        if (XmlDoc_IntoElem(doc) != 1)
            __builtin_trap();
        XmlDoc_GetSubDoc(doc, text, sizeof text);
        CheckTerminated(text, sizeof text);
        Walk(doc);
        if (XmlDoc_OutOfElem(doc) != 1)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 1 << 16)
        return 0;
    std::vector<char> buffer(data, data + size);
    buffer.resize(size + kEditRoom);
    XmlDoc* doc = nullptr;
    XmlDocSettings settings{XMLDOC_VERSION, 256};
    if (XmlDoc_Initial(&doc, &settings) != XMLDOC_OK)
        __builtin_trap();
    if (XmlDoc_SetBuffer(doc, buffer.data(), static_cast<uint32_t>(buffer.size()),
                         static_cast<uint32_t>(size)) == XMLDOC_OK) {
        while (XmlDoc_FindElem(doc, nullptr)) {
            XmlDoc_ResetChildPos(doc);
            Walk(doc);
        }
        // An edited document is still one the parser reads.
        XmlDoc_ResetPos(doc);
        XmlDoc_FindElem(doc, nullptr);
        int32_t added = XmlDoc_AddChildElem(doc, "f", "<&>");
        if (added == XMLDOC_OK)
            added = XmlDoc_AddChildAttrib(doc, "k", "\"v\"");
        if (added == XMLDOC_OK) {
            uint32_t length = XmlDoc_GetTextLength(doc);
            if (XmlDoc_SetBuffer(doc, buffer.data(), static_cast<uint32_t>(buffer.size()), length) ==
                XMLDOC_E_PARSE)
                __builtin_trap();
        }
    }
    XmlDoc_Release(&doc);
    return 0;
}
