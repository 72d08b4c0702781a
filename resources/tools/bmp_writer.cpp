/*
 * Serialises a Canvas as an uncompressed 24-bit BMP. The whole file is built in memory: the two
 * headers, then the pixel rows. It is then written in one go. Translucent pixels are blended over
 * white because the format keeps no alpha.
 */
#include <cstdint>
#include <fstream>
#include <vector>

#include "resources/tools/image_files.h"

namespace {

// Writes the least significant byte first; for example, 54 in 4 bytes gives 54, 0, 0, 0.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

bool WriteBmp24(const Canvas& canvas, const std::string& path) {
    // Each row is padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, rounded up to 16.
    const std::uint32_t rowBytes = (canvas.Width() * 3u + 3u) & ~3u;
    const std::uint32_t pixelBytes = rowBytes * canvas.Height();
    const std::uint32_t headerBytes = 14 + 40;

    std::vector<std::uint8_t> file;
    file.reserve(headerBytes + pixelBytes);
    // File header: "BM", file size, two reserved words, offset of the pixels.
    file.push_back('B');
    file.push_back('M');
    PutLittleEndian(file, headerBytes + pixelBytes, 4);
    PutLittleEndian(file, 0, 4);
    PutLittleEndian(file, headerBytes, 4);
    // Information header: size, width, height (positive: bottom-up), planes, bits, no compression,
    // image size, 72 dpi in pixels per metre, no palette.
    PutLittleEndian(file, 40, 4);
    PutLittleEndian(file, canvas.Width(), 4);
    PutLittleEndian(file, canvas.Height(), 4);
    PutLittleEndian(file, 1, 2);
    PutLittleEndian(file, 24, 2);
    PutLittleEndian(file, 0, 4);
    PutLittleEndian(file, pixelBytes, 4);
    PutLittleEndian(file, 2835, 4);
    PutLittleEndian(file, 2835, 4);
    PutLittleEndian(file, 0, 4);
    PutLittleEndian(file, 0, 4);

    const Rgba white{255, 255, 255, 255};
    // Rows go from the last canvas row to the first, as the positive height requires; each pixel
    // is stored as blue, green, red.
    for (int y = canvas.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Rgba pixel = canvas.At(x, y);
            // The pixel, made opaque, is mixed with white by its alpha fraction a / 255.
            const Rgba shown = Mix(white, WithAlpha(pixel, 255), pixel.a / 255.0);
            file.push_back(shown.b);
            file.push_back(shown.g);
            file.push_back(shown.r);
        }
        file.resize(file.size() + rowBytes - canvas.Width() * 3u, 0);
    }

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // False when the file could not be opened or written.
    return static_cast<bool>(out);
}
