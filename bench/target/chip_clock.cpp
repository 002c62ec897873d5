/*
 * Turns a part's low fuse byte into the clock the simulated chip runs from. The part's fuse family
 * picks a decoder, which maps the low four bits to a Setting: a frequency, or 0 with a text saying
 * what was selected. chip_clock then builds the log text and applies the divide-by-8 bit last, so
 * it covers internal and pin clocks alike.
 */
#include "bench/target/chip_clock.h"

#include "base/frequency_text.h"

namespace tavrik::sim {

namespace {

constexpr uint8_t kCkdiv8 = 0x80;

// What an oscillator setting gives: a frequency of its own, or (0) the pin.
struct Setting {
    uint32_t hz;
    const char* what;
};

constexpr Setting kExternalClock = {0, "external clock on CLKI"};
constexpr Setting kCrystal = {0, "crystal on XTAL1/XTAL2, and the bench has none"};
constexpr Setting kLowFrequencyCrystal = {0, "low-frequency crystal, and the bench has none"};
constexpr Setting kExternalRc = {0, "external RC on XTAL1, and the bench has none"};
constexpr Setting kReserved = {0, "a reserved CKSEL setting"};

Setting internal(uint32_t hz) { return {hz, nullptr}; }

// ATtiny25/45/85: 0000 external clock, 0001 PLL, 0010 8 MHz, 0011 6.4 MHz,
// 0100 128 kHz, 0110 low-frequency crystal, 1000-1111 crystal.
Setting tiny_x5(uint8_t cksel)
{
    switch (cksel) {
    case 0x0: return kExternalClock;
    case 0x1: return internal(16000000);
    case 0x2: return internal(8000000);
    case 0x3: return internal(6400000);
    case 0x4: return internal(128000);
    case 0x6: return kLowFrequencyCrystal;
    // Only 0x5 and 0x7 get here below 0x8, so these two are the reserved ones.
    default: return cksel >= 0x8 ? kCrystal : kReserved;
    }
}

// ATmega48/88/168/328: 0000 external clock, 0010 8 MHz, 0011 128 kHz,
// 0100-0101 low-frequency crystal, 0110-1111 crystals.
Setting mega_x8(uint8_t cksel)
{
    switch (cksel) {
    case 0x0: return kExternalClock;
    case 0x2: return internal(8000000);
    case 0x3: return internal(128000);
    case 0x4:
    case 0x5: return kLowFrequencyCrystal;
    default: return cksel >= 0x6 ? kCrystal : kReserved;
    }
}

// ATmega8: 0000 external clock, 0001-0100 internal 1/2/4/8 MHz, 0101-1000
// external RC, 1001 low-frequency crystal, 1010-1111 crystal.
Setting mega8(uint8_t cksel)
{
    if (cksel == 0x0)
        return kExternalClock;
    // Zero has returned above, so the shift count stays within 0 to 3: cksel 3 gives 1000000 << 2,
    // 4 MHz.
    if (cksel <= 0x4)
        return internal(1000000u << (cksel - 1));
    if (cksel <= 0x8)
        return kExternalRc;
    return cksel == 0x9 ? kLowFrequencyCrystal : kCrystal;
}

} // namespace

ChipClock chip_clock(const AvrPartInfo& part, uint8_t fuse_low)
{
    const uint8_t cksel = fuse_low & 0x0F;
    Setting setting{};
    bool has_ckdiv8 = true;
    switch (part.clock_fuses) {
    case ClockFuses::None: return {part.default_clock_hz, "its own clock"};
    case ClockFuses::TinyX5: setting = tiny_x5(cksel); break;
    case ClockFuses::MegaX8: setting = mega_x8(cksel); break;
    case ClockFuses::Mega8:
        setting = mega8(cksel);
        has_ckdiv8 = false;
        break;
    }
    // `what` is null only when hz is nonzero, so the string is never built from a null pointer.
    ChipClock clock{setting.hz, setting.hz ? "internal " + frequency_text(setting.hz) : setting.what};
    // A programmed fuse bit reads 0, hence the negation.
    if (has_ckdiv8 && !(fuse_low & kCkdiv8)) {
        // 128000 becomes 16000, while 0 stays 0 and from_pin() still holds; pin_divider then
        // carries the division.
        clock.hz /= 8;
        clock.pin_divider = 8;
        clock.source += " / 8";
    }
    return clock;
}

} // namespace tavrik::sim
