// The maker service's string codec. Each group of three bytes becomes six characters: its four 6-bit digits
// packed with radix P, times 64, raised to the next multiple of one of eight divisors (the divisor index
// walks on by one per group), bit-reversed and written in radix Q, least significant digit first. A last
// character names how many zero bytes padded the last group. The constants are the brand's.
#include <time.h>

#include "brand/brand.h"
#include "ddns/ddns_client_context.h"

namespace {

constexpr uint32_t kGroupBytes = 3;
constexpr uint32_t kCharactersPerGroup = 6;

uint32_t RequiredSize(uint32_t length) {
    const uint32_t rest = length % kGroupBytes;
    return rest == 0 ? 2 * length + 2 : 2 * (length - rest) + 8;
}

uint32_t ReverseBits(uint32_t value) {
    uint32_t reversed = 0;
    for (int i = 0; i < 32; ++i) {
        reversed = (reversed << 1) | (value & 1u);
        value >>= 1;
    }
    return reversed;
}

// Bits 8 to 10 of the low 32 bits of the high-resolution counter.
uint32_t CounterStartIndex() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint32_t low =
        static_cast<uint32_t>(now.tv_sec * 1000000000ull + static_cast<uint64_t>(now.tv_nsec));
    return (low >> 8) & 7u;
}

} // namespace

int32_t TARSStrCodec_EncodeFrom(const char* text, uint32_t length, char* output, uint32_t* inOutSize,
                                uint32_t startIndex) {
    if ((!text && length) || !output || !inOutSize)
        return DDNS_E_INVALIDARG;
    const uint32_t required = RequiredSize(length);
    if (*inOutSize < required) {
        *inOutSize = required;
        return STRCODEC_E_OUTPUT_SIZE;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    uint32_t divisorIndex = startIndex % brand::kStrCodecDivisorCount;
    uint32_t written = 0;
    uint32_t padding = 0;
    for (uint32_t at = 0; at < length; at += kGroupBytes) {
        uint32_t group = 0;
        for (uint32_t i = 0; i < kGroupBytes; ++i) {
            group <<= 8;
            if (at + i < length)
                group |= bytes[at + i];
            else
                ++padding;
        }
        uint32_t packed = 0;
        for (int shift = 18; shift >= 0; shift -= 6)
            packed = packed * brand::kStrCodecPackRadix + ((group >> shift) & 63u);
        const uint32_t scaled = packed * 64u;
        const uint32_t divisor = brand::kStrCodecDivisors[divisorIndex];
        const uint32_t raised = divisor * (scaled / divisor + 1);
        if (at == 0) {
            // The first group names the divisor the service starts from: the first one that divides it.
            for (uint32_t k = 0; k <= divisorIndex; ++k) {
                if (raised % brand::kStrCodecDivisors[k] == 0) {
                    divisorIndex = k;
                    break;
                }
            }
        }
        uint32_t value = ReverseBits(raised);
        for (uint32_t i = 0; i < kCharactersPerGroup; ++i) {
            output[written++] = brand::kStrCodecAlphabet[value % brand::kStrCodecOutputRadix];
            value /= brand::kStrCodecOutputRadix;
        }
        divisorIndex = (divisorIndex + 1) % brand::kStrCodecDivisorCount;
    }
    output[written++] = brand::kStrCodecAlphabet[padding];
    output[written] = '\0';
    return static_cast<int32_t>(written);
}

int32_t TARSStrCodec_Encode(const char* text, uint32_t length, char* output, uint32_t* inOutSize) {
    return TARSStrCodec_EncodeFrom(text, length, output, inOutSize, CounterStartIndex());
}
