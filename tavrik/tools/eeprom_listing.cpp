#include "tavrik/tools/eeprom_listing.h"

#include <algorithm>
#include <cstdio>

#include "avr/instructions.h"
#include "base/hex_digits.h"
#include "dialog/edit_lines.h"

namespace tavrik {

namespace {

// A line fetched from the box goes into a 100-character buffer.
constexpr std::size_t kLineBufferChars = 99;

// Character `i` of `line`, or 0 past its end (the buffer's terminator).
char char_at(const std::string& line, std::size_t i) { return i < line.size() ? line[i] : '\0'; }

} // namespace

std::string read_eeprom_hex(AppState& s)
{
    std::string hex;
    const int32_t n = std::max<int32_t>(s.EepromBytes, 0);
    hex.reserve(static_cast<std::size_t>(n) * 2);
    for (int32_t a = 0; a < n; ++a)
        append_hex(hex, read_eeprom(s, a), 2);
    return hex;
}

void format_eeprom_text(AppState& s)
{
    const std::string hex = read_eeprom_hex(s);
    const std::size_t listed = std::min(hex.size() / 2, static_cast<std::size_t>(kListedEepromBytes));
    std::string text;
    text.reserve(listed * kListingLineLength);
    for (std::size_t a = 0; a < listed; ++a) {
        append_hex(text, static_cast<uint32_t>(a), 4);
        text += ": ";
        text.append(hex, a * 2, 2);
        text += " \r\n";
    }
    s.EepromText = std::move(text);
}

void guard_listing_edit(DialogModel& dialog, int id, std::string& eeprom_text)
{
    const ControlState& box = dialog.control(id);
    const std::size_t p = box.sel_start;
    if (p == 0 && box.sel_end == 0)
        return;
    // Column of the character left of the caret within its line, from 1.
    const std::size_t column = p <= kListingLineLength ? p : (p - 1) % kListingLineLength + 1;
    if (!box.modified)
        return;
    if (column < 6) {
        dialog.set_text(id, eeprom_text);
        return;
    }
    const std::size_t index = edit_line_from_char(box.text, p);
    std::string line = edit_line(box.text, index);
    if (line.size() > kLineBufferChars)
        line.resize(kLineBufferChars);
    if (static_cast<unsigned char>(char_at(line, 5)) > ' ') {
        dialog.set_text(id, eeprom_text);
        return;
    }
    const std::size_t start = index * kListingLineLength;
    if (start + kListingLineLength > eeprom_text.size())
        return;
    if (line.size() < 6 || line.compare(0, 6, eeprom_text, start, 6) != 0)
        return;
    for (std::size_t i : {std::size_t{6}, std::size_t{7}})
        if (char_at(line, i) >= '0')
            eeprom_text[start + i] = line[i];
}

} // namespace tavrik
