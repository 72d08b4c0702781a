/*
 * Builds a search reply: a 5-byte header of opcode and little-endian request identifier, followed
 * by type-length-value items written through ItemWriter. EncodeContainer builds the sub-items of
 * item 4 first in their own buffer. The device's MalformedKind bends the output into a chosen
 * defect. Examples are fields filled to their limit or one past it, a missing or zero port,
 * unknown types, a sub-item overrunning its container, and extra or missing bytes at the end.
 * SetReplyIdentifier restamps a reply built once for each new request.
 */
#include "lab/devsim/reply_encoder.h"

namespace devsim {
namespace {

// Top-level types and sub-item types are separate spaces, so 6 is both kItemUnknown and
// kSubHttpPort.
enum : uint8_t {
    kItemName = 1,
    kItemMac = 2,
    kItemAddress = 3,
    kItemContainer = 4,
    kItemValue = 5,
    kItemUnknown = 6,
    kSubHttpPort = 6,
    kSubSecondPort = 7,
    kSubShortText = 8,
    kSubModel = 9,
    kSubUnknown = 12,
    kSubCapability = 16,
    kSubExtension = 17,
};

// The longest values a correct device sends; the overlong kinds go one past them.
constexpr size_t kMaxNameText = 40;
constexpr size_t kMaxShortText = 5;
constexpr size_t kMaxModelText = 40;
constexpr size_t kMaxExtension = 96;
constexpr size_t kMaxLength = 255;
// Number of bytes cut from the end of a truncated reply, which lands inside its last item.
constexpr size_t kTruncatedBytes = 3;

class ItemWriter {
public:
    explicit ItemWriter(std::vector<uint8_t>* out) : out_(out) {}
    bool ok() const { return ok_; }

    // Each item is a type byte, one length byte and the value. A value over 255 bytes writes
    // nothing and marks the writer failed, but later items are still written, so ok() must be read
    // after the last one.
    void Item(uint8_t type, const uint8_t* value, size_t length) {
        if (length > kMaxLength) {
            ok_ = false;
            return;
        }
        out_->push_back(type);
        out_->push_back(static_cast<uint8_t>(length));
        out_->insert(out_->end(), value, value + length);
    }
    void Item(uint8_t type, const std::string& text) {
        Item(type, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    void Item(uint8_t type, const std::vector<uint8_t>& bytes) { Item(type, bytes.data(), bytes.size()); }
    // Little-endian, so 8080 (0x1F90) is written as 90 1F.
    void Little16(uint8_t type, uint16_t value) {
        const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
        Item(type, bytes, sizeof bytes);
    }
    void Little32(uint8_t type, uint32_t value) {
        const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                  static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
        Item(type, bytes, sizeof bytes);
    }

private:
    std::vector<uint8_t>* out_;
    bool ok_ = true;
};

// The sub-items of TLV 4, in the order a device sends them. The overlong and unknown kinds sit after the
// HTTP port, so a correct client still delivers the reply but must ignore every sub-item after them.
bool EncodeContainer(const SimDevice& device, std::vector<uint8_t>* container) {
    const MalformedKind kind = device.malformed;
    // kOversize fills the name, model and extension exactly to their limits, not past them.
    const bool oversize = kind == MalformedKind::kOversize;
    ItemWriter sub(container);
    if (kind != MalformedKind::kNoHttp)
        sub.Little16(kSubHttpPort, kind == MalformedKind::kHttpZero ? 0 : device.http);
    if (kind == MalformedKind::kUnknownSubtype)
        sub.Item(kSubUnknown, std::string(1, '\0'));
    if (device.port2)
        sub.Little16(kSubSecondPort, *device.port2);
    if (kind == MalformedKind::kShortOverlong)
        sub.Item(kSubShortText, std::string(kMaxShortText + 1, 'S'));
    else if (device.shortText)
        sub.Item(kSubShortText, *device.shortText);
    if (kind == MalformedKind::kModelOverlong)
        sub.Item(kSubModel, std::string(kMaxModelText + 1, 'M'));
    else if (oversize)
        sub.Item(kSubModel, std::string(kMaxModelText, 'M'));
    else if (device.model)
        sub.Item(kSubModel, *device.model);
    if (device.capability)
        sub.Little32(kSubCapability, *device.capability);
    if (kind == MalformedKind::kExtOverlong)
        sub.Item(kSubExtension, std::vector<uint8_t>(kMaxExtension + 1, 0xEE));
    else if (oversize)
        sub.Item(kSubExtension, std::vector<uint8_t>(kMaxExtension, 0xEE));
    else if (device.extension)
        sub.Item(kSubExtension, *device.extension);
    if (kind == MalformedKind::kSubitemPastContainer) {
        // Claims 8 bytes, holds 2: the missing bytes lie inside the packet (TLV 5 follows) but past the
        // container, so only a container-bounds check catches it.
        const uint8_t stub[4] = {kSubExtension, 8, 0xAB, 0xCD};
        // The stub is appended straight to the buffer, bypassing ItemWriter, so its length byte
        // can disagree with its contents.
        container->insert(container->end(), stub, stub + sizeof stub);
    }
    return sub.ok();
}

} // namespace

void SetReplyIdentifier(std::vector<uint8_t>* reply, uint32_t requestId) {
    for (int i = 0; i < 4; ++i)
        (*reply)[kIdentifierOffset + i] = static_cast<uint8_t>(requestId >> (8 * i));
}

bool EncodeReply(const SimDevice& device, uint32_t requestId, std::vector<uint8_t>* reply, std::string* error) {
    const MalformedKind kind = device.malformed;
    // Opcode plus identifier; assign also clears any earlier contents of the reply.
    reply->assign(1 + 4, 0);
    (*reply)[0] = kReplyOpcode;
    SetReplyIdentifier(reply, requestId);

    ItemWriter top(reply);
    if (kind == MalformedKind::kOversize)
        top.Item(kItemName, std::string(kMaxNameText, 'N'));
    else if (!device.name.empty())
        top.Item(kItemName, device.name);
    top.Item(kItemMac, device.mac.data(), device.mac.size());
    if (device.ip)
        top.Item(kItemAddress, device.ip->data(), device.ip->size());
    std::vector<uint8_t> container;
    // The container is finished first because its whole length must be known before item 4's
    // length byte is written.
    if (!EncodeContainer(device, &container)) {
        *error = "a sub-item is longer than 255 bytes";
        return false;
    }
    top.Item(kItemContainer, container);
    // kSubitemPastContainer forces item 5 (value 0 when the device has none), so the stub's
    // missing bytes lie inside the packet.
    if (device.tlv5 || kind == MalformedKind::kSubitemPastContainer)
        top.Little32(kItemValue, device.tlv5.value_or(0));
    if (kind == MalformedKind::kUnknownType)
        top.Item(kItemUnknown, std::string(1, '\0'));
    // Fails when any top-level item ran past 255 bytes; the message names the container, whose
    // length is the sum of its sub-items.
    if (!top.ok()) {
        *error = "the container of sub-items is longer than 255 bytes";
        return false;
    }

    // Trailing bytes and truncation are applied after the length checks, so they never change an
    // item's length byte.
    if (kind == MalformedKind::kTrailing1)
        reply->push_back(0);
    else if (kind == MalformedKind::kTrailing2)
        reply->insert(reply->end(), 2, 0);
    else if (kind == MalformedKind::kTruncated)
        reply->resize(reply->size() - kTruncatedBytes);
    return true;
}

} // namespace devsim
