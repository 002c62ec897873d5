// Fast timing's target clock taken from the chip's clock fuses: an internal
// RC oscillator gives its frequency (CKDIV8 dividing it), any other source
// keeps the 1 MHz assumed; a clock the user gave and the classic timing read
// no fuse.
#include <gtest/gtest.h>

#include <algorithm>

#include "avr/connection.h"
#include "support/bench_app.h"
#include "tavrik/resources/ids.h"

using namespace tavrik;

namespace {

// One chip setting and what connecting should make of it: expected_hz is compared with
// TargetClockHz, setting with TargetClockSetting.
struct ClockCase {
    const char* name;
    const char* part;
    uint8_t lfuse;
    uint32_t outside_hz;  // the clock on XTAL1 for a source from outside; 0: none
    uint32_t expected_hz;
    const char* setting;
};

class FuseClock : public ::testing::TestWithParam<ClockCase> {};

// Tells whether an instruction starting with 50 00, the one that reads the low fuse byte, reached
// the chip. Callers switch the trace on before connecting, so that there is something to search.
bool reads_low_fuse(sim::Bench& bench)
{
    const auto seen = test::instructions_seen(bench);
    // rfind with position 0 compares the start of the text only, so the same bytes further along
    // do not count.
    return std::any_of(seen.begin(), seen.end(), [](const std::string& i) { return i.rfind("50 00", 0) == 0; });
}

TEST_P(FuseClock, FastTimingTakesTheInternalOscillatorsFrequency)
{
    const ClockCase& c = GetParam();
    test::BenchApp app(c.part);
    app.start();
    app.chip().set_fuse_low(c.lfuse);
    // Fuses are set first and latched after, so the chip runs from the new setting; an outside
    // clock is applied last.
    app.chip().latch_clock_fuses();
    if (c.outside_hz)
        app.chip().set_clock_hz(c.outside_hz);
    app.press(id::kSpeedFast);
    app.bench.enable_trace(true);
    ASSERT_EQ(connect_target(app.state), 0);
    EXPECT_TRUE(reads_low_fuse(app.bench));
    EXPECT_EQ(app.state.TargetClockHz, c.expected_hz);
    EXPECT_EQ(app.state.TargetClockSetting, c.setting);
}

// The ATmega8 on an 8 MHz outside clock still expects 1 MHz, because the fuse names the source but
// not its frequency. 0x62 and 0xE2 differ only in bit 7, which is CKDIV8: programmed as 0 it gives
// 8 MHz / 8 = 1 MHz. The name field becomes part of the test name, so it must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Settings, FuseClock,
    ::testing::Values(ClockCase{"Mega8Rc8MHz", "ATmega8", 0xE4, 0, 8000000, "internal RC 8 MHz"},
                      ClockCase{"Mega8Rc1MHz", "ATmega8", 0xE1, 0, 1000000, "internal RC 1 MHz"},
                      ClockCase{"Mega8ExternalClock", "ATmega8", 0xE0, 8000000, 1000000, ""},
                      ClockCase{"Mega8Crystal", "ATmega8", 0xFF, 8000000, 1000000, ""},
                      ClockCase{"Mega328PRc8MHzDividedBy8", "ATmega328P", 0x62, 0, 1000000,
                                "internal RC 8 MHz, CKDIV8 programmed"},
                      ClockCase{"Mega328PRc8MHz", "ATmega328P", 0xE2, 0, 8000000, "internal RC 8 MHz"}),
    [](const ::testing::TestParamInfo<ClockCase>& p) { return std::string(p.param.name); });

TEST(FuseClockNotRead, AGivenClockOrTheClassicTimingReadsNoFuse)
{
    test::BenchApp given;
    given.start();
    given.press(id::kSpeedFast);
    given.state.TargetClockHz = 1000000;
    // Marks the clock as the user's, which keeps the connection from replacing it.
    given.state.TargetClockGiven = true;
    given.chip().set_fuse_low(0xE4);
    given.chip().latch_clock_fuses();
    given.bench.enable_trace(true);
    ASSERT_EQ(connect_target(given.state), 0);
    EXPECT_FALSE(reads_low_fuse(given.bench));
    EXPECT_EQ(given.state.TargetClockHz, 1000000u);

    // Fast timing is not pressed here, and that alone must keep the fuse unread.
    test::BenchApp classic;
    classic.start();
    classic.bench.enable_trace(true);
    ASSERT_EQ(connect_target(classic.state), 0);
    EXPECT_FALSE(reads_low_fuse(classic.bench));
}

} // namespace
