/*
 * Describes a file as a list of pieces (literal strings, runs of noise and zero-sum bytes) with a
 * running size and a cut point, so nothing large is held until the content is produced. Produce
 * walks the pieces in order, fills fixed-size blocks, hands each full block to a sink and keeps a
 * running byte sum from which each zero-sum byte is worked out. ToString and WriteFile are two
 * such sinks. Each Produce call starts a fresh NoiseStream, so every production of a description
 * gives the same bytes.
 */
#include "lab/devsim/firmware_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace devsim {

namespace {

// The block size handed to the sink by both ToString and WriteFile.
constexpr size_t kWriteBlockSize = 1 << 20;

// splitmix64: cheap, and its output passes for random as far as a compressor can tell.
class NoiseStream {
  public:
    // Each 64-bit word gives eight bytes, lowest first. A partly used word carries over into the
    // next Fill, so runs of 3 and 5 bytes give the same bytes as one run of 8.
    void Fill(char* out, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            if (left_ == 0) {
                state_ += 0x9E3779B97F4A7C15ULL;
                uint64_t z = state_;
                z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
                z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
                word_ = z ^ (z >> 31);
                left_ = 8;
            }
            out[i] = static_cast<char>(word_ & 0xFF);
            word_ >>= 8;
            --left_;
        }
    }

  private:
    // A fixed start state, so every stream repeats the same sequence.
    uint64_t state_ = 0x5E7A0F17;
    uint64_t word_ = 0;
    int left_ = 0;
};

} // namespace

void FirmwareBytes::Append(const std::string& literal) {
    if (literal.empty())
        return;
    // Adjacent literals merge into one piece: AppendU32 makes two 2-byte appends but leaves a
    // single 4-byte literal.
    if (!pieces_.empty() && pieces_.back().kind == PieceKind::kLiteral)
        pieces_.back().literal += literal;
    else
        pieces_.push_back({PieceKind::kLiteral, literal, 0, 0});
    size_ += literal.size();
}

void FirmwareBytes::AppendU16(uint16_t value) {
    // Low byte first: 0x1234 gives 0x34, 0x12.
    Append(std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)});
}

void FirmwareBytes::AppendU32(uint32_t value) {
    // Low half first, so 0x11223344 comes out as 44 33 22 11.
    AppendU16(static_cast<uint16_t>(value & 0xFFFF));
    AppendU16(static_cast<uint16_t>(value >> 16));
}

void FirmwareBytes::AppendU32BigEndian(uint32_t value) {
    // High byte first: 0x01020304 gives 01 02 03 04.
    Append(std::string{static_cast<char>(value >> 24), static_cast<char>((value >> 16) & 0xFF),
                       static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)});
}

// Only the count is stored; the bytes are made in Produce.
void FirmwareBytes::AppendNoise(uint64_t count) {
    if (count == 0)
        return;
    pieces_.push_back({PieceKind::kNoise, std::string(), count, 0});
    size_ += count;
}

void FirmwareBytes::AppendZeroSumByte(uint8_t excess) {
    // The byte's value depends on every byte before it, so only the excess is stored and the value
    // is computed when Produce reaches it.
    pieces_.push_back({PieceKind::kZeroSum, std::string(), 1, excess});
    size_ += 1;
}

void FirmwareBytes::Append(const FirmwareBytes& other) {
    // Literals go through Append and may merge with this description's last literal. A copied
    // zero-sum piece is later computed over every byte before it here, not only over `other`'s
    // bytes.
    for (const Piece& piece : other.pieces_) {
        if (piece.kind == PieceKind::kLiteral) {
            Append(piece.literal);
        } else {
            pieces_.push_back(piece);
            size_ += piece.count;
        }
    }
}

void FirmwareBytes::CutTo(uint64_t size) {
    // The cut only ever shrinks: CutTo(10) and then CutTo(20) leaves 10.
    if (size < cutAt_)
        cutAt_ = size;
}

template <typename Sink> bool FirmwareBytes::Produce(size_t blockSize, Sink&& sink) const {
    // Bytes from the cut on are never made, and that includes any zero-sum byte past it.
    const uint64_t end = std::min(size_, cutAt_);
    NoiseStream noise;
    std::string block;
    block.reserve(blockSize);
    uint64_t written = 0;
    uint8_t sum = 0;
    // Moves `count` bytes made by `fill` into the block, flushing it whenever it is full.
    auto emit = [&](uint64_t count, auto&& fill) {
        // Once the cut is reached, this piece and every later one emit nothing.
        while (count > 0 && written < end) {
            const size_t room = blockSize - block.size();
            // Takes the smallest of what the piece still has, the room left in the block and the
            // bytes left before the cut. With 3 bytes of room, a 10-byte literal goes out as 3
            // bytes, a flush, then 7 bytes.
            const size_t step = static_cast<size_t>(std::min<uint64_t>({count, room, end - written}));
            const size_t start = block.size();
            block.resize(start + step);
            fill(&block[start], step);
            // The running sum covers every byte emitted so far, modulo 256.
            for (size_t i = start; i < start + step; ++i)
                sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(block[i]));
            written += step;
            count -= step;
            if (block.size() == blockSize) {
                if (!sink(block))
                    return false;
                block.clear();
            }
        }
        return true;
    };
    for (const Piece& piece : pieces_) {
        bool ok = true;
        if (piece.kind == PieceKind::kLiteral) {
            size_t offset = 0;
            // A literal can span blocks, so `offset` carries its position across fill calls.
            ok = emit(piece.literal.size(), [&](char* out, size_t count) {
                std::memcpy(out, piece.literal.data() + offset, count);
                offset += count;
            });
        } else if (piece.kind == PieceKind::kNoise) {
            // One stream serves every noise piece, so noise continues from piece to piece instead
            // of restarting.
            ok = emit(piece.count, [&](char* out, size_t count) { noise.Fill(out, count); });
        } else {
            // The sum plus this byte plus the excess comes to 0 modulo 256. For example, a sum of
            // 0x30 with excess 0 gives 0xD0.
            const char value = static_cast<char>(static_cast<uint8_t>(0 - sum - piece.excess));
            ok = emit(1, [&](char* out, size_t) { *out = value; });
        }
        if (!ok)
            return false;
    }
    // Hands over the last, partly filled block. Empty content calls the sink never.
    return block.empty() || sink(block);
}

std::string FirmwareBytes::ToString() const {
    std::string content;
    // This sink never fails, so the result needs no check.
    Produce(kWriteBlockSize, [&](const std::string& block) {
        content += block;
        return true;
    });
    return content;
}

bool FirmwareBytes::WriteFile(const std::string& path, std::string* error) const {
    // "wb" replaces any existing file.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        *error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = Produce(kWriteBlockSize, [&](const std::string& block) {
        return std::fwrite(block.data(), 1, block.size(), file) == block.size();
    });
    // The file is closed even after a failed write. A failing close, such as a final flush that
    // does not go through, also counts as a failure.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace devsim
