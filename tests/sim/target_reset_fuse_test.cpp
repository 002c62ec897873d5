// RSTDISBL and DWEN as the chip obeys them: written in programming mode they
// change nothing until RESET is released or the power comes back; from then
// on RESET is no longer RESET and the chip never enters serial programming.
#include <gtest/gtest.h>

#include "pin_driver.h"

namespace tavrik::sim {
namespace {

using test::PartOnBench;

struct ResetFuse {
    const char* part;
    const char* bit;
    uint8_t high_fuse;  // the high fuse with that bit programmed
};

const ResetFuse kResetFuses[] = {
    {"ATtiny85", "RSTDISBL", 0x5F}, {"ATtiny85", "DWEN", 0x9F},   {"ATmega328P", "RSTDISBL", 0x59},
    {"ATmega328P", "DWEN", 0x99},   {"ATmega8", "RSTDISBL", 0x59}, {"ATtiny13", "RSTDISBL", 0xFE},
    {"ATtiny2313", "DWEN", 0x5F},
};

TEST(ResetFuses, EndSerialProgrammingAtTheNextResetOrPowerUp)
{
    for (const ResetFuse& f : kResetFuses) {
        for (bool power : {false, true}) {
            SCOPED_TRACE(std::string(f.part) + " " + f.bit + (power ? " power cycle" : " RESET"));
            PartOnBench c(f.part);
            ASSERT_TRUE(c.pins.enter_programming());
            c.pins.instruction(0xAC, 0xA8, 0x00, f.high_fuse);
            c.pins.wait_ms(10);
            // Still in programming mode: the chip reads back what it holds.
            EXPECT_EQ(c.pins.instruction(0x58, 0x08, 0x00, 0x00)[3], f.high_fuse);
            if (power)
                c.target.power_cycle();
            EXPECT_FALSE(c.pins.enter_programming());
            EXPECT_FALSE(c.target.programming_enabled());
            EXPECT_EQ(c.pins.sync(), 0) << "no resynchronisation finds it either";
        }
    }
}

TEST(ResetFuses, TheOtherHighFuseBitsLeaveSerialProgrammingAsItWas)
{
    for (const char* part : {"ATtiny85", "ATmega328P", "ATmega8"}) {
        SCOPED_TRACE(part);
        PartOnBench c(part);
        ASSERT_TRUE(c.pins.enter_programming());
        const uint8_t high = c.pins.instruction(0x58, 0x08, 0x00, 0x00)[3];
        c.pins.instruction(0xAC, 0xA8, 0x00, static_cast<uint8_t>(high & ~0x08));  // EESAVE
        c.pins.wait_ms(10);
        EXPECT_TRUE(c.pins.enter_programming());
        c.target.power_cycle();
        EXPECT_TRUE(c.pins.enter_programming());
    }
}

} // namespace
} // namespace tavrik::sim
