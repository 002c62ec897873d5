#include "imagefile/dump_writer.h"

#include <cstdio>

#include "base/hex_digits.h"

namespace tavrik {

namespace {

constexpr int32_t kItemsPerLine = 8;

// On every eighth item a line break, then the line's first address as "%.4X"
// and ':'; a blank before every item.
std::string item_start(int32_t index)
{
    if (index % kItemsPerLine != 0)
        return " ";
    char text[16];
    std::snprintf(text, sizeof text, "\n%.4X: ", static_cast<unsigned>(index));
    return text;
}

} // namespace

std::string dump_word_text(int32_t index, uint8_t high, uint8_t low)
{
    std::string text = item_start(index);
    append_hex(text, high, 2);
    append_hex(text, low, 2);
    return text;
}

std::string dump_byte_text(int32_t index, uint8_t value)
{
    std::string text = item_start(index);
    append_hex(text, value, 2);
    return text;
}

} // namespace tavrik
