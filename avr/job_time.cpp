/*
 * Turns a number of programming bits into seconds from the link's timing state, and seconds into a
 * rounded phrase for the user.
 */
#include "avr/job_time.h"

namespace tavrik {

double bits_seconds(const LinkState& s, int64_t bits)
{
    if (s.FastTiming) {
        // Three accesses of the bit's own and the phases' dummy reads.
        const FastPhases phases = fast_phases(s);
        const double bit_ns = static_cast<double>(phases.low_reads + phases.high_reads + 3) * s.AccessNs;
        return static_cast<double>(bits) * bit_ns / 1e9;
    }
    const double hz = sck_frequency_hz(s, s.SpeedLevel);
    return hz > 0 ? static_cast<double>(bits) / hz : 0;
}

std::string duration_text(double seconds)
{
    // 89.6 gives "about 90 s"; 90 already counts in minutes, where 1.5 + 0.5 makes "about 2
    // minutes".
    if (seconds < 90)
        return "about " + std::to_string(static_cast<long>(seconds + 0.5)) + " s";
    return "about " + std::to_string(static_cast<long>(seconds / 60 + 0.5)) + " minutes";
}

} // namespace tavrik
