/* An EEPROM image of 256 bytes holding every byte value once:
   value(i) = i * STEP + FIRST (mod 256), STEP odd. */
#include <avr/eeprom.h>
#include <stdint.h>

#define V(i) (uint8_t)((i) * STEP + FIRST)
#define V4(i) V(i), V(i + 1), V(i + 2), V(i + 3)
#define V16(i) V4(i), V4(i + 4), V4(i + 8), V4(i + 12)
#define V64(i) V16(i), V16(i + 16), V16(i + 32), V16(i + 48)

uint8_t values[256] EEMEM = {V64(0), V64(64), V64(128), V64(192)};

int main(void) { return 0; }
