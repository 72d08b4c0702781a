// Test-side builders for discovery packets: a reply is a header followed by TLV items, written out byte by
// byte here so that the tests state exactly what goes on the wire.
#ifndef SETROVA_TESTS_DISCOVERY_REPLY_BYTES_H
#define SETROVA_TESTS_DISCOVERY_REPLY_BYTES_H

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace replybytes {

using Bytes = std::vector<uint8_t>;

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}
inline Bytes Repeat(size_t count, uint8_t byte = 'x') {
    return Bytes(count, byte);
}
inline Bytes Le16(uint16_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}
inline Bytes Le32(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

// An item whose length byte tells the truth.
inline Bytes Item(uint8_t type, const Bytes& value) {
    return Cat({{type, static_cast<uint8_t>(value.size())}, value});
}
// An item whose length byte says `declared`, whatever follows.
inline Bytes LyingItem(uint8_t type, uint8_t declared, const Bytes& value) {
    return Cat({{type, declared}, value});
}

// Opcode 2, identifier 0x04030201.
inline Bytes Header() {
    return {2, 0x01, 0x02, 0x03, 0x04};
}
inline Bytes Name(const std::string& name) {
    return Item(1, Text(name));
}
inline Bytes Mac() {
    return Item(2, {0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC});
}
inline Bytes Address() {
    return Item(3, {192, 168, 0, 20});
}
inline Bytes Container(const Bytes& subItems) {
    return Item(4, subItems);
}
inline Bytes HttpPort(uint16_t port) {
    return Item(6, Le16(port));
}
inline Bytes Model(const std::string& model) {
    return Item(9, Text(model));
}

// A reply that every receiver must deliver, with the given container content.
inline Bytes Reply(const Bytes& subItems) {
    return Cat({Header(), Name("SETR-CAM"), Mac(), Address(), Container(subItems)});
}

} // namespace replybytes

#endif
