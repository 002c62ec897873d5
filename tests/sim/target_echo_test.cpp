// What MISO carries as a silicon chip drives it: the echo of every byte in
// programming mode whatever the instruction, no answer before Programming
// Enable, the frame started afresh at every falling RESET, and the level an
// undriven MISO reads as through each adapter.
#include <gtest/gtest.h>

#include "pin_driver.h"

namespace tavrik::sim {
namespace {

using test::PartOnBench;
using test::Reply;

struct EchoCase {
    const char* part;
    Reply sent;
    const char* what;
};

TEST(ProgrammingModeEcho, EveryByteComesBackAsTheNextByteOutWhateverTheInstruction)
{
    for (const EchoCase& k : {
             EchoCase{"AT90S2313", {0x58, 0x00, 0x58, 0x00}, "Read Lock bits on a part without it"},
             EchoCase{"AT90S1200", {0x58, 0x00, 0x58, 0x00}, "Read Lock bits on a part without it"},
             EchoCase{"ATmega8", {0xF0, 0x00, 0x33, 0x00}, "Poll RDY/BSY on a part without it"},
             EchoCase{"AT90S8515", {0x38, 0x00, 0x00, 0x00}, "calibration on a part without it"},
             EchoCase{"AT90S8515", {0x50, 0x00, 0x07, 0x00}, "fuse read on a part without fuses"},
             EchoCase{"ATmega16", {0x12, 0x34, 0x56, 0x78}, "an unknown instruction"},
             EchoCase{"ATtiny2313", {0xFF, 0x00, 0xA5, 0x5A}, "an unknown instruction"},
             EchoCase{"ATtiny12", {0xAC, 0x11, 0x22, 0x33}, "an unknown AC instruction"},
         }) {
        SCOPED_TRACE(std::string(k.part) + ": " + k.what);
        PartOnBench c(k.part);
        ASSERT_TRUE(c.pins.enter_programming());
        // Byte 1 of the answer is the last byte of the instruction before.
        c.pins.instruction(0x30, 0x00, 0x00, 0x9A);
        const Reply reply = c.pins.instruction(k.sent[0], k.sent[1], k.sent[2], k.sent[3]);
        EXPECT_EQ(reply, (Reply{0x9A, k.sent[0], k.sent[1], k.sent[2]}));
        EXPECT_TRUE(c.target.programming_enabled());
    }
}

TEST(ProgrammingModeEcho, BeforeProgrammingEnableTheChipLeavesMisoFloatingOnEveryPart)
{
    for (const AvrPartInfo& part : avr_parts()) {
        SCOPED_TRACE(std::string(part.name));
        PartOnBench c{std::string(part.name)};
        c.pins.reset_pulse();
        EXPECT_EQ(c.target.miso(), PinLevel::Floating);
        // A signature read is not Programming Enable: not one bit is driven.
        EXPECT_EQ(c.pins.instruction(0x30, 0x00, 0x00, 0x00), (Reply{0xFF, 0xFF, 0xFF, 0xFF}));
        EXPECT_EQ(c.target.miso(), PinLevel::Floating);
        EXPECT_EQ(c.pins.instruction(0xAC, 0x53, 0x00, 0x00)[2], 0x53);
    }
}

class FrameAfterReset : public ::testing::TestWithParam<int> {};

// After a valid session the chip is reset with its frame 16..23 bits off (two
// bytes and a few bits of stray edges): nothing of the old session may make
// it echo 0x53 or enter programming mode.
TEST_P(FrameAfterReset, StartsAfreshAtEveryFallingReset)
{
    for (const char* part : {"AT90S2313", "ATmega8", "ATtiny13"}) {
        SCOPED_TRACE(part);
        PartOnBench c(part);
        ASSERT_TRUE(c.pins.enter_programming());
        EXPECT_EQ(c.pins.read_signature(0), 0x1E);
        c.pins.instruction(0xAC, 0x53, 0x00, 0x00);
        c.target.faults().out_of_step_bits = GetParam();
        c.pins.reset_pulse();
        for (int attempt = 0; attempt < 3; ++attempt)
            EXPECT_NE(c.pins.instruction(0xAC, 0x53, 0x00, 0x00)[2], 0x53);
        EXPECT_FALSE(c.target.programming_enabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Skews, FrameAfterReset, ::testing::Range(16, 24), ::testing::PrintToStringParamName());

struct IdleCase {
    const char* adapter;
    bool pull_up;       // parallel adapter: the port's pull-up on ACK
    bool program_reads; // MISO as the programmer reads it, after the adapter's inversion
};

// The chip held in reset, not in programming mode, drives nothing: the
// parallel adapter reads the port's pull-up (or, without it, low); a COM
// adapter's RS-232 receiver reads its open input as off, which Kavix1
// inverts to 1 and Kavix2 passes on as 0.
TEST(IdleMiso, ReadsAsTheAdaptersOpenInput)
{
    for (const IdleCase& k : {IdleCase{"parallel", true, true}, IdleCase{"parallel", false, false},
                              IdleCase{"Kavix1", true, true}, IdleCase{"Kavix2", true, false}}) {
        SCOPED_TRACE(std::string(k.adapter) + (k.pull_up ? "" : " without pull-up"));
        Bench bench;
        bench.set_os_family(OsFamily::Win9x);
        AvrTarget& target = bench.insert_target("ATmega8");
        bench.set_floating_miso_high(k.pull_up);
        const std::string adapter = k.adapter;
        bool reads = false;
        if (adapter == "parallel") {
            bench.connect_parallel(0x378);
            PortInstructions& io = *bench.os().port_instructions();
            io.out8(0x378, 0x00);
            reads = (io.in8(0x379) & 0x40) != 0;
        } else {
            const bool kavix1 = adapter == "Kavix1";
            bench.connect_com(1, kavix1 ? ComAdapter::Kavix1 : ComAdapter::Kavix2);
            ComSystem& com = bench.com_system();
            const ComHandle h = com.open("COM1");
            com.escape(h, ComEscape::CLRBREAK);
            uint32_t status = 0;
            com.get_modem_status(h, status);
            EXPECT_EQ(status & (kavix1 ? kModemDsrOn : kModemCtsOn), 0u) << "open input: off";
            reads = kavix1 ? (status & kModemDsrOn) == 0 : (status & kModemCtsOn) != 0;
        }
        EXPECT_FALSE(target.reset_line());
        EXPECT_EQ(target.miso(), PinLevel::Floating);
        EXPECT_EQ(reads, k.program_reads);
    }
}

} // namespace
} // namespace tavrik::sim
