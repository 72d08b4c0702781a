/*
 * Reverses the maker codec for one line. Each six-character group is read as radix-Q digits,
 * bit-reversed into a 32-bit raised value and checked against a divisor that walks through
 * brand::kStrCodecDivisors. It is then lowered to a packed number and split into three bytes. A
 * final character says how many trailing zero bytes to drop. The first group fixes where the
 * divisor walk starts, so groups must be decoded in order.
 */
#include "lab/devsim/maker_line_decoder.h"

#include <cstdint>
#include <cstring>

#include "brand/brand.h"

namespace devsim {
namespace {

constexpr size_t kCharactersPerGroup = 6;

bool DigitOf(char c, uint64_t* digit) {
    // The NUL check matters because strchr would find the terminator and yield an index one past
    // the alphabet.
    const char* found = c ? std::strchr(brand::kStrCodecAlphabet, c) : nullptr;
    if (!found)
        return false;
    *digit = static_cast<uint64_t>(found - brand::kStrCodecAlphabet);
    return true;
}

uint32_t Reversed(uint32_t value) {
    uint32_t out = 0;
    for (int bit = 0; bit < 32; ++bit)
        if (value & (1u << bit))
            out |= 1u << (31 - bit);
    return out;
}

// The raised value of one group: six radix-Q digits, least significant first, then the bits reversed.
bool GroupValue(const char* characters, uint32_t* raised) {
    uint64_t value = 0;
    uint64_t weight = 1;
    for (size_t i = 0; i < kCharactersPerGroup; ++i) {
        uint64_t digit = 0;
        // A character found in the alphabet is still refused when its index reaches the output
        // radix.
        if (!DigitOf(characters[i], &digit) || digit >= brand::kStrCodecOutputRadix)
            return false;
        value += digit * weight;
        weight *= brand::kStrCodecOutputRadix;
    }
    // Six digits can exceed 32 bits, and such a group is refused rather than truncated.
    if (value > UINT32_MAX)
        return false;
    *raised = Reversed(static_cast<uint32_t>(value));
    return true;
}

// The three bytes of a group from its packed number: four radix-P digits, each a 6-bit value.
bool Unpack(uint32_t packed, unsigned char bytes[3]) {
    uint32_t bits = 0;
    uint32_t digits[4];
    // Digits fill from digits[3] down, so digits[0] is the most significant and the bytes come out
    // big-endian.
    for (int i = 3; i >= 0; --i) {
        digits[i] = packed % brand::kStrCodecPackRadix;
        packed /= brand::kStrCodecPackRadix;
    }
    if (packed != 0)
        return false;
    for (uint32_t digit : digits) {
        if (digit > 63)
            return false;
        bits = bits << 6 | digit;
    }
    bytes[0] = static_cast<unsigned char>(bits >> 16);
    bytes[1] = static_cast<unsigned char>(bits >> 8);
    bytes[2] = static_cast<unsigned char>(bits);
    return true;
}

} // namespace

bool DecodeMakerLine(const std::string& encoded, std::string* plain, std::string* error) {
    plain->clear();
    // A line holds 6 characters per group plus one padding character, so 13 characters give 2
    // groups and 6 bytes before padding.
    if (encoded.empty() || encoded.size() % kCharactersPerGroup != 1) {
        *error = "length " + std::to_string(encoded.size()) + " is not 6 per group plus 1";
        return false;
    }
    uint64_t padding = 0;
    const size_t groups = encoded.size() / kCharactersPerGroup;
    // Padding counts zero bytes to drop, at most 2 of the last group's 3, and it must be 0 when
    // there are no groups.
    if (!DigitOf(encoded.back(), &padding) || padding > 2 || (groups == 0 && padding != 0)) {
        *error = "bad padding character";
        return false;
    }
    size_t divisorIndex = 0;
    for (size_t group = 0; group < groups; ++group) {
        uint32_t raised = 0;
        // A zero group is also refused, under the same message.
        if (!GroupValue(encoded.data() + group * kCharactersPerGroup, &raised) || raised == 0) {
            *error = "group " + std::to_string(group) + " holds a character outside the digits";
            return false;
        }
        if (group == 0) {
            // The first group carries the start: the first divisor that divides it.
            divisorIndex = brand::kStrCodecDivisorCount;
            // The loop stops at the first divisor that divides, so an earlier divisor wins when
            // several do.
            for (size_t k = 0;
                 k < brand::kStrCodecDivisorCount && divisorIndex == brand::kStrCodecDivisorCount; ++k)
                if (raised % brand::kStrCodecDivisors[k] == 0)
                    divisorIndex = k;
            if (divisorIndex == brand::kStrCodecDivisorCount) {
                *error = "group 0 is a multiple of no divisor";
                return false;
            }
        } else {
            // Later groups take the next divisor in turn and wrap at the end of the list.
            divisorIndex = (divisorIndex + 1) % brand::kStrCodecDivisorCount;
            const uint32_t divisor = brand::kStrCodecDivisors[divisorIndex];
            // The smallest multiple of the divisor above a multiple of 64.
            const uint32_t below = (raised - 1) / 64 * 64;
            // Example: raised 130 gives below 128. It passes only if the divisor divides 130 and
            // 130 minus the divisor is at most 128, and the packed number is then 129/64 = 2.
            if (raised % divisor != 0 || raised - divisor > below) {
                *error = "group " + std::to_string(group) + " is not raised to its divisor";
                return false;
            }
        }
        unsigned char bytes[3];
        if (!Unpack((raised - 1) / 64, bytes)) {
            *error = "group " + std::to_string(group) + " does not unpack into bytes";
            return false;
        }
        plain->append(reinterpret_cast<const char*>(bytes), 3);
    }
    for (uint64_t i = 0; i < padding; ++i) {
        // Each dropped byte must be zero, so a nonzero byte in the padded tail fails instead of
        // being cut.
        if (plain->back() != '\0') {
            *error = "padding bytes are not zero";
            return false;
        }
        plain->pop_back();
    }
    return true;
}

} // namespace devsim
