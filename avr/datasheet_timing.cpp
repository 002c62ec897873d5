#include "avr/datasheet_timing.h"

#include "avr/instructions.h"

namespace tavrik {

namespace {

struct TimedPart {
    uint8_t family, number;
    DatasheetTiming timing;
};

// From the parts' datasheets; for the classic parts, whose times depend on
// the supply, the upper end of each range.
constexpr DatasheetTiming kClassicFast{9000, 9000, 20000, false};
constexpr DatasheetTiming kClassicSlow{20000, 20000, 20000, false};
constexpr DatasheetTiming kClassicRc{20000, 20000, 18000, false};
constexpr DatasheetTiming kOlderMega{4500, 9000, 9000, false};
constexpr DatasheetTiming kMegaX8{4500, 3600, 9000, true};
constexpr DatasheetTiming kNewerTiny{4500, 4000, 9000, true};
constexpr DatasheetTiming kMegaX4{4500, 9000, 9000, true};

constexpr TimedPart kTimedParts[] = {
    {0x90, 0x01, kClassicFast},  // AT90S1200
    {0x91, 0x01, kClassicFast},  // AT90S2313
    {0x91, 0x02, kClassicRc},    // AT90S2323
    {0x91, 0x03, kClassicRc},    // AT90S2343
    {0x91, 0x06, kClassicRc},    // ATtiny22
    {0x92, 0x01, kClassicSlow},  // AT90S4414
    {0x92, 0x02, kClassicSlow},  // AT90S4434
    {0x92, 0x03, kClassicSlow},  // AT90S4433
    {0x93, 0x01, kClassicFast},  // AT90S8515
    {0x93, 0x03, kClassicSlow},  // AT90S8535
    {0x90, 0x05, kClassicSlow},  // ATtiny12
    {0x90, 0x06, {4100, 8200, 8200, false}},  // ATtiny15
    {0x90, 0x07, kNewerTiny},    // ATtiny13
    {0x91, 0x0A, {4500, 4000, 4000, true}},  // ATtiny2313
    {0x91, 0x08, kNewerTiny},    // ATtiny25
    {0x92, 0x06, kNewerTiny},    // ATtiny45
    {0x93, 0x0B, kNewerTiny},    // ATtiny85
    {0x91, 0x0B, kNewerTiny},    // ATtiny24
    {0x92, 0x07, kNewerTiny},    // ATtiny44
    {0x93, 0x0C, kNewerTiny},    // ATtiny84
    {0x92, 0x0D, kNewerTiny},    // ATtiny4313
    {0x92, 0x05, kMegaX8},       // ATmega48
    {0x92, 0x0A, kMegaX8},       // ATmega48P
    {0x93, 0x0A, kMegaX8},       // ATmega88
    {0x93, 0x0F, kMegaX8},       // ATmega88P
    {0x94, 0x06, kMegaX8},       // ATmega168
    {0x94, 0x0B, kMegaX8},       // ATmega168P
    {0x95, 0x0F, kMegaX8},       // ATmega328P
    {0x95, 0x14, kMegaX8},       // ATmega328
    {0x95, 0x16, kMegaX8},       // ATmega328PB
    {0x93, 0x07, kOlderMega},    // ATmega8
    {0x93, 0x06, kOlderMega},    // ATmega8515
    {0x94, 0x03, kOlderMega},    // ATmega16
    {0x95, 0x02, kOlderMega},    // ATmega32
    {0x96, 0x02, kOlderMega},    // ATmega64
    {0x94, 0x04, kOlderMega},    // ATmega162
    {0x94, 0x02, {16000, 4000, 32000, false}},  // ATmega163
    {0x97, 0x02, {5000, 10000, 10000, false}},  // ATmega128
    {0x94, 0x0A, kMegaX4},       // ATmega164P
    {0x95, 0x08, kMegaX4},       // ATmega324P
    {0x96, 0x09, kMegaX4},       // ATmega644
    {0x96, 0x0A, kMegaX4},       // ATmega644P
    {0x95, 0x87, kMegaX4},       // ATmega32U4
    {0x97, 0x03, kMegaX4},       // ATmega1280
    {0x97, 0x04, kMegaX4},       // ATmega1281
    {0x97, 0x05, kMegaX4},       // ATmega1284P
    {0x97, 0x06, kMegaX4},       // ATmega1284
    {0x98, 0x01, kMegaX4},       // ATmega2560
    {0x98, 0x02, kMegaX4},       // ATmega2561
};

} // namespace

std::optional<DatasheetTiming> datasheet_timing(uint8_t vendor, uint8_t family, uint8_t number)
{
    if (vendor != 0x1E)
        return std::nullopt;
    for (const TimedPart& p : kTimedParts)
        if (p.family == family && p.number == number)
            return p.timing;
    return std::nullopt;
}

std::optional<DatasheetTiming> fast_timing_of(const AvrState& s)
{
    if (!s.FastTiming)
        return std::nullopt;
    return datasheet_timing(s.VendorCode, s.PartFamily, s.PartNumber);
}

bool poll_busy(LinkState& link) { return (exchange(link, 0xF0000000u) & 0x01) != 0; }

bool wait_written(AvrState& s, const DatasheetTiming& t, uint32_t limit_us,
                  const std::function<bool()>& done)
{
    // Whole ticks, one more than the time: a wait on the 1 ms tick ends
    // between n - 1 and n ms after it began.
    const uint32_t limit_ms = (limit_us + 999) / 1000 + 1;
    if (!t.poll_ready && !done) {
        wait_ms(s, limit_ms);
        return true;
    }
    Clock& clock = *s.platform->clock;
    const uint32_t start = clock.tick_count();
    do {
        if (t.poll_ready ? !poll_busy(s) : done())
            return true;
    } while (static_cast<uint32_t>(clock.tick_count() - start) < limit_ms);
    return false;
}

} // namespace tavrik
