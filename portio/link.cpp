#include "portio/link.h"

#include <algorithm>

#include "portio/isp_adapter.h"

namespace tavrik {

namespace {

void mark_sample(LinkState& s)
{
    if (WireProbe* w = s.platform ? s.platform->wire : nullptr)
        w->miso_sampled();
}

// The measuring window of the access time, and the reads between two looks
// at the tick.
constexpr uint32_t kAccessWindowMs = 20;
constexpr int kReadsPerLook = 64;

// The dummy reads that make `ns` at the measured access time, rounded up.
int reads_lasting(const LinkState& s, uint64_t ns)
{
    const uint64_t access = s.AccessNs == 0 ? 1 : s.AccessNs;
    return static_cast<int>((ns + access - 1) / access);
}

// 2.5 clocks of the slowest target: more than the 2 the datasheets ask of
// each SCK phase, with room for the error of the measurement.
uint64_t fast_phase_ns(const LinkState& s)
{
    const uint64_t hz = s.TargetClockHz == 0 ? kSlowestTargetClockHz : s.TargetClockHz;
    return (5 * 1000000000ull / 2 + hz - 1) / hz;
}

// One bit as short as the target's clock allows: MOSI set with SCK low,
// SCK raised, MISO read, each phase padded to its length by dummy reads.
// SCK stays high until the next bit (or end_bits) lowers it.
int fast_clock_bit(LinkState& s, int bit)
{
    const IspAdapter& adapter = isp_adapter(s);
    const FastPhases phases = fast_phases(s);
    adapter.fast_mosi_sck_low(s, bit != 0);
    adapter.delay_reads(s, phases.low_reads);
    adapter.fast_sck(s, true);
    const int miso = adapter.read_miso(s);
    mark_sample(s);
    adapter.delay_reads(s, phases.high_reads);
    return miso;
}

// The fast reset pulse: RESET high with SCK and MOSI low for a few clocks of
// the target, then low, and the 20 ms the datasheets ask before Programming
// Enable (21: a wait on the 1 ms tick ends between n - 1 and n ms).
int fast_reset_pulse(LinkState& s)
{
    const IspAdapter& adapter = isp_adapter(s);
    if (adapter.lines_low(s) != 0)
        return 1;
    adapter.set_sck(s, false);
    adapter.set_mosi(s, false);
    adapter.set_reset(s, true);
    adapter.delay_reads(s, std::max(16, reads_lasting(s, fast_phase_ns(s))));
    adapter.set_reset(s, false);
    wait_ms(s, 21);
    return 0;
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

namespace {

// delay_units on the adapter in use, looked up once by a caller that makes
// several waits (inline: three times in every bit).
inline void delay_units_on(const IspAdapter& adapter, LinkState& s, int32_t count)
{
    if (s.DelayUnit == 0)
        s.DelayUnit = 1;
    if (count == 0)
        count = 1;
    int64_t product = static_cast<int64_t>(count) * speed_factor(s.SpeedLevel);
    if (product <= 0)
        return;
    int64_t reads = product * s.DelayUnit;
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

} // namespace

void delay_units(LinkState& s, int32_t count) { delay_units_on(isp_adapter(s), s, count); }

void measure_access_time(LinkState& s)
{
    if (s.AccessNs != 0 && s.AccessNsPort == s.PortName)
        return;
    Clock& clock = *s.platform->clock;
    const IspAdapter& adapter = isp_adapter(s);
    // From the start of a tick, reads in groups until the window has passed:
    // the window is at least as long as it says, so the time per read comes
    // out no longer than it is and the phases no shorter than they must be.
    const uint32_t first = clock.tick_count();
    uint32_t start = first;
    while ((start = clock.tick_count()) == first)
        adapter.delay_read(s);
    uint64_t reads = 0;
    while (static_cast<uint32_t>(clock.tick_count() - start) < kAccessWindowMs) {
        adapter.delay_reads(s, kReadsPerLook);
        reads += kReadsPerLook;
    }
    const uint64_t ns = uint64_t{kAccessWindowMs} * 1000000 / reads;
    s.AccessNs = static_cast<uint32_t>(std::max<uint64_t>(ns, 1));
    s.AccessNsPort = s.PortName;
    s.AccessNsMeasured = true;
}

FastPhases fast_phases(const LinkState& s)
{
    // The low phase runs from the write of MOSI to the rise of SCK; the high
    // phase from the rise over the read of MISO to the next bit's write.
    const int intervals = reads_lasting(s, fast_phase_ns(s));
    return {std::max(0, intervals - 1), std::max(0, intervals - 2)};
}

void end_bits(LinkState& s)
{
    if (s.FastTiming)
        isp_adapter(s).fast_sck(s, false);
}

int clock_bit(LinkState& s, int bit)
{
    if (s.FastTiming)
        return fast_clock_bit(s, bit);
    const IspAdapter& adapter = isp_adapter(s);
    adapter.set_mosi(s, bit != 0);
    delay_units_on(adapter, s, 1);
    adapter.set_sck(s, true);
    delay_units_on(adapter, s, 1);
    adapter.before_sample(s);
    const int miso = adapter.read_miso(s);
    mark_sample(s);
    adapter.after_sample(s);
    adapter.set_sck(s, false);
    delay_units_on(adapter, s, 1);
    return miso;
}

int lines_low(LinkState& s) { return isp_adapter(s).lines_low(s); }

int release_target(LinkState& s)
{
    ++s.TargetReleases;
    return isp_adapter(s).release(s);
}

int reset_pulse_short(LinkState& s)
{
    ++s.ResetPulses;
    if (s.FastTiming) {
        measure_access_time(s);
        return fast_reset_pulse(s);
    }
    calibrate_delay(s);
    return isp_adapter(s).reset_pulse(s, ResetPulse::Short);
}

int reset_pulse_long(LinkState& s)
{
    ++s.ResetPulses;
    return isp_adapter(s).reset_pulse(s, ResetPulse::Long);
}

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
