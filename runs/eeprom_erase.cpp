#include <cstdio>

#include "avr/instructions.h"
#include "runs/confirmed_write.h"
#include "runs/runs.h"

namespace tavrik {

int erase_eeprom_data(ImageState& s)
{
    for (int32_t a = 0; a < s.EepromBytes; ++a) {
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

} // namespace tavrik
