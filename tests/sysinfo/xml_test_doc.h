// A document with its own text buffer for the XML tests, and a walk that writes out everything the cursor
// can read.
#ifndef SETROVA_TESTS_XML_TEST_DOC_H
#define SETROVA_TESTS_XML_TEST_DOC_H

#include <string>
#include <vector>

#include "devctl/sysinfo/xml_doc.h"

class TestDoc {
  public:
    // room: characters beyond the text that edits may use.
    explicit TestDoc(int32_t nodeCount, uint32_t room = 256) : room_(room) {
        XmlDocSettings settings{XMLDOC_VERSION, nodeCount};
        XmlDoc_Initial(&doc_, &settings);
    }
    ~TestDoc() { XmlDoc_Release(&doc_); }
    TestDoc(const TestDoc&) = delete;
    TestDoc& operator=(const TestDoc&) = delete;

    int32_t Parse(const std::string& text) {
        buffer_.assign(text.begin(), text.end());
        buffer_.resize(text.size() + room_, '\0');
        return XmlDoc_SetBuffer(doc_, buffer_.data(), static_cast<uint32_t>(buffer_.size()),
                                static_cast<uint32_t>(text.size()));
    }
    int32_t StartEmpty() {
        buffer_.assign(room_, '\0');
        return XmlDoc_SetBuffer(doc_, buffer_.data(), room_, 0);
    }
    XmlDoc* get() const { return doc_; }
    std::string Text() const { return std::string(buffer_.data(), XmlDoc_GetTextLength(doc_)); }
    std::string Error() const {
        char text[XMLDOC_ERROR_MAX + 1];
        XmlDoc_GetError(doc_, text, sizeof text);
        return text;
    }

  private:
    XmlDoc* doc_ = nullptr;
    uint32_t room_;
    std::vector<char> buffer_;
};

// Every element from the top level down, as the cursor reads it: tag, attributes, data (or "-6"), and the
// whole element text. Leaves the cursor at the top level.
std::string DescribeTree(XmlDoc* doc);

#endif
