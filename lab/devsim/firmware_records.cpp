/*
 * Encodes package records into a FirmwareBytes. Each record is a little-endian 16-bit tag, a
 * little-endian length of 16 or 32 bits and a payload. Records with a 16-bit length go through
 * AppendShortRecord, which keeps the stored length and the payload in step. Header texts are
 * offset by EncodeHeaderText before being written.
 */
#include "lab/devsim/firmware_records.h"

#include "brand/brand.h"

namespace devsim {

namespace {

// Short records carry a 16-bit length; a longer text is cut there, so the length always tells the truth.
void AppendShortRecord(FirmwareBytes* out, uint16_t tag, const std::string& payload) {
    // For example, a 70000-byte name keeps its first 65535 bytes.
    const std::string fitting = payload.substr(0, UINT16_MAX);
    out->AppendU16(tag);
    out->AppendU16(static_cast<uint16_t>(fitting.size()));
    out->Append(fitting);
}

} // namespace

void AppendMagic(FirmwareBytes* out, uint32_t magic) {
    out->AppendU32(magic);
}

void AppendSkippedBlock(FirmwareBytes* out, uint32_t packageMagic, uint32_t length) {
    // Widened to 64 bits so that L + 12 cannot wrap. For example, L = 8 stores 20 bytes, or 12 for
    // the short-block magic.
    const uint64_t skipped = uint64_t{length} + (packageMagic == kShortBlockMagic ? 4 : 12);
    out->AppendU16(kSkippedBlockTag);
    out->AppendU32(length);
    // The skipped bytes are built in memory as one literal.
    std::string block(static_cast<size_t>(skipped), '\0');
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(i & 0xFF);
    out->Append(block);
}

std::string EncodeHeaderText(const std::string& text) {
    std::string stored = text;
    for (size_t i = 0; i < stored.size(); ++i) {
        const unsigned offset = brand::kFirmwareTextOffsetStart + static_cast<unsigned>(i);
        // Each byte's offset grows with its index and wraps modulo 256.
        stored[i] = static_cast<char>((static_cast<unsigned char>(text[i]) + offset) & 0xFF);
    }
    return stored;
}

void AppendHeaderText(FirmwareBytes* out, uint16_t tag, const std::string& text) {
    AppendShortRecord(out, tag, EncodeHeaderText(text));
}

void AppendLanguage(FirmwareBytes* out, const std::string& code) {
    AppendShortRecord(out, kLanguageTag, code);
}

void AppendCheckRecord(FirmwareBytes* out, uint16_t tag, uint32_t value) {
    out->AppendU16(tag);
    out->AppendU32(4);
    out->AppendU32(value);
}

void AppendImage(FirmwareBytes* out, const FirmwareBytes& image) {
    out->AppendU16(kImageTag);
    // The length is the image's full Size(); Append does not carry any cut of the image over.
    out->AppendU32(static_cast<uint32_t>(image.Size()));
    out->Append(image);
}

void AppendNoiseRecord(FirmwareBytes* out, uint16_t tag, uint64_t size) {
    out->AppendU16(tag);
    out->AppendU32(static_cast<uint32_t>(size));
    out->AppendNoise(size);
}

void AppendFolder(FirmwareBytes* out, const std::string& name) {
    AppendShortRecord(out, kFolderTag, name);
}

void AppendFile(FirmwareBytes* out, const std::string& name, const std::string& content) {
    AppendShortRecord(out, kFileNameTag, name);
    out->AppendU16(kFileContentTag);
    // The content has a 32-bit length, unlike the 16-bit length of the name before it.
    out->AppendU32(static_cast<uint32_t>(content.size()));
    out->Append(content);
}

} // namespace devsim
