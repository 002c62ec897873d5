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

// The address a listing line begins with ("0003: "), or -1 when it begins
// with no four hex digits and a colon.
int32_t printed_address(const std::string& line, std::size_t at = 0)
{
    if (line.size() < at + 5 || line[at + 4] != ':')
        return -1;
    int32_t address = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const int digit = hex_digit_value(line[i]);
        if (digit < 0)
            return -1;
        address = address * 16 + digit;
    }
    return address;
}

bool blank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

// The refusal `before` + the place as its address is printed + `after`,
// built up by appending (mingw's GCC 12 warns falsely of an overlap in a
// literal + string).
std::string refusal(std::string before, std::size_t place, const char* after)
{
    append_hex(before, static_cast<uint32_t>(place), 4);
    before += after;
    before += ": nothing was written.";
    return before;
}

} // namespace

std::size_t data_line_count(const std::string& listing)
{
    std::size_t lines = edit_line_count(listing);
    if (lines > 0 && blank(edit_line(listing, lines - 1)))
        --lines;
    return lines;
}

std::string moved_line_refusal(const std::string& listing, std::size_t listed)
{
    // Where a line ends and the next one joined to it begins: after the
    // address, the blank, two digits and a blank.
    constexpr std::size_t kJoinedAt = kListingLineLength - 2;
    const std::size_t lines = data_line_count(listing);
    for (std::size_t i = 0; i < lines; ++i) {
        const std::string line = edit_line(listing, i);
        const int32_t address = printed_address(line);
        if (address < 0)
            return refusal("The line where ", i, " belongs has no address");
        const std::size_t moved = static_cast<std::size_t>(address) != i ? 0
                                  : printed_address(line, kJoinedAt) >= 0 ? kJoinedAt
                                                                          : std::string::npos;
        if (moved != std::string::npos)
            return refusal(std::string("Line ").append(line, moved, 4).append(" stands where "), i,
                           " belongs");
    }
    if (lines < listed)
        return refusal("Line ", lines, " is missing");
    return {};
}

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
