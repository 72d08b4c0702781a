// libFuzzer target: the device table's merge and the display rules over a run of replies. The first byte
// sets the brand filter; the rest is cut into records as the discovery parser delivers them (texts ended
// inside their fields), their MACs folded onto eight devices so that replies meet known entries. The table
// must keep one entry per MAC, never more entries than replies, and every shown text must end in its field.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "brand/brand.h"
#include "discovery/device_record.h"
#include "discovery/device_table.h"

namespace {

constexpr uint8_t kShowEveryDevice = 0x01;
constexpr uint8_t kBrandTag = 0x02;
constexpr uint8_t kLongTag = 0x04; // cut to four characters by the table

void EndTexts(DeviceRecord* record) {
    record->deviceName[DEVICE_NAME_SIZE - 1] = '\0';
    record->ipText[DEVICE_IP_TEXT_SIZE - 1] = '\0';
    record->modelName[DEVICE_MODEL_SIZE - 1] = '\0';
    record->shortText[DEVICE_SHORT_TEXT_SIZE - 1] = '\0';
}

void CheckDisplay(const DeviceRecord& record) {
    char model[DEVICE_NAME_SIZE];
    std::memset(model, 'x', sizeof model);
    DeviceRecord_DisplayModel(&record, model);
    char mac[DEVICE_MAC_TEXT_SIZE];
    DeviceRecord_FormatMac(record.mac, mac);
    if (!std::memchr(model, 0, sizeof model) || std::strlen(mac) != DEVICE_MAC_TEXT_SIZE - 1 ||
        DeviceRecord_MobileStreamKind(record.capability) > 4)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    CDeviceTable table;
    table.SetShowEveryDevice((data[0] & kShowEveryDevice) != 0);
    if (data[0] & kBrandTag)
        table.AddBrandTag(brand::kBrandTag);
    if (data[0] & kLongTag)
        table.AddBrandTag("Camera-long-tag");

    size_t replies = 0;
    for (size_t offset = 1; offset + sizeof(DeviceRecord) <= size; offset += sizeof(DeviceRecord)) {
        DeviceRecord reply;
        std::memcpy(&reply, data + offset, sizeof reply);
        EndTexts(&reply);
        std::memset(reply.mac, 0, 5);
        reply.mac[5] &= 0x07;
        table.Merge(reply);
        ++replies;
    }

    const std::vector<DeviceRecord> entries = table.Entries();
    if (entries.size() > replies || entries.size() != table.Count())
        __builtin_trap();
    for (size_t i = 0; i < entries.size(); ++i) {
        CheckDisplay(entries[i]);
        for (size_t j = i + 1; j < entries.size(); ++j)
            if (std::memcmp(entries[i].mac, entries[j].mac, sizeof entries[i].mac) == 0)
                __builtin_trap(); // one entry per MAC
    }
    return 0;
}
