/* A stand-in for a bootloader: a few instructions linked at the top of the
   FLASH, so that the linker's start address (and with it a start-address
   record in the HEX file) is not 0. */
#include <avr/io.h>

int main(void)
{
    DDRB = 0x01;
    for (;;)
        PORTB ^= 0x01;
}
