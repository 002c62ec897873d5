// Hexadecimal digits as the program's files use them: either case on input,
// upper case on output.
#pragma once

#include <cstdint>
#include <string>

namespace tavrik {

// 0..15 for a hex digit of either case, -1 for anything else.
inline int hex_digit_value(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The byte of two hex digits, -1 when either is not a digit.
inline int hex_pair_value(int high, int low)
{
    const int h = hex_digit_value(high);
    const int l = hex_digit_value(low);
    if (h < 0 || l < 0)
        return -1;
    return h * 16 + l;
}

// Appends `value` as `digits` upper-case hex digits.
inline void append_hex(std::string& out, uint32_t value, int digits)
{
    static const char kDigits[] = "0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out.push_back(kDigits[(value >> shift) & 0xF]);
}

} // namespace tavrik
