// The bytes of a generated firmware file, described as pieces: literal bytes, runs of deterministic
// pseudo-random bytes and a checksum byte. A file of tens of megabytes is described in a few hundred bytes,
// its lengths are known before anything is written, and it is written in large blocks.
#ifndef SETROVA_LAB_DEVSIM_FIRMWARE_BYTES_H
#define SETROVA_LAB_DEVSIM_FIRMWARE_BYTES_H

#include <cstdint>
#include <string>
#include <vector>

namespace devsim {

class FirmwareBytes {
  public:
    void Append(const std::string& literal);
    void AppendU16(uint16_t value); // little-endian
    void AppendU32(uint32_t value); // little-endian
    void AppendU32BigEndian(uint32_t value);
    // `count` pseudo-random bytes. The same description always gives the same bytes, and they do not
    // compress, so neither a cache nor compression on the way shortens a benchmark.
    void AppendNoise(uint64_t count);
    // One byte that brings the sum of every byte before it, plus `excess`, to 0 modulo 256: with an excess
    // of 0 the whole file adds up to 0.
    void AppendZeroSumByte(uint8_t excess = 0);
    // Appends another description (its cut, if any, is not carried over).
    void Append(const FirmwareBytes& other);

    uint64_t Size() const { return size_; }
    // Drops every byte from `size` on (a file cut short); a larger size changes nothing.
    void CutTo(uint64_t size);

    // The whole content, for small files and tests.
    std::string ToString() const;
    // Writes the content to `path` (created or replaced). False with a reason.
    bool WriteFile(const std::string& path, std::string* error) const;

  private:
    enum class PieceKind { kLiteral, kNoise, kZeroSum };
    struct Piece {
        PieceKind kind;
        std::string literal;
        uint64_t count; // bytes of noise; 1 for a checksum byte
        uint8_t excess; // of a checksum byte
    };
    // Produces the content in blocks of at most `blockSize` bytes, each handed to `sink`; false when the
    // sink fails.
    template <typename Sink> bool Produce(size_t blockSize, Sink&& sink) const;

    std::vector<Piece> pieces_;
    uint64_t size_ = 0;
    uint64_t cutAt_ = UINT64_MAX;
};

} // namespace devsim

#endif
