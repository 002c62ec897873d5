// A slow chip and a chip with no clock in the window: the connection steps
// down and asks before the command runs at the slow speed; Speed > Rescue
// clock gives an external-clock chip a clock on the parallel adapter's D2.
#include <gtest/gtest.h>

#include "support/bench_app.h"
#include "support/box_checks.h"
#include "tavrik/app/tavrik_app.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;

namespace {

// An ATtiny85 whose low fuse is `low`, as at its power-up.
void fuse_chip(test::BenchApp& app, uint8_t low)
{
    app.chip().set_fuse_low(low);
    app.chip().power_cycle();
}

TEST(SlowChip, TheWindowAsksBeforeItRunsACommandAtTheSpeedItSteppedDownTo)
{
    for (const MsgAnswer answer : {MsgAnswer::Ok, MsgAnswer::Cancel}) {
        SCOPED_TRACE(answer == MsgAnswer::Ok ? "OK" : "Cancel");
        test::BenchApp app("ATtiny85");
        fuse_chip(app, 0x64);  // 128 kHz / 8
        ASSERT_TRUE(app.start());
        const int chosen = app.state.SpeedLevel;
        const std::string settings = app.settings_bytes();
        app.ui.answer(answer);
        app.press(id::kCheck);
        ASSERT_GE(app.boxes().size(), 1u);
        const RecordedMessageBox& asked = app.boxes().front();
        EXPECT_EQ(asked.caption, "Slow chip");
        EXPECT_EQ(asked.buttons, MsgButtons::OkCancel);
        EXPECT_NE(asked.text.find("the chip answers at "), std::string::npos) << asked.text;
        EXPECT_NE(asked.text.find(" (Speed: very low); its clock is slow."), std::string::npos);
        EXPECT_NE(asked.text.find("the whole FLASH (8192 bytes) takes about "), std::string::npos);
        EXPECT_EQ(app.state.outcome.kind == OutcomeKind::Ok, answer == MsgAnswer::Ok);
        // OK: the Check ends as it does at any speed, with no other box.
        EXPECT_EQ(app.boxes().size() == 1, answer == MsgAnswer::Ok) << app.last_box()->text;
        // The speed chosen stays checked and stored.
        EXPECT_TRUE(app.window().menu_checked(kSpeedItems[chosen]));
        EXPECT_EQ(app.settings_bytes(), settings);
    }
}

TEST(SlowChip, AnExternalClockChipAnswersOnlyWithTheRescueClock)
{
    test::BenchApp app("ATtiny85");
    app.bench.wire_rescue_clock(true);
    fuse_chip(app, 0xE0);
    ASSERT_TRUE(app.start());
    app.press(id::kCheck);
    ASSERT_NE(app.last_box(), nullptr);
    EXPECT_EQ(app.last_box()->text.rfind("No Connection!", 0), 0u);
    EXPECT_NE(app.last_box()->text.find("try --rescue-clock (in the window: Speed > Rescue clock)"),
              std::string::npos);

    app.press(id::kSpeedRescueClock);
    EXPECT_TRUE(app.window().menu_checked(id::kSpeedRescueClock));
    const std::size_t boxes = app.boxes().size();
    app.press(id::kCheck);
    EXPECT_EQ(app.state.outcome.kind, OutcomeKind::Ok);
    EXPECT_EQ(app.boxes().size(), boxes) << app.last_box()->text;
    EXPECT_EQ(app.state.DeviceIdText, "1E930B ");

    app.press(id::kSpeedRescueClock);
    EXPECT_FALSE(app.window().menu_checked(id::kSpeedRescueClock));
}

TEST(SlowChip, TheRescueClockIsRefusedOnAComPort)
{
    test::BenchApp app("ATtiny85");
    app.use_com(2, sim::ComAdapter::Kavix2);
    ASSERT_TRUE(app.start());
    app.use_com(2);
    app.press(id::kSpeedRescueClock);
    ASSERT_TRUE(test::box_says(app.last_box(),
                               "The rescue clock needs the parallel adapter: the COM adapters (Kavix1, "
                               "Kavix2) use every line they have, none is free for a clock.",
                               "Rescue clock"));
    EXPECT_FALSE(app.window().menu_checked(id::kSpeedRescueClock));
    EXPECT_FALSE(app.state.RescueClock);
}

} // namespace
