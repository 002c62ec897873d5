// The rescue clock line in the tester: on the AVR side of a parallel port
// the XTAL1 buttons drive D2, which reaches the chip's clock pin.
#include <gtest/gtest.h>

#include "sondel/resources/ids.h"
#include "support/tester_bench.h"

using namespace tavrik;
namespace id = tavrik::sondel::id;

TEST(TesterRescueLine, TheXtalButtonsDriveD2ToTheChipsClockPinOnTheAvrSideOnly)
{
    test::TesterBench t;
    t.bench.insert_target("ATtiny85");
    t.bench.connect_parallel(0x378);
    t.bench.wire_rescue_clock(true);
    t.write_settings("03780000");  // PP 0378, no PIC interface
    ASSERT_TRUE(t.start());
    ASSERT_FALSE(t.state.ComPortSelected);
    t.press(id::kPicSide);
    EXPECT_FALSE(t.window().enabled(id::kXtalHigh));
    EXPECT_FALSE(t.window().enabled(id::kXtalLow));

    t.press(id::kAvrSide);
    ASSERT_TRUE(t.window().enabled(id::kXtalHigh));
    const uint64_t edges = t.bench.target()->clock_pin_edges();
    t.press(id::kXtalLow);
    EXPECT_EQ(t.data_register() & 0x04, 0);
    EXPECT_TRUE(t.window().checked(id::kXtalLow));
    t.press(id::kXtalHigh);
    EXPECT_EQ(t.data_register() & 0x04, 0x04);
    EXPECT_FALSE(t.window().checked(id::kXtalLow));
    t.press(id::kXtalLow);
    EXPECT_EQ(t.bench.target()->clock_pin_edges() - edges, 3u);

    // A COM port has no such line.
    t.press(id::kCom2);
    t.press(id::kAvrSide);
    EXPECT_FALSE(t.window().enabled(id::kXtalHigh));
}
