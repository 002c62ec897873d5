// The dump as a viewer reads it back: changes only, time never going back,
// and no pulse lost when two changes of a line fall into one time step.
#include <gtest/gtest.h>

#include <sstream>

#include "support/vcd_reader.h"
#include "wiretrace/wire_recorder.h"

using namespace tavrik::wire;
using tavrik::test::read_vcd;

TEST(VcdWriter, WritesOnlyChangesAndKeepsEveryPulseOfAStep)
{
    std::ostringstream out;
    VcdWriter w(out);
    const auto sck = w.declare("SCK");
    const auto miso = w.declare("MISO", '0');
    w.write_header("test", "");
    w.change(sck, '0', 1000);
    w.change(sck, '0', 2000);   // no change: nothing written
    w.change(sck, '1', 2050);   // step 20
    w.change(sck, '0', 2099);   // the same step: goes to the next one
    w.change(miso, 'z', 1500);  // earlier than written: at the latest time

    const auto d = read_vcd(out.str());
    ASSERT_EQ(d.error, "") << out.str();
    ASSERT_EQ(d.changes.at("SCK").size(), 4u) << out.str();
    EXPECT_EQ(d.changes.at("SCK")[0].value, 'x');  // $dumpvars
    EXPECT_EQ(d.changes.at("SCK")[1].tick, 10u);
    EXPECT_EQ(d.changes.at("SCK")[2].tick, 20u);
    EXPECT_EQ(d.changes.at("SCK")[3].tick, 21u);
    EXPECT_EQ(d.value_at("MISO", 0), '0');
    EXPECT_EQ(d.changes.at("MISO").back().tick, 21u);
    EXPECT_EQ(d.changes.at("MISO").back().value, 'z');
}

TEST(WireRecorder, AParallelDumpHasNoModemLinesAndASampleIsOneShortPulse)
{
    std::ostringstream out;
    WireRecorder r(out, "test", "a comment");
    r.begin(PortKind::Parallel);
    r.begin(PortKind::Com);  // too late: the header is written
    r.set(Line::SCK, Level::High, 500);
    r.set(Line::RTS, Level::High, 500);
    r.sample(700);
    r.set(Line::MISO, Level::Undriven, 900);

    const auto d = read_vcd(out.str());
    ASSERT_EQ(d.error, "") << out.str();
    EXPECT_EQ(d.names, (std::vector<std::string>{"RESET", "SCK", "MOSI", "MISO", "MISO_SAMPLE"}));
    EXPECT_EQ(d.rises("MISO_SAMPLE"), (std::vector<uint64_t>{7}));
    EXPECT_EQ(d.value_at("MISO_SAMPLE", 8), '0');
    EXPECT_EQ(d.value_at("MISO", 9), 'z');
    EXPECT_NE(out.str().find("$comment a comment $end"), std::string::npos);
}
