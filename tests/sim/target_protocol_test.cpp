// The target's serial protocol driven pin by pin: the echo, Programming
// Enable, framing, the one-bit slip of an SCK pulse and the resynchronisation.
#include <gtest/gtest.h>

#include "pin_driver.h"

namespace tavrik::sim {
namespace {

using test::PartOnBench;
using test::PinDriver;
using test::Reply;

// The members are initialised in the order they are declared: target comes from bench, and pins
// needs both, so the order has to stay.
struct ProtocolTest : ::testing::Test {
    Bench bench;
    AvrTarget& target = bench.insert_target("AT90S2313");
    PinDriver pins{bench.clock(), target};
};

TEST_F(ProtocolTest, ProgrammingEnableEchoesItsFirstBytesAndByteOneIsThePreviousLastByte)
{
    pins.reset_pulse();
    // Nothing was received before the first byte: MISO floats and the
    // adapter's pull-up reads FF.
    EXPECT_EQ(pins.instruction(0xAC, 0x53, 0x12, 0x34), (Reply{0xFF, 0xAC, 0x53, 0x12}));
    EXPECT_TRUE(target.programming_enabled());
    // zz of the next instruction is the last byte sent before it.
    EXPECT_EQ(pins.instruction(0xAC, 0x53, 0x77, 0x9A), (Reply{0x34, 0xAC, 0x53, 0x77}));
}

TEST_F(ProtocolTest, SignatureReadLoadsTheByteBeforeByteFour)
{
    ASSERT_TRUE(pins.enter_programming());
    // Byte 4 would be 0x02 if it were an echo of the address. The 0x01 is the signature byte at
    // that address, loaded before byte 4 is clocked out.
    EXPECT_EQ(pins.instruction(0x30, 0x00, 0x02, 0x00), (Reply{0x00, 0x30, 0x00, 0x01}));
    EXPECT_EQ(pins.instruction(0x30, 0x00, 0x00, 0x00), (Reply{0x00, 0x30, 0x00, 0x1E}));
    // Writes answer with the plain echo.
    EXPECT_EQ(pins.instruction(0xC0, 0x00, 0x11, 0x0F), (Reply{0x00, 0xC0, 0x00, 0x11}));
}

TEST(ProtocolCatalogue, EveryPartAnswersItsSignatureFromTheDatasheetTable)
{
    for (const AvrPartInfo& part : avr_parts()) {
        SCOPED_TRACE(std::string(part.name));
        PartOnBench c{std::string(part.name)};
        ASSERT_TRUE(c.pins.enter_programming());
        for (uint8_t i = 0; i < 3; ++i)
            EXPECT_EQ(c.pins.read_signature(i), part.signature[i]);
        EXPECT_EQ(c.target.flash().size(), part.flash_bytes);
        EXPECT_EQ(c.target.eeprom().size(), part.eeprom_bytes);
    }
}

TEST_F(ProtocolTest, BeforeProgrammingEnableOnlyAFramedEnableIsAnswered)
{
    pins.reset_pulse();
    // Not answering, the chip leaves MISO floating: the pull-up reads FF.
    EXPECT_EQ(target.miso(), PinLevel::Floating);
    EXPECT_EQ(pins.instruction(0x30, 0x00, 0x01, 0x00), (Reply{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(pins.instruction(0xAC, 0x80, 0xAC, 0x80), (Reply{0xFF, 0xAC, 0xFF, 0xFF}));
    EXPECT_FALSE(target.programming_enabled());
    // A write before Programming Enable changes nothing.
    pins.instruction(0xC0, 0x00, 0x05, 0x00);
    EXPECT_EQ(target.eeprom()[5], 0xFF);
}

TEST_F(ProtocolTest, ProgrammingEnableSoonerThan20msAfterResetIsNotAnswered)
{
    // The pulse is made by hand because reset_pulse() waits 25 ms afterwards, which would hide the
    // 20 ms limit. Here the first attempt comes after 5 ms.
    target.set_lines(false, false, false);
    pins.wait_ms(1);
    target.set_reset(true);
    pins.wait_ms(1);
    target.set_reset(false);
    pins.wait_ms(5);
    EXPECT_NE(pins.instruction(0xAC, 0x53, 0x00, 0x00)[2], 0x53);
    EXPECT_FALSE(target.programming_enabled());
    // The early attempt leaves the framing intact: once the time has passed, the same instruction
    // works without another RESET pulse.
    pins.wait_ms(20);
    EXPECT_EQ(pins.instruction(0xAC, 0x53, 0x00, 0x00)[2], 0x53);
    EXPECT_TRUE(target.programming_enabled());
}

TEST_F(ProtocolTest, RunningTargetLeavesMisoFloatingAndForgetsProgrammingMode)
{
    ASSERT_TRUE(pins.enter_programming());
    // RESET high lets the target run, and it stops driving MISO. The pulse of 1 ms is long enough
    // to be noticed, so programming mode is lost.
    target.set_reset(true);
    EXPECT_EQ(target.miso(), PinLevel::Floating);
    pins.wait_ms(1);
    target.set_reset(false);
    EXPECT_FALSE(target.programming_enabled());
}

TEST_F(ProtocolTest, StrayEdgeAfterResetPutsTheTargetOutOfStepAndSckPulsesBringItBack)
{
    pins.reset_pulse();
    // The extra clock counts as a data bit, so the target's four-byte frame now starts one bit
    // before the driver's.
    pins.sck_pulse();
    EXPECT_NE(pins.instruction(0xAC, 0x53, 0x00, 0x00)[2], 0x53);
    EXPECT_FALSE(target.programming_enabled());
    const int tries = pins.sync();
    ASSERT_NE(tries, 0);
    EXPECT_EQ(pins.read_signature(0), 0x1E);
    EXPECT_EQ(pins.read_signature(1), 0x91);
}

TEST_F(ProtocolTest, StrayEdgeInProgrammingModeMisframesInstructionsButTheEchoStays)
{
    ASSERT_TRUE(pins.enter_programming());
    pins.sck_pulse();
    // MISO is an 8-bit shift register: every bit comes back 8 clocks later
    // whatever the frame, so the echo of 0x53 does not show the slip...
    EXPECT_EQ(pins.instruction(0xAC, 0x53, 0x00, 0x00)[2], 0x53);
    // ...but the instructions are framed one bit off and read nothing.
    EXPECT_NE(pins.read_signature(0), 0x1E);
    // A RESET pulse starts the frame afresh.
    ASSERT_TRUE(pins.enter_programming());
    EXPECT_EQ(pins.read_signature(0), 0x1E);
    EXPECT_EQ(pins.read_signature(1), 0x91);
}

class OutOfStepAfterReset : public ::testing::TestWithParam<int> {};

TEST_P(OutOfStepAfterReset, SingleSckPulsesReachTheFrameWithin32Tries)
{
    const int k = GetParam();
    for (const char* part : {"AT90S8515", "ATmega8"}) {
        SCOPED_TRACE(part);
        PartOnBench c(part);
        c.target.faults().out_of_step_bits = k;
        c.pins.reset_pulse();
        const int tries = c.pins.sync();
        ASSERT_GE(tries, 1);
        ASSERT_LE(tries, 32);
        // Aligned at once only without a skew.
        EXPECT_EQ(tries == 1, k == 0);
        EXPECT_TRUE(c.target.programming_enabled());
        EXPECT_EQ(c.pins.read_signature(0), 0x1E);
        EXPECT_EQ(c.pins.read_signature(2), c.target.part().signature[2]);
    }
}

INSTANTIATE_TEST_SUITE_P(Skews, OutOfStepAfterReset, ::testing::Values(0, 1, 7, 8, 15, 31),
                         ::testing::PrintToStringParamName());

TEST_F(ProtocolTest, ResetPulseTooShortForTheTargetClockIsNotSeen)
{
    ASSERT_TRUE(pins.enter_programming());
    target.set_reset(true);
    // Two clocks at 4 MHz last 500 ns, so a pulse of 100 ns goes unnoticed and programming mode
    // survives.
    pins.wait_ns(100);  // less than 2 clocks at 4 MHz
    target.set_reset(false);
    EXPECT_TRUE(target.programming_enabled());
}

} // namespace
} // namespace tavrik::sim
