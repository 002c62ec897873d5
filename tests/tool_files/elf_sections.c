/* A program with everything avr-gcc puts in an ELF file: code and data in
   FLASH, an EEPROM image, the fuses, the lock byte and the signature of the
   part it is built for. */
#include <avr/eeprom.h>
#include <avr/io.h>
#include <avr/lock.h>
#include <avr/signature.h>
#include <stdint.h>

/* Other fuse values for the tests of the guard: -DHIGH_FUSE=0x59. */
#ifndef HIGH_FUSE
#define HIGH_FUSE 0xD9
#endif

FUSES = {
    .low = 0xE4,
    .high = HIGH_FUSE,
};

LOCKBITS = 0xFC;

const uint8_t table[4] EEMEM = {0x11, 0x22, 0x33, 0x44};
volatile uint8_t counter = 7;

int main(void)
{
    DDRB = 0xFF;
    for (;;)
        PORTB = counter++;
}
