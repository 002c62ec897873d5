/* An application with a table in FLASH, to be merged with the bootloader. */
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <stdint.h>

#define STEP(i) (uint8_t)((i) * 29 + 7)
#define ROW(i) STEP(i), STEP(i + 1), STEP(i + 2), STEP(i + 3), STEP(i + 4), STEP(i + 5), STEP(i + 6), STEP(i + 7)

static const uint8_t pattern[64] PROGMEM = {ROW(0), ROW(8), ROW(16), ROW(24), ROW(32), ROW(40), ROW(48), ROW(56)};

int main(void)
{
    DDRB = 0xFF;
    for (uint8_t i = 0;; ++i)
        PORTB = pgm_read_byte(&pattern[i & 63]);
}
