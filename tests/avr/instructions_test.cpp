// Instructions as the target on the bench receives them.
#include <gtest/gtest.h>

#include "avr/instructions.h"
#include "support/bench_app.h"

using namespace tavrik;

TEST(Instructions, ChipEraseIsOneWordTwiceAndWaits40ms)
{
    test::BenchApp app;
    app.prepare();
    AvrState& s = app.state;
    ASSERT_EQ(reset_pulse_short(s), 0);
    ASSERT_EQ(programming_enable(s), 0x53);
    // Gives the erase something to remove: the cell must go from 0x12 back to 0xFF. The wait lets
    // the write finish.
    write_eeprom(s, 0, 0x12);
    wait_ms(s, 20);
    // Switched on only now, so the reset, programming enable and EEPROM write stay out of the list
    // and exactly one entry is expected.
    app.bench.enable_trace(true);
    uint64_t t0 = app.bench.clock().now_ns();
    chip_erase(s);
    EXPECT_GE(app.bench.clock().now_ns() - t0, 40'000'000u);
    auto seen = test::instructions_seen(app.bench);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].substr(0, 11), "AC 80 AC 80");
    EXPECT_EQ(app.chip().eeprom()[0], 0xFF);
}

TEST(Instructions, ReadBuildersReturnTheByteAndHighByteSelect)
{
    test::BenchApp app;
    app.prepare();
    AvrState& s = app.state;
    // Instructions address words but this array holds bytes: word 0x123 has its low byte at 0x246
    // and its high byte at 0x247.
    app.chip().flash()[2 * 0x123] = 0x0C;
    app.chip().flash()[2 * 0x123 + 1] = 0x94;
    // An address above 0xFF, so the upper address byte matters as well.
    app.chip().eeprom()[0x1FF] = 0x5A;
    ASSERT_EQ(reset_pulse_short(s), 0);
    ASSERT_EQ(programming_enable(s), 0x53);
    EXPECT_EQ(read_flash(s, 0x123, false), 0x0C);
    EXPECT_EQ(read_flash(s, 0x123, true), 0x94);
    EXPECT_EQ(read_eeprom(s, 0x1FF), 0x5A);
}
