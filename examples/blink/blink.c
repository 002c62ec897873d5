/*
 * Example firmware for an ATmega8 running on its internal 1 MHz oscillator.
 *
 * - The LED on PB0 blinks; the number of blinks per round is kept in EEPROM.
 * - The USART sends a greeting at 4800 baud, 8N1, then one line per round
 *   taken from a table in program memory.
 * - The table is large on purpose, so that the image spans many FLASH pages.
 */
#define F_CPU 1000000UL

#include <avr/eeprom.h>
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <stdint.h>
#include <util/delay.h>

#define BAUD_DIVISOR 12 /* 1 MHz / (16 * 4800) - 1, 0.2 % off */

/* Initialised EEPROM data: a magic word, the blink count and a name. */
struct settings {
    uint16_t magic;
    uint8_t blinks;
    char name[13];
};

struct settings EEMEM ee_settings = {0x7A5B, 3, "Tavrik demo"};

static const char greeting[] PROGMEM = "Hello from the Tavrik blink example!\r\n";

/* One line per round; padded to a fixed width so that the table is large. */
#define LINE_WIDTH 40
static const char lines[][LINE_WIDTH] PROGMEM = {
    "round 00: the LED is on PB0\r\n",  "round 01: EEPROM holds the count\r\n",
    "round 02: table in FLASH\r\n",     "round 03: page after page\r\n",
    "round 04: 4800 baud, 8N1\r\n",     "round 05: internal 1 MHz RC\r\n",
    "round 06: written in circuit\r\n", "round 07: verified afterwards\r\n",
    "round 08: read back to a dump\r\n", "round 09: and erased again\r\n",
    "round 10: through the adapter\r\n", "round 11: on the parallel port\r\n",
    "round 12: or on COM modem lines\r\n", "round 13: MOSI SCK RESET MISO\r\n",
    "round 14: one bit at a time\r\n",  "round 15: four bytes a command\r\n",
    "round 16: 53 echoes the enable\r\n", "round 17: 1E 93 07 is a mega8\r\n",
    "round 18: 32 words a page\r\n",    "round 19: 4096 words of FLASH\r\n",
    "round 20: 512 bytes of EEPROM\r\n", "round 21: lock bits come last\r\n",
    "round 22: a chip erase clears\r\n", "round 23: FLASH only goes 1->0\r\n",
    "round 24: EEPROM erases itself\r\n", "round 25: poll until it reads\r\n",
    "round 26: or wait the full time\r\n", "round 27: then release reset\r\n",
    "round 28: and the chip runs\r\n",  "round 29: blinking its LED\r\n",
    "round 30: greeting the USART\r\n", "round 31: and starting over\r\n",
};

/* A second table: a 256-step triangle, used as the LED's blink rhythm. */
static const uint8_t rhythm[256] PROGMEM = {
#define R4(n) (n), (n) + 1, (n) + 2, (n) + 3
#define R16(n) R4(n), R4((n) + 4), R4((n) + 8), R4((n) + 12)
    R16(0),   R16(16),  R16(32),  R16(48),  R16(64),  R16(80),  R16(96),  R16(112),
    R16(128), R16(144), R16(160), R16(176), R16(192), R16(208), R16(224), R16(240),
#undef R16
#undef R4
};

static void usart_init(void)
{
    UBRRH = 0;
    UBRRL = BAUD_DIVISOR;
    UCSRB = (1 << TXEN);
    UCSRC = (1 << URSEL) | (1 << UCSZ1) | (1 << UCSZ0);
}

static void usart_put(char c)
{
    while (!(UCSRA & (1 << UDRE)))
        ;
    UDR = (uint8_t)c;
}

static void usart_put_P(const char* text)
{
    char c;
    while ((c = (char)pgm_read_byte(text++)) != 0)
        usart_put(c);
}

static void wait_steps(uint8_t steps)
{
    while (steps--)
        _delay_ms(1);
}

int main(void)
{
    DDRB |= (1 << PB0);
    usart_init();
    usart_put_P(greeting);

    uint8_t blinks = eeprom_read_byte(&ee_settings.blinks);
    if (blinks == 0 || blinks == 0xFF)
        blinks = 1;

    uint8_t round = 0;
    uint8_t step = 0;
    for (;;) {
        usart_put_P(lines[round]);
        round = (uint8_t)((round + 1) % (sizeof lines / sizeof lines[0]));
        for (uint8_t i = 0; i < blinks; ++i) {
            PORTB |= (1 << PB0);
            wait_steps(pgm_read_byte(&rhythm[step++]));
            PORTB &= (uint8_t)~(1 << PB0);
            wait_steps(pgm_read_byte(&rhythm[step++]));
        }
        _delay_ms(500);
    }
}
