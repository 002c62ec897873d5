// The clock fuses as the chip obeys them: CKSEL and CKDIV8 choose its clock
// at the next power-up or RESET release; SCK phases must each last more
// than two of its clocks; a chip set to an external clock (or to a crystal
// the bench does not have) answers only while its clock pin is toggled.
#include <gtest/gtest.h>

#include "pin_driver.h"

namespace tavrik::sim {
namespace {

using test::PartOnBench;

struct ClockCase {
    const char* part;
    uint8_t low_fuse;
    uint32_t clock_hz;  // 0: no clock of its own
};

const ClockCase kClocks[] = {
    {"ATtiny85", 0x62, 1000000},   {"ATtiny85", 0x64, 16000},    {"ATtiny85", 0xE4, 128000},
    {"ATtiny85", 0xE2, 8000000},   {"ATtiny85", 0xE1, 16000000}, {"ATtiny85", 0xE3, 6400000},
    {"ATtiny85", 0xE0, 0},         {"ATtiny85", 0xFF, 0},        {"ATtiny85", 0xE6, 0},
    {"ATmega328P", 0x62, 1000000}, {"ATmega328P", 0x63, 16000},  {"ATmega328P", 0xE3, 128000},
    {"ATmega328P", 0xE0, 0},       {"ATmega328P", 0xFF, 0},      {"ATmega48", 0xE2, 8000000},
    {"ATmega8", 0xE1, 1000000},    {"ATmega8", 0xE4, 8000000},   {"ATmega8", 0xE0, 0},
    {"ATmega8", 0xEF, 0},          {"ATmega8", 0xE5, 0},
    // The bench does not model this part's clock fuses: its default clock stays.
    {"ATtiny13", 0x7A, 1200000},
};

TEST(ClockFuses, ChooseTheClockAtPowerUp)
{
    for (const ClockCase& c : kClocks) {
        SCOPED_TRACE(std::string(c.part) + " lfuse " + std::to_string(c.low_fuse));
        PartOnBench chip(c.part);
        chip.target.set_fuse_low(c.low_fuse);
        chip.target.power_cycle();
        EXPECT_EQ(chip.target.clock_hz(), c.clock_hz) << chip.target.clock_source().source;
    }
}

TEST(ClockFuses, ASlowClockTakesEffectAtTheNextResetAndThenNeedsSlowPhases)
{
    PartOnBench c("ATtiny85");
    ASSERT_TRUE(c.pins.enter_programming());
    c.pins.instruction(0xAC, 0xA0, 0x00, 0x64);  // 128 kHz / 8
    c.pins.wait_ms(10);
    // Still in programming mode on the old clock: the fast link reads it back.
    EXPECT_EQ(c.pins.instruction(0x50, 0x00, 0x00, 0x00)[3], 0x64);
    EXPECT_EQ(c.target.clock_hz(), 1000000u);

    c.bench.enable_trace(true);
    EXPECT_FALSE(c.pins.enter_programming()) << "16 kHz after the RESET release";
    EXPECT_EQ(c.target.clock_hz(), 16000u);
    EXPECT_NE(c.bench.trace().find("clock: 16 kHz (internal 128 kHz / 8)"), std::string::npos)
        << c.bench.trace();
    EXPECT_NE(c.bench.trace().find("ignored: SCK phase 5.0 us shorter than 2 clocks of 16 kHz"),
              std::string::npos)
        << c.bench.trace();
    // Two clocks of 16 kHz are 125 us.
    c.pins.set_phase_ns(120000);
    EXPECT_FALSE(c.pins.enter_programming());
    c.pins.set_phase_ns(130000);
    EXPECT_TRUE(c.pins.enter_programming());
    EXPECT_EQ(c.pins.read_signature(1), 0x93);
}

struct PinClockCase {
    uint8_t low_fuse;
    int edges_per_phase;
    bool answers;
};

TEST(ClockFuses, AnExternalClockChipAnswersOnlyWithEnoughEdgesOnItsClockPin)
{
    const PinClockCase cases[] = {
        {0xE0, 0, false}, {0xE0, 2, false}, {0xE0, 3, false}, {0xE0, 4, true}, {0xE0, 8, true},
        // CKDIV8: eight edge pairs of the pin make one clock.
        {0x60, 8, false}, {0x60, 32, true},
        // A crystal setting with no crystal runs from the pin alike.
        {0xFF, 0, false}, {0xFF, 4, true},
    };
    for (const PinClockCase& p : cases) {
        SCOPED_TRACE("lfuse " + std::to_string(p.low_fuse) + ", " + std::to_string(p.edges_per_phase) +
                     " edges");
        PartOnBench c("ATtiny85");
        c.target.set_fuse_low(p.low_fuse);
        c.target.power_cycle();
        c.bench.enable_trace(true);
        c.pins.set_phase_ns(200000);
        c.pins.set_pin_clock_edges(p.edges_per_phase);
        EXPECT_EQ(c.pins.enter_programming(), p.answers);
        EXPECT_EQ(c.pins.read_signature(2) == 0x0B, p.answers);
        if (p.edges_per_phase == 0) {
            EXPECT_NE(c.bench.trace().find("ignored: SCK, the chip has no clock"), std::string::npos)
                << c.bench.trace();
        }
    }
}

} // namespace
} // namespace tavrik::sim
