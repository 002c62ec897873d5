#include "portio/link.h"

#include "portio/isp_adapter.h"

namespace tavrik {

namespace {

void mark_sample(LinkState& s)
{
    if (WireProbe* w = s.platform ? s.platform->wire : nullptr)
        w->miso_sampled();
}

} // namespace

void wait_ms(PortAccess& s, uint32_t ms) { delay_ms(*s.platform->clock, ms); }

int speed_factor(int speed_level)
{
    switch (speed_level) {
    case -1: return 150;
    case 0: return 100;
    case 1: return 25;
    case 2: return 5;
    case 3: return 1;
    default: return 1;
    }
}

std::string speed_name(int speed_level)
{
    static const char* const kNames[] = {"very low", "Low", "Normal", "High"};
    if (speed_level < 0)
        return "slowest";
    return speed_level <= 3 ? kNames[speed_level] : "High";
}

double sck_frequency_hz(const LinkState& s, int speed_level)
{
    if (s.CalibrationReads <= 0)
        return 0;
    const double read_ns = 50e6 / s.CalibrationReads;
    const double toggles = s.RescueClock ? kRescueEdgesPerWait : 0;
    const double reads_per_bit = 3.0 * (speed_factor(speed_level) * s.DelayUnit + toggles) + 4.0;
    return 1e9 / (reads_per_bit * read_ns);
}

void calibrate_delay(LinkState& s)
{
    Clock& clock = *s.platform->clock;
    const IspAdapter& adapter = isp_adapter(s);
    s.DelayUnit = 0;
    const uint32_t start = clock.tick_count();
    clock.tick_count();
    uint32_t now = 0;
    do {
        now = clock.tick_count();
        adapter.delay_read(s);
        s.DelayUnit += 1;
    } while (static_cast<uint32_t>(now - start) < 50);
    s.CalibrationReads = s.DelayUnit;
    s.DelayUnit = s.DelayUnit / 37000 + 1;
}

void delay_units(LinkState& s, int32_t count)
{
    if (s.DelayUnit == 0)
        s.DelayUnit = 1;
    if (count == 0)
        count = 1;
    int64_t product = static_cast<int64_t>(count) * speed_factor(s.SpeedLevel);
    if (product <= 0)
        return;
    int64_t reads = product * s.DelayUnit;
    const IspAdapter& adapter = isp_adapter(s);
    if (s.RescueClock && adapter.has_rescue_line()) {
        // The wait's reads in even shares, the clock line toggled after each
        // but the last: every SCK phase holds at least that many edges.
        const int64_t share = reads / (kRescueEdgesPerWait + 1);
        for (int edge = 0; edge < kRescueEdgesPerWait; ++edge) {
            adapter.delay_reads(s, share);
            adapter.toggle_rescue_clock(s);
        }
        reads -= share * kRescueEdgesPerWait;
    }
    adapter.delay_reads(s, reads);
}

int clock_bit(LinkState& s, int bit)
{
    const IspAdapter& adapter = isp_adapter(s);
    adapter.set_mosi(s, bit != 0);
    delay_units(s, 1);
    adapter.set_sck(s, true);
    delay_units(s, 1);
    adapter.before_sample(s);
    const int miso = adapter.read_miso(s);
    mark_sample(s);
    adapter.after_sample(s);
    adapter.set_sck(s, false);
    delay_units(s, 1);
    return miso;
}

int lines_low(LinkState& s) { return isp_adapter(s).lines_low(s); }

int release_target(LinkState& s) { return isp_adapter(s).release(s); }

int reset_pulse_short(LinkState& s)
{
    calibrate_delay(s);
    return isp_adapter(s).reset_pulse(s, ResetPulse::Short);
}

int reset_pulse_long(LinkState& s) { return isp_adapter(s).reset_pulse(s, ResetPulse::Long); }

void sck_pulse(LinkState& s)
{
    const IspAdapter& adapter = isp_adapter(s);
    adapter.delay_read(s);
    wait_ms(s, 2);
    adapter.set_sck(s, true);
    adapter.after_sck_rise(s);
    wait_ms(s, 2);
    adapter.set_sck(s, false);
    adapter.delay_read(s);
    wait_ms(s, 2);
}

} // namespace tavrik
