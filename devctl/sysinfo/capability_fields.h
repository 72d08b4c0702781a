// The fields of a capability record in their file order, with their element names, and the conversion of
// each to and from its text in the file.
#ifndef SETROVA_CAPABILITY_FIELDS_H
#define SETROVA_CAPABILITY_FIELDS_H

#include <cstddef>
#include <string>

#include "devctl/sysinfo/capability_cache.h"

namespace capability {

struct Field {
    const char* element;
    bool isNumber; // an int32_t written with "%d"; else a NUL-terminated text of `size` bytes
    size_t offset;
    size_t size;
};

extern const Field kFields[23];

std::string FieldText(const CapabilityRecord& record, const Field& field);
// Numbers that do not read as decimal become 0; texts are cut to their field.
void SetField(CapabilityRecord* record, const Field& field, const char* text);

} // namespace capability

#endif
