// Reading and writing capability records in "Data.xml" through the XML document module.
#include "devctl/sysinfo/capability_cache.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "devctl/sysinfo/cache_file.h"
#include "devctl/sysinfo/capability_fields.h"
#include "devctl/sysinfo/xml_doc.h"
#include "devctl/sysinfo/xml_internal.h"

using namespace capability;

namespace {

const char kRoot[] = "sysinfodat";
constexpr uint32_t kNewFileBuffer =
    1024; // a fresh file's working buffer; it doubles while a record misses room
constexpr uint32_t kLargestBuffer = 64u << 20;
constexpr uint32_t kDataMax = 512; // longer than any field this file holds

// The document and the copy of the text it points into, released together.
class Document {
  public:
    ~Document() { XmlDoc_Release(&doc_); }
    // Parses `text`; false when it does not parse.
    bool Parse(const std::string& text) {
        text_.assign(text.begin(), text.end());
        text_.resize(std::max<size_t>(text.size() + 1, 3));
        return Create(std::count(text.begin(), text.end(), '<')) && text.size() < kLargestBuffer &&
               XmlDoc_SetBuffer(doc_, text_.data(), static_cast<uint32_t>(text_.size()),
                                static_cast<uint32_t>(text.size())) == XMLDOC_OK;
    }
    // Starts an empty document with room for `size` characters and `nodes` elements.
    bool StartEmpty(uint32_t size, size_t nodes) {
        text_.assign(size, '\0');
        return Create(nodes) && XmlDoc_SetBuffer(doc_, text_.data(), size, 0) == XMLDOC_OK;
    }
    XmlDoc* get() const { return doc_; }
    std::string Text() const { return std::string(text_.data(), XmlDoc_GetTextLength(doc_)); }

  private:
    bool Create(size_t nodes) {
        XmlDoc_Release(&doc_);
        XmlDocSettings settings{XMLDOC_VERSION, static_cast<int32_t>(std::min<size_t>(nodes, INT32_MAX - 2))};
        return XmlDoc_Initial(&doc_, &settings) == XMLDOC_OK;
    }

    XmlDoc* doc_ = nullptr;
    std::vector<char> text_;
};

// One model's element as read from the file: its name and its fields' elements in order.
struct Entry {
    std::string model;
    std::vector<std::pair<std::string, std::string>> fields;
};

// The model prefix of a model name, or empty when it is no name this file can hold.
std::string ModelPrefix(const char* modelName) {
    if (modelName == nullptr)
        return std::string();
    std::string prefix(modelName, strnlen(modelName, CAPABILITY_MODEL_PREFIX_LENGTH));
    bool usable = !prefix.empty() && std::all_of(prefix.begin(), prefix.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    });
    return usable ? prefix : std::string();
}

std::string ChildTag(XmlDoc* doc) {
    char tag[XMLDOC_TAG_MAX + 1];
    XmlDoc_GetChildTagName(doc, tag, sizeof tag);
    return tag;
}

// Every model element under the root with its fields; a file that does not parse gives none.
std::vector<Entry> ReadEntries(const std::string& text) {
    std::vector<Entry> entries;
    Document document;
    if (!document.Parse(text) || !XmlDoc_FindElem(document.get(), kRoot))
        return entries;
    XmlDoc* doc = document.get();
    while (XmlDoc_FindChildElem(doc, nullptr)) {
        Entry entry{ChildTag(doc), {}};
        XmlDoc_IntoElem(doc);
        while (XmlDoc_FindChildElem(doc, nullptr)) {
            char data[kDataMax];
            if (XmlDoc_GetChildData(doc, data, sizeof data) == XMLDOC_OK)
                entry.fields.emplace_back(ChildTag(doc), data);
        }
        XmlDoc_OutOfElem(doc);
        if (!ModelPrefix(entry.model.c_str()).empty())
            entries.push_back(std::move(entry));
    }
    return entries;
}

Entry EntryOf(const CapabilityRecord& record, const std::string& model) {
    Entry entry{model, {}};
    for (const Field& field : kFields)
        entry.fields.emplace_back(field.element, FieldText(record, field));
    return entry;
}

// The whole file text for the entries, in a buffer of `size` characters.
int32_t Compose(const std::vector<Entry>& entries, uint32_t size, std::string* text) {
    size_t nodes = 1;
    for (const Entry& entry : entries)
        nodes += 1 + entry.fields.size();
    Document document;
    if (!document.StartEmpty(size, nodes))
        return XMLDOC_FAIL;
    XmlDoc* doc = document.get();
    int32_t result = XmlDoc_AddElem(doc, kRoot, nullptr);
    if (result == XMLDOC_OK)
        result = XmlDoc_AddAttrib(doc, "schemaversion", "1.0");
    for (const Entry& entry : entries) {
        if (result == XMLDOC_OK)
            result = XmlDoc_AddChildElem(doc, entry.model.c_str(), nullptr);
        if (result == XMLDOC_OK)
            XmlDoc_IntoElem(doc);
        for (const auto& field : entry.fields) {
            // A field whose name this module would not write again was not written by it: leave it out.
            if (result == XMLDOC_OK && xmldoc::IsWritableName(field.first.c_str()))
                result = XmlDoc_AddChildElem(doc, field.first.c_str(), field.second.c_str());
        }
        if (result == XMLDOC_OK)
            XmlDoc_OutOfElem(doc);
    }
    if (result == XMLDOC_OK)
        *text = document.Text();
    return result;
}

} // namespace

int32_t CapabilityCache_Read(const char* folder, const char* modelName, CapabilityRecord* record) {
    std::string model = ModelPrefix(modelName);
    std::string path = CachePath(folder);
    if (record == nullptr || model.empty() || path.empty())
        return XMLDOC_FAIL;
    CacheLock lock;
    std::string text;
    Document document;
    if (!lock.Acquire() || !ReadWholeFile(path, &text) || !document.Parse(text))
        return XMLDOC_FAIL;
    XmlDoc* doc = document.get();
    if (!XmlDoc_FindElem(doc, kRoot) || !XmlDoc_FindChildElem(doc, model.c_str()) || !XmlDoc_IntoElem(doc))
        return XMLDOC_FAIL;
    *record = CapabilityRecord{};
    for (const Field& field : kFields) {
        char data[kDataMax];
        XmlDoc_ResetChildPos(doc);
        if (XmlDoc_FindChildElem(doc, field.element) &&
            XmlDoc_GetChildData(doc, data, sizeof data) == XMLDOC_OK)
            SetField(record, field, data);
    }
    return XMLDOC_OK;
}

int32_t CapabilityCache_Write(const char* folder, const CapabilityRecord* record) {
    std::string path = CachePath(folder);
    if (record == nullptr || path.empty())
        return XMLDOC_FAIL;
    std::string model = ModelPrefix(record->serverName);
    if (model.empty())
        return XMLDOC_FAIL;
    CacheLock lock;
    if (!lock.Acquire())
        return XMLDOC_FAIL;
    std::string text;
    std::vector<Entry> entries;
    if (ReadWholeFile(path, &text))
        entries = ReadEntries(text); // a missing or unreadable file is started afresh
    Entry fresh = EntryOf(*record, model);
    auto same =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.model == model; });
    if (same != entries.end())
        *same = std::move(fresh);
    else
        entries.push_back(std::move(fresh));

    uint32_t size = kNewFileBuffer;
    while (size < text.size() && size < kLargestBuffer)
        size *= 2;
    std::string composed;
    int32_t result;
    while ((result = Compose(entries, size, &composed)) == XMLDOC_E_BUFFER_FULL && size < kLargestBuffer)
        size *= 2;
    if (result != XMLDOC_OK || !ReplaceFile(path, composed))
        return XMLDOC_FAIL;
    return XMLDOC_OK;
}
