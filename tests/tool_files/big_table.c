// A program with a large constant table in FLASH from the bottom up, and a
// small one placed at the top of the FLASH (section .flashtop, linked at the
// part's last 256 bytes) so that the image ends on the part's last byte.
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <stdint.h>

#ifndef BLOCKS
#define BLOCKS 1 /* 4096-byte blocks of the bottom table: 1, or 15 for a 64 KB part */
#endif

// Byte n of the tables: no run of equal bytes, few 0xFF.
#define V(n) (uint8_t)((((n) * 151UL) ^ ((n) >> 8) ^ ((n) >> 13)) + 0x5A)
#define V4(n) V(n), V((n) + 1), V((n) + 2), V((n) + 3)
#define V16(n) V4(n), V4((n) + 4), V4((n) + 8), V4((n) + 12)
#define V256(n)                                                                                    \
    V16(n), V16((n) + 0x10), V16((n) + 0x20), V16((n) + 0x30), V16((n) + 0x40), V16((n) + 0x50),   \
        V16((n) + 0x60), V16((n) + 0x70), V16((n) + 0x80), V16((n) + 0x90), V16((n) + 0xA0),       \
        V16((n) + 0xB0), V16((n) + 0xC0), V16((n) + 0xD0), V16((n) + 0xE0), V16((n) + 0xF0)
#define V4096(n)                                                                                   \
    V256(n), V256((n) + 0x100), V256((n) + 0x200), V256((n) + 0x300), V256((n) + 0x400),           \
        V256((n) + 0x500), V256((n) + 0x600), V256((n) + 0x700), V256((n) + 0x800),                \
        V256((n) + 0x900), V256((n) + 0xA00), V256((n) + 0xB00), V256((n) + 0xC00),                \
        V256((n) + 0xD00), V256((n) + 0xE00), V256((n) + 0xF00)

// One 4096-byte block of the bottom table (an AVR object is at most 32 KB).
#define BLOCK(k, n) const uint8_t block##k[4096] PROGMEM __attribute__((used)) = {V4096(n)}

BLOCK(0, 0x0000);
#if BLOCKS > 1
BLOCK(1, 0x1000);
BLOCK(2, 0x2000);
BLOCK(3, 0x3000);
BLOCK(4, 0x4000);
BLOCK(5, 0x5000);
BLOCK(6, 0x6000);
BLOCK(7, 0x7000);
BLOCK(8, 0x8000);
BLOCK(9, 0x9000);
BLOCK(10, 0xA000);
BLOCK(11, 0xB000);
BLOCK(12, 0xC000);
BLOCK(13, 0xD000);
BLOCK(14, 0xE000);
#endif

// The last byte is not FF, so that writing it shows.
const uint8_t top[256] __attribute__((section(".flashtop"), used)) = {
    V256(0xF000)
};

int main(void)
{
    uint8_t sum = 0;
    for (uint16_t i = 0; i < sizeof block0; ++i)
        sum += pgm_read_byte(&block0[i]);
    for (uint16_t i = 0; i < sizeof top; ++i)
        sum += pgm_read_byte(&top[i]);
    GPIOR0 = sum;
    for (;;) {
    }
}
