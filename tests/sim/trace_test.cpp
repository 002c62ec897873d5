// The bench's trace of what went over the wire, as a user reads it.
#include <gtest/gtest.h>

#include "pin_driver.h"

namespace tavrik::sim {
namespace {

TEST(Trace, ResetChangesAndDecodedInstructionsWithTheirReplies)
{
    Bench bench;
    AvrTarget& t = bench.insert_target("AT90S2313");
    test::PinDriver pins(bench.clock(), t);
    // Tracing goes on before the RESET pulse, so both of its edges are logged.
    bench.enable_trace(true);
    pins.enter_programming();
    pins.read_signature(1);
    pins.instruction(0x40, 0x00, 0x10, 0x55);
    pins.instruction(0x40, 0x00, 0x11, 0x66);
    // Times are in milliseconds, taken at an instruction's last clock: 32 bits of 10 us after 25.2
    // give 25.52. The second write ends 0.32 ms after the first, which still keeps the chip busy,
    // so it is dropped while the echo goes on.
    EXPECT_EQ(bench.trace(),
              "0.100000 RESET high\n"
              "0.200000 RESET low\n"
              "25.520000 AC 53 00 00 > -- AC 53 00 Programming Enable\n"
              "25.840000 30 00 01 00 > 00 30 00 91 Read Signature Byte\n"
              "26.160000 40 00 10 55 > 00 40 00 10 Write Program Memory\n"
              "26.480000 40 00 11 66 > 55 40 00 11 ignored: busy\n");
}

TEST(Trace, LineTraceShowsEdgesAndWhatTheTargetMissed)
{
    Bench bench;
    AvrTarget& t = bench.insert_target("ATmega8");
    test::PinDriver pins(bench.clock(), t, 1000);  // too fast for 1 MHz
    pins.reset_pulse();
    // Enabled only after the reset pulse, so the log starts with the bit at 25.2 ms.
    bench.enable_trace(true);
    bench.enable_line_trace(true);
    pins.bit(true);
    EXPECT_EQ(bench.trace(),
              "25.200000 MOSI 1\n"
              "25.201000 SCK 1\n"
              "25.202000 SCK 0\n"
              "25.202000 ignored: SCK phase 1.0 us shorter than 2 clocks of 1 MHz\n");
    // Line tracing stays enabled, so an empty log shows that this switch silences edges too.
    bench.enable_trace(false);
    bench.tracer().clear();
    pins.bit(false);
    EXPECT_EQ(bench.trace(), "") << "off by default and when switched off";
}

} // namespace
} // namespace tavrik::sim
