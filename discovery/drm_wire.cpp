/*
 * Encodes search requests and acknowledgements, and decodes device replies, all over byte buffers
 * the caller owns. Both builders start with WriteHeader. ParseReply walks the top-level TLV items
 * after the header and hands the container item to ParseContainer, which fills the record's ports,
 * texts, capability and extension. CopyText and the little-endian readers turn item values into
 * record fields. A reply is accepted only when every item fits, the walk ends exactly at the end
 * of the data and a non-zero HTTP port was read. The MAC helpers convert between six bytes and
 * twelve upper-case hex digits.
 */
#include "discovery/drm_wire.h"

#include <cstdio>
#include <cstring>

#include "discovery/drm_result.h"

namespace {

// Top-level item types of a reply.
enum : uint8_t { kItemName = 1, kItemMac = 2, kItemAddress = 3, kItemContainer = 4, kItemValue = 5 };
// Sub-item types inside the container.
enum : uint8_t {
    kSubHttpPort = 6,
    kSubSecondPort = 7,
    kSubShortText = 8,
    kSubModel = 9,
    kSubCapability = 16,
    kSubExtension = 17,
};

// A name longer than kNameLimit is cut to it, but a short text or model longer than its limit ends
// the container instead of being cut.
constexpr size_t kNameLimit = 40;
constexpr size_t kShortTextLimit = 5;
constexpr size_t kModelLimit = 40;

// The low byte comes first, so the bytes 0x50 0x00 give 80.
uint16_t ReadLe16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ReadLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Writes the 5-byte header: the opcode, then requestId low byte first, so 0x01020304 becomes 04 03
// 02 01 in out[1] to out[4].
void WriteHeader(uint8_t opcode, uint32_t requestId, uint8_t* out) {
    out[0] = opcode;
    for (int i = 0; i < 4; ++i)
        out[1 + i] = static_cast<uint8_t>(requestId >> (8 * i));
}

// Copies a text value into a fixed field, cut to `limit` bytes and NUL-terminated (the field is limit + 1
// bytes or more). A repeated item replaces the earlier one completely.
void CopyText(char* field, size_t fieldSize, const uint8_t* value, size_t length, size_t limit) {
    // Zeroing the whole field first leaves no bytes of an earlier, longer value behind.
    std::memset(field, 0, fieldSize);
    std::memcpy(field, value, length < limit ? length : limit);
}

enum class ContainerResult { kRead, kRejectReply };

// Reads the sub-items of one container. A sub-item that breaks its own rule, or an unknown sub-type, ends
// the container early (its remaining bytes are skipped); a sub-item that does not fit into the container,
// or an oversized extension, rejects the whole reply.
ContainerResult ParseContainer(const uint8_t* p, size_t length, DeviceRecord* record) {
    size_t pos = 0;
    // Each sub-item is a type byte, a length byte (0 to 255) and the value, and pos always points
    // at the next type byte.
    while (pos < length) {
        if (length - pos < 2)
            return ContainerResult::kRejectReply;
        uint8_t type = p[pos];
        size_t itemLength = p[pos + 1];
        pos += 2;
        // A length that runs past the container's end rejects the reply, so nothing is read beyond
        // the container.
        if (itemLength > length - pos)
            return ContainerResult::kRejectReply;
        const uint8_t* value = p + pos;
        pos += itemLength;
        switch (type) {
        case kSubHttpPort:
            // Returning kRead here keeps the fields already read, and the caller then skips the
            // rest of the container by the container's own length.
            if (itemLength != 2)
                return ContainerResult::kRead;
            record->httpPort = ReadLe16(value);
            break;
        case kSubSecondPort:
            if (itemLength != 2)
                return ContainerResult::kRead;
            record->secondPort = ReadLe16(value);
            break;
        case kSubShortText:
            if (itemLength > kShortTextLimit)
                return ContainerResult::kRead;
            CopyText(record->shortText, sizeof record->shortText, value, itemLength, kShortTextLimit);
            break;
        case kSubModel:
            if (itemLength > kModelLimit)
                return ContainerResult::kRead;
            CopyText(record->modelName, sizeof record->modelName, value, itemLength, kModelLimit);
            break;
        case kSubCapability:
            if (itemLength != 4)
                return ContainerResult::kRead;
            record->capability = ReadLe32(value);
            break;
        case kSubExtension:
            // An extension too long for the record rejects the whole reply, while a text sub-item
            // that is too long only ends the container.
            if (itemLength > DEVICE_EXTENSION_SIZE)
                return ContainerResult::kRejectReply;
            std::memset(record->extension, 0, sizeof record->extension);
            std::memcpy(record->extension, value, itemLength);
            break;
        default:
            return ContainerResult::kRead;
        }
    }
    return ContainerResult::kRead;
}

} // namespace

int32_t DRMWire_BuildSearchRequest(uint32_t requestId, const uint8_t* macFilter, uint8_t* buffer, size_t size,
                                   size_t* outLength) {
    size_t length = macFilter ? DRM_SEARCH_REQUEST_MAX : DRM_HEADER_SIZE;
    // The size is checked before anything is written, so a buffer that is too small is left
    // untouched.
    if (!buffer || !outLength || size < length)
        return DRM_FAIL;
    WriteHeader(DRM_OPCODE_SEARCH, requestId, buffer);
    if (macFilter) {
        // The MAC item is a type byte, a length of 6 and the six filter bytes, so a filtered
        // request takes 5 + 2 + 6 = 13 bytes.
        buffer[DRM_HEADER_SIZE] = kItemMac;
        buffer[DRM_HEADER_SIZE + 1] = 6;
        std::memcpy(buffer + DRM_HEADER_SIZE + 2, macFilter, 6);
    }
    *outLength = length;
    return DRM_OK;
}

void DRMWire_BuildAcknowledgement(uint32_t requestId, uint8_t out[DRM_ACK_SIZE]) {
    WriteHeader(DRM_OPCODE_ACK, requestId, out);
}

int32_t DRMWire_ParseReply(const uint8_t* data, size_t length, DeviceRecord* outRecord) {
    if (!data || !outRecord || length < DRM_HEADER_SIZE)
        return DRM_FAIL;
    // Zeroing first makes every absent item read as zero or empty text, and it lets the httpPort
    // check below catch a missing port sub-item.
    std::memset(outRecord, 0, sizeof *outRecord);
    // The opcode and the identifier of a reply are not checked: devices answer with whatever they use.
    uint8_t address[4] = {0, 0, 0, 0};
    size_t pos = DRM_HEADER_SIZE;
    // The loop runs while more than a two-byte item head remains. One or two bytes left over end
    // it, and the pos check below then fails the reply.
    while (length - pos > 2) {
        uint8_t type = data[pos];
        size_t itemLength = data[pos + 1];
        pos += 2;
        // Item lengths are one byte, so a value is at most 255 bytes; a value that runs past the
        // data fails the reply.
        if (itemLength > length - pos)
            return DRM_FAIL;
        const uint8_t* value = data + pos;
        pos += itemLength;
        switch (type) {
        case kItemName:
            if (itemLength < 1)
                return DRM_FAIL;
            CopyText(outRecord->deviceName, sizeof outRecord->deviceName, value, itemLength, kNameLimit);
            break;
        case kItemMac:
            if (itemLength != 6)
                return DRM_FAIL;
            std::memcpy(outRecord->mac, value, 6);
            break;
        case kItemAddress:
            if (itemLength != 4)
                return DRM_FAIL;
            // The address is held aside and formatted only after the whole reply has passed; if
            // the item repeats, the last one wins.
            std::memcpy(address, value, 4);
            break;
        case kItemContainer:
            if (itemLength < 1 ||
                ParseContainer(value, itemLength, outRecord) == ContainerResult::kRejectReply)
                return DRM_FAIL;
            break;
        case kItemValue: // carried by some devices; not delivered
            if (itemLength != 4)
                return DRM_FAIL;
            break;
        default:
            return DRM_FAIL;
        }
    }
    // Example: a header (5), a MAC item (2 + 6) and a container (2 + 4) holding an HTTP port
    // sub-item (2 + 2) end at pos 19. A 19-byte datagram passes, while a 20-byte one fails here.
    if (pos != length || outRecord->httpPort == 0)
        return DRM_FAIL;
    // Without an address item, this prints 0.0.0.0.
    std::snprintf(outRecord->ipText, sizeof outRecord->ipText, "%u.%u.%u.%u", address[0], address[1],
                  address[2], address[3]);
    return DRM_OK;
}

int32_t DRMWire_MacTextToBytes(const char* text, uint8_t out[6]) {
    // strnlen stops at 13, so longer text is rejected without being read to its end.
    if (!text || strnlen(text, DRM_MAC_TEXT_LENGTH + 1) != DRM_MAC_TEXT_LENGTH)
        return DRM_FAIL;
    uint8_t bytes[6];
    for (size_t i = 0; i < DRM_MAC_TEXT_LENGTH; ++i) {
        char c = text[i];
        uint8_t digit;
        // Lower-case hex digits and separators fail the whole conversion.
        if (c >= '0' && c <= '9')
            digit = static_cast<uint8_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint8_t>(c - 'A' + 10);
        else
            return DRM_FAIL;
        // Even positions give the high nibble and odd positions are ORed in as the low nibble, so
        // "1F" becomes 0x1F.
        if (i % 2 == 0)
            bytes[i / 2] = static_cast<uint8_t>(digit << 4);
        else
            bytes[i / 2] |= digit;
    }
    // Copying only after all twelve digits have passed leaves out untouched on failure.
    std::memcpy(out, bytes, 6);
    return DRM_OK;
}

void DRMWire_MacBytesToText(const uint8_t mac[6], char out[DRM_MAC_TEXT_LENGTH + 1]) {
    // The size of 13 holds the twelve digits and the NUL, and %02X keeps leading zeros, so 0x0A
    // becomes "0A".
    std::snprintf(out, DRM_MAC_TEXT_LENGTH + 1, "%02X%02X%02X%02X%02X%02X", mac[0], mac[1], mac[2], mac[3],
                  mac[4], mac[5]);
}
