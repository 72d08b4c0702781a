/*
 * Writes a Canvas as an uncompressed RGBA PNG file. Each row of pixels gets a leading filter byte,
 * and the rows go into a zlib stream of stored deflate blocks. The file is the signature followed
 * by the IHDR, IDAT and IEND chunks. PutChunk frames each chunk with its big-endian length and a
 * CRC-32 over type and data, and StoredZlib closes its stream with an Adler-32 checksum;
 * PutBigEndian writes all of these.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "resources/tools/image_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Most significant byte first, as PNG lengths, sizes and checksums need: 0x01020304 becomes 01 02
// 03 04.
void PutBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    // The lookup table is built once, on the first call, by running each byte value through eight
    // shift-and-xor steps.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(const Bytes& data) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        // Both sums are reduced on every byte, so neither outgrows 16 bits and b fits in the upper
        // half of the result.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// A zlib stream of stored deflate blocks (each at most 65535 bytes).
Bytes StoredZlib(const Bytes& raw) {
    Bytes out{0x78, 0x01};
    std::size_t offset = 0;
    // A do-while, so that empty input still yields one final block of length 0. Each block header
    // is a final-block flag, then the length and its ones' complement, both little-endian. For
    // example, 70000 bytes become blocks of 65535 and 4465.
    do {
        const std::size_t length = std::min<std::size_t>(raw.size() - offset, 65535);
        const bool last = offset + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + offset, raw.begin() + offset + length);
        offset += length;
    } while (offset < raw.size());
    PutBigEndian(out, Adler32(raw));
    return out;
}

void PutChunk(Bytes& file, const char type[4], const Bytes& data) {
    PutBigEndian(file, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so the type's offset is kept.
    // file.data() is read only after the inserts, so it points into the grown buffer.
    const std::size_t typeAt = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    PutBigEndian(file, Crc32(file.data() + typeAt, 4 + data.size()));
}

} // namespace

bool WritePngRgba(const Canvas& canvas, const std::string& path) {
    Bytes header;
    PutBigEndian(header, canvas.Width());
    PutBigEndian(header, canvas.Height());
    header.insert(header.end(), {8, 6, 0, 0, 0}); // depth 8, RGBA, deflate, no filter, no interlace

    Bytes scanlines;
    // Each row takes one filter byte plus four bytes per pixel, so a 2x1 canvas takes 9 bytes.
    scanlines.reserve(static_cast<std::size_t>(canvas.Height()) * (1 + canvas.Width() * 4));
    for (int y = 0; y < canvas.Height(); ++y) {
        scanlines.push_back(0); // filter type "none"
        for (int x = 0; x < canvas.Width(); ++x) {
            const Rgba pixel = canvas.At(x, y);
            scanlines.insert(scanlines.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
        }
    }

    Bytes file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", StoredZlib(scanlines));
    PutChunk(file, "IEND", {});

    // Any existing file is truncated. The stream's state after the write is the result: false if
    // the file could not be opened or written.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}
