// Alias records in the state store.
#include "keeper/alias_records.h"

#include <netinet/in.h>

#include "brand/brand.h"
#include "platform/state_store.h"

namespace {

// The store name is the vendor and application names joined by a slash, rebuilt on each call.
std::string StoreName() {
    return std::string(brand::kRecordVendor) + "/" + brand::kRecordApplication;
}

// Each record is keyed by the interface index in decimal; for example, interface 3 uses record
// "3".
std::string RecordName(uint32_t interfaceIndex) {
    return std::to_string(interfaceIndex);
}

} // namespace

bool ReadAliasRecord(uint32_t interfaceIndex, std::string* aliasText) {
    // The buffer is INET_ADDRSTRLEN bytes, which is room for a dotted IPv4 alias and its
    // terminator; on any nonzero read result, aliasText is left untouched.
    char text[INET_ADDRSTRLEN];
    if (Platform_StateRead(StoreName().c_str(), RecordName(interfaceIndex).c_str(), text, sizeof text) != 0)
        return false;
    *aliasText = text;
    return true;
}

int32_t WriteAliasRecord(uint32_t interfaceIndex, const char* aliasText) {
    return Platform_StateWrite(StoreName().c_str(), RecordName(interfaceIndex).c_str(), aliasText);
}

int32_t DeleteAliasRecord(uint32_t interfaceIndex) {
    return Platform_StateDelete(StoreName().c_str(), RecordName(interfaceIndex).c_str());
}
