// The maker DDNS service's side of its string codec: decodes one request line as the service reads it.
// Written from the codec's description alone (six characters per three bytes, radix Q digits least
// significant first, bit-reversed, the next multiple of a walking divisor, radix P packing); it shares only
// the codec's constants (brand/) with the DDNS client, never its code, so a misreading is not mirrored on
// both sides.
#ifndef SETROVA_LAB_DEVSIM_MAKER_LINE_DECODER_H
#define SETROVA_LAB_DEVSIM_MAKER_LINE_DECODER_H

#include <string>

namespace devsim {

// Decodes `encoded` (without its CR LF) into `plain`. False with a reason when the text is not a line the
// service would accept: a length that is not six characters per group plus one, a character outside the
// alphabet or digit range, a group that is no multiple of its divisor or does not unpack into bytes, or
// padding that is not zero bytes.
bool DecodeMakerLine(const std::string& encoded, std::string* plain, std::string* error);

} // namespace devsim

#endif
