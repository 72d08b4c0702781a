// The value of one hexadecimal digit of either case, or -1.
#ifndef SETROVA_LAB_DEVSIM_HEX_DIGIT_H
#define SETROVA_LAB_DEVSIM_HEX_DIGIT_H

namespace devsim {

inline int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace devsim

#endif
