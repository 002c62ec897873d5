// Check, Autodetection, Reset/Run, Erase all and Read Signature Bytes as a
// user meets them.
#include <gtest/gtest.h>

#include "support/bench_app.h"
#include "support/box_checks.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;

// The whole sequence of activity texts is compared, so a missing, extra or reordered step fails as
// well as a wrong ending.
TEST(Check, SelectsTheDetectedDeviceAndShowsOk)
{
    test::BenchApp app("ATmega16");
    ASSERT_TRUE(app.start());
    app.press(id::kCheck);
    EXPECT_EQ(app.window().text(id::kDeviceBox), "ATmega16/16A");
    EXPECT_EQ(app.activity(), (std::vector<std::string>{"", "connecting....", "OK"}));
    EXPECT_FALSE(app.window().enabled(id::kActivityLine));
    EXPECT_TRUE(app.boxes().empty());
}

TEST(Check, WhileAutodetectionIsOffDetectsAndKeepsTheFlagUntilTheBoxIsClicked)
{
    test::BenchApp app("AT90S2313");
    ASSERT_TRUE(app.start());
    app.press(id::kAutodetection);
    ASSERT_TRUE(app.state.IgnoreDeviceCode);
    ASSERT_TRUE(app.window().enabled(id::kDeviceBox));
    app.press(id::kCheck);
    EXPECT_EQ(app.window().text(id::kDeviceBox), "AT90S2313");
    // Check ticks the box and greys the device list again, but IgnoreDeviceCode stays true. From
    // here box and flag disagree until the next click.
    EXPECT_TRUE(app.window().checked(id::kAutodetection));
    EXPECT_FALSE(app.window().enabled(id::kDeviceBox));
    EXPECT_TRUE(app.state.IgnoreDeviceCode);
    // A click on the box (it unchecks itself) brings box and flag together again.
    app.press(id::kAutodetection);
    // The box was ticked, so this click unticks it and the flag is set to the value it already
    // had. The second click ticks the box and clears the flag.
    EXPECT_TRUE(app.state.IgnoreDeviceCode);
    EXPECT_TRUE(app.window().enabled(id::kDeviceBox));
    app.press(id::kAutodetection);
    EXPECT_FALSE(app.state.IgnoreDeviceCode);
    EXPECT_FALSE(app.window().enabled(id::kDeviceBox));
}

TEST(Check, AFailingConnectionShowsTheErrorBoxOwnedByTheWindow)
{
    test::BenchApp app;
    app.chip().faults().miso = sim::MisoFault::StuckLow;
    ASSERT_TRUE(app.start());
    app.press(id::kCheck);
    ASSERT_EQ(app.boxes().size(), 1u);
    EXPECT_EQ(app.last_box()->caption, "Error");
    EXPECT_TRUE(app.last_box()->owned);
    EXPECT_EQ(app.last_box()->text.rfind("No Connection!\n\n", 0), 0u);
    // The line ends blank, so "connecting...." does not stay on show after the failure.
    EXPECT_EQ(app.activity().back(), "");
    EXPECT_FALSE(app.window().enabled(id::kActivityLine));
}

TEST(ResetRun, TheTargetRunsAfterwards)
{
    test::BenchApp app;
    ASSERT_TRUE(app.start());
    // RESET is active low: false means the chip is held in reset. Without this check the later
    // true would not show that the command released it.
    ASSERT_FALSE(app.chip().reset_line());
    app.press(id::kResetRun);
    EXPECT_TRUE(app.chip().reset_line());
    EXPECT_EQ(app.activity().back(), "OK");
}

TEST(ResetRun, OnAComPortWithoutAdapterTheLinesAreNotTouched)
{
    test::BenchApp app;
    app.bench.set_com_port(3, sim::ComPortState::Present);
    ASSERT_TRUE(app.start());
    app.press(id::kCom3);
    // Choosing COM3 may leave line calls and boxes of its own. Both records are emptied so that
    // what follows comes from Reset/Run alone.
    app.bench.com_port(3).clear_calls();
    app.ui.boxes.clear();
    app.press(id::kResetRun);
    ASSERT_EQ(app.boxes().size(), 1u);
    EXPECT_EQ(app.last_box()->text, "No Adaptor found at COM3\n");
    // Only the detection's own loop-back tests; RESET is neither held nor released.
    std::vector<std::string> escapes;
    // Reading the modem status changes no line, so those calls are dropped. What remains is
    // compared in order.
    for (const auto& n : app.bench.com_port(3).call_names())
        if (n != "get_modem_status")
            escapes.push_back(n);
    EXPECT_EQ(escapes, (std::vector<std::string>{"SETBREAK", "SETDTR"}));
}

TEST(EraseAll, UnlocksALockedDevice)
{
    test::BenchApp app("AT90S2313");
    // A programmed lock bit reads 0: 0xFC is 1111 1100, so bits 0 and 1 are both programmed. After
    // the erase the mask 0x03 must find both at 1.
    app.chip().set_lock_bits(0xFC);
    app.chip().flash()[0] = 0x12;
    ASSERT_TRUE(app.start());
    app.press(id::kEraseAll);
    ASSERT_EQ(app.boxes().size(), 1u);
    EXPECT_EQ(app.boxes()[0].text, "This Command Deletes Memory!");
    EXPECT_EQ(app.boxes()[0].caption, "Warning!");
    EXPECT_EQ(app.chip().lock_bits() & 0x03, 0x03);
    EXPECT_EQ(app.chip().flash()[0], 0xFF);
    EXPECT_EQ(app.activity().back(), "OK");
}

TEST(EraseAll, CancelTouchesNothing)
{
    test::BenchApp app;
    app.chip().flash()[0] = 0x12;
    ASSERT_TRUE(app.start());
    // The trace starts after start(), so an instruction found in it can come from the command
    // alone.
    app.bench.enable_trace(true);
    app.ui.answer(MsgAnswer::Cancel);
    app.press(id::kEraseAll);
    EXPECT_TRUE(test::instructions_seen(app.bench).empty());
    EXPECT_EQ(app.chip().flash()[0], 0x12);
}

TEST(EraseAll, AConnectionFailureAfterTheEraseIsNotReportedAsSuccess)
{
    test::BenchApp app;
    // The chip is pulled off right after the erase instruction.
    app.chip().faults().pulled_off_after_instructions = 5;
    // The limit counts from the chip's first instruction, not from the press, so instructions sent
    // during the start would use it up too.
    ASSERT_TRUE(app.start());
    app.press(id::kEraseAll);
    EXPECT_EQ(app.last_box()->caption, "Error");
    EXPECT_NE(app.activity().back(), "OK");
}

TEST(ReadSignature, WithoutTargetTheInfoBoxStillShowsWhatTheLinkReturned)
{
    test::BenchApp app;
    app.bench.remove_target();
    ASSERT_TRUE(app.start());
    app.press(id::kReadSignature);
    // A missing chip is no error here: the box has the "Info:" caption and shows the FF bytes as
    // read.
    ASSERT_TRUE(test::box_says(
        app.last_box(), "Vendor Code: FF\nPart Family: FF\nPart Number: FF\nNo echo 53 received",
        "Info:"));
}

TEST(ReadSignature, ShowsTheBytesOfAnyDevice)
{
    test::BenchApp app("ATtiny13");
    ASSERT_TRUE(app.start());
    app.press(id::kReadSignature);
    EXPECT_EQ(app.last_box()->text, "Vendor Code: 1E\nPart Family: 90\nPart Number: 07\nEcho 53 received");
    EXPECT_FALSE(app.last_box()->owned);
}
