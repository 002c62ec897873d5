/*
 * Erases the EEPROM byte by byte from address 0, writing only where something other than 0xFF is
 * read, and stops at the first failure.
 */
#include <cstdio>

#include "avr/instructions.h"
#include "image/confirmed_write.h"
#include "image/runs.h"

namespace tavrik {

int erase_eeprom_data(ImageState& s)
{
    for (int32_t a = 0; a < s.EepromBytes; ++a) {
        s.WordAddress = a;
        read_eeprom(s);
        // 0xFF from a chip that did not answer is no erased byte.
        if (set_unanswered_text(s))
            return 1;
        if (reply_byte(s) == 0xFF)
            continue;
        s.DataByte = 0xFF;
        if (!write_eeprom_confirmed(s)) {
            // A missing answer also makes the write return false, so it is ruled out before the
            // address is blamed.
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

} // namespace tavrik
