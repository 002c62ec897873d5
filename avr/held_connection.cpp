#include "avr/held_connection.h"

#include "avr/instructions.h"
#include "portio/link.h"

namespace tavrik {

namespace {

constexpr int kEchoByte = 0x53;

// The link's counts as they stand, with the chip in programming mode.
void mark_in_programming_mode(AvrState& s)
{
    s.Held.reset_pulses = s.ResetPulses;
    s.Held.target_releases = s.TargetReleases;
    s.Held.chip_erases = s.ChipErases;
}

// Back into programming mode after a RESET pulse (given here when a
// byte-mode part waits for one after Chip Erase): true when the chip echoed
// Programming Enable. The block of 128 KB loaded before is lost with the
// reset.
bool enable_again(AvrState& s, bool pulse)
{
    if (pulse && reset_pulse_short(s) != 0)
        return false;
    s.LoadedFlashBlock = -1;
    return s.EchoReceived && programming_enable(s) == kEchoByte;
}

} // namespace

void hold_connections(AvrState& s)
{
    s.Held = HeldConnection{};
    s.Held.wanted = true;
}

bool connection_held(const AvrState& s) { return s.Held.wanted && s.Held.valid; }

void drop_held_connection(AvrState& s) { s.Held.valid = false; }

bool end_held_connections(AvrState& s)
{
    const bool held = connection_held(s) && s.TargetReleases == s.Held.target_releases;
    s.Held = HeldConnection{};
    return held;
}

std::optional<int> resume_held_connection(AvrState& s)
{
    HeldConnection& held = s.Held;
    if (!connection_held(s))
        return std::nullopt;
    if (s.TargetReleases != held.target_releases || s.IgnoreDeviceCode != held.ignore_device_code) {
        held.valid = false;
        return std::nullopt;
    }
    const bool pulsed = s.ResetPulses != held.reset_pulses;
    const bool waits_for_reset = s.ChipErases != held.chip_erases && !s.PageMode;
    if ((pulsed || waits_for_reset) && !enable_again(s, !pulsed)) {
        held.valid = false;
        return std::nullopt;
    }
    mark_in_programming_mode(s);
    // Each command judges the reads it makes itself.
    s.UnechoedReadWord = 0;
    // The command's connection has the findings of the one kept.
    if (s.reporter) {
        s.reporter->connecting();
        s.reporter->device_id(s.DeviceIdText);
    }
    return 0;
}

void note_connection(AvrState& s, int result)
{
    if (!s.Held.wanted)
        return;
    s.Held.valid = result == 0;
    s.Held.ignore_device_code = s.IgnoreDeviceCode;
    mark_in_programming_mode(s);
}

} // namespace tavrik
