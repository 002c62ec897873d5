// The bit-level programming link: speed-scaled waits calibrated against the
// tick count, clocking single bits, holding and releasing the target's RESET
// and the reset pulses that start serial programming.
#pragma once

#include <cstdint>
#include <string>

#include "portio/port_access.h"

namespace tavrik {

// Told each serial programming instruction as it went over the link (a
// front end that lists them); the link itself never reads it back.
class InstructionWatcher {
public:
    virtual ~InstructionWatcher() = default;
    virtual void instruction(uint32_t sent, uint32_t received) = 0;
};

// The slowest target clock fast timing assumes unless told otherwise: the
// internal 1 MHz of the page-mode parts as shipped.
inline constexpr uint32_t kSlowestTargetClockHz = 1000000;

struct LinkState : PortAccess {
    int32_t DelayUnit = 0;
    int SpeedLevel = 2;
    // Delay reads the last calibration counted in its 50 ms (0: none yet).
    int32_t CalibrationReads = 0;
    // Every wait of a bit toggles the rescue clock line kRescueEdgesPerWait
    // times, so that a chip with no clock of its own runs from it.
    bool RescueClock = false;
    InstructionWatcher* instruction_watcher = nullptr;

    // Fast (datasheet) timing in place of the speed-scaled waits: bits as
    // short as the target's clock allows, writes waited for by polling.
    bool FastTiming = false;
    // The slowest target clock the fast bits must suit; given by the user
    // (kept), or else taken from the chip's clock fuses at each connection.
    uint32_t TargetClockHz = kSlowestTargetClockHz;
    bool TargetClockGiven = false;
    // The clock setting the fuses showed TargetClockHz from ("internal RC
    // 8 MHz"); empty when it is given or assumed.
    std::string TargetClockSetting;
    // The time one port access takes (0: not measured yet), the port it was
    // measured on, and whether it was measured in this run (to be kept).
    uint32_t AccessNs = 0;
    std::string AccessNsPort;
    bool AccessNsMeasured = false;
    // How often RESET has been pulsed and the target released since the
    // program started: each ends serial programming mode, which a
    // connection kept for several commands must know.
    uint32_t ResetPulses = 0;
    uint32_t TargetReleases = 0;
};

inline constexpr int kRescueEdgesPerWait = 4;

int speed_factor(int speed_level);  // SPEED_FACTOR: 100, 25, 5, 1; 150 below very low
// The levels below the Speed menu's "very low" (0), down to an SCK of about
// 1 kHz, which only the step-down reaches.
inline constexpr int kSlowestSpeed = -1;
// The Speed menu's name of a level ("very low", "Low", "Normal", "High"),
// "slowest" below it.
std::string speed_name(int speed_level);
// The SCK frequency a level gives on this machine, from the last
// calibration: each bit is three waits of the level and four port
// accesses, each as long as a delay read (with the rescue clock, each wait
// also its toggles). 0 before any calibration.
double sck_frequency_hz(const LinkState& s, int speed_level);
void calibrate_delay(LinkState& s);
void delay_units(LinkState& s, int32_t count);
// Sends one bit and returns the MISO bit sampled while SCK is high.
int clock_bit(LinkState& s, int bit);
int lines_low(LinkState& s);
int release_target(LinkState& s);
int reset_pulse_short(LinkState& s);
int reset_pulse_long(LinkState& s);
// One positive SCK pulse of about 2 ms, which slips the target's bit frame by one.
void sck_pulse(LinkState& s);

// Fast timing: measures AccessNs on the port in use unless it was measured
// there before (kept by the program between runs).
void measure_access_time(LinkState& s);
// Fast timing: the dummy reads each SCK phase of a bit adds to its own
// accesses so that it lasts 2.5 clocks of TargetClockHz.
struct FastPhases {
    int low_reads = 0;
    int high_reads = 0;
};
FastPhases fast_phases(const LinkState& s);
// Fast timing: SCK low after the last bit of an instruction's word, so that
// the target takes the bit before anything else happens; nothing in the
// classic timing, whose bits end with SCK low.
void end_bits(LinkState& s);

// delay_ms on the state's clock
void wait_ms(PortAccess& s, uint32_t ms);

} // namespace tavrik
