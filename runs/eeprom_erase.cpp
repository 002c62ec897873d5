/*
 * Erases the EEPROM by writing 0xFF to the bytes that read as something else, and builds the map
 * of bytes a hex image supplies, which has the form the erase takes as its keep list.
 */
#include <algorithm>
#include <cstdio>

#include "avr/instructions.h"
#include "runs/confirmed_write.h"
#include "runs/runs.h"

namespace tavrik {

int erase_eeprom_data(ImageState& s, const std::vector<bool>& keep)
{
    for (int32_t a = 0; a < s.EepromBytes; ++a) {
        // A map shorter than the EEPROM spares nothing past its end, so an empty one spares
        // nothing at all.
        if (static_cast<std::size_t>(a) < keep.size() && keep[static_cast<std::size_t>(a)])
            continue;
        const uint8_t value = read_eeprom(s, a);
        // 0xFF from a chip that did not answer is no erased byte.
        if (set_unanswered_text(s))
            return 1;
        if (value == 0xFF)
            continue;
        if (!write_eeprom_confirmed(s, a, 0xFF).confirmed) {
            if (set_unanswered_text(s))
                return 1;
            char text[32];
            std::snprintf(text, sizeof text, "Error at Adr: %04X\n", static_cast<unsigned>(a));
            s.ErrorText = text;
            return 1;
        }
    }
    return 0;
}

std::vector<bool> eeprom_bytes_given(const ImageState& s, const HexImage& image)
{
    std::vector<bool> given;
    if (!s.FastTiming || image.stop.end == ReadEnd::FormatError)
        return given;
    given.assign(static_cast<std::size_t>(std::max(s.EepromBytes, 0)), false);
    for (const HexRecord& record : image.records) {
        if (record.type != 0)
            continue;
        for (std::size_t i = 0; i < record.data.size(); ++i)
            if (record.address + i < given.size())
                given[record.address + i] = true;
    }
    return given;
}

} // namespace tavrik
