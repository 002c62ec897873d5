// The Port and Speed menus and the Help menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "support/bench_app.h"
#include "support/box_checks.h"
#include "support/page_texts.h"
#include "tavrik/app/tavrik_app.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;

// The driver is absent before the start, so the program comes up on COM2 instead of a parallel
// port. Choosing 0378 must then change nothing: port name and check mark stay on COM2, unlike a
// COM port without an adapter, which stays chosen after its error box.
TEST(PortMenu, ParallelPortWithoutParallelAccessIsRefused)
{
    test::BenchApp app;
    app.bench.set_port_driver(sim::DriverState::Absent);
    ASSERT_TRUE(app.start());
    ASSERT_EQ(app.state.PortName, "COM2");
    app.press(id::kPort0378);
    ASSERT_TRUE(test::box_says(app.last_box(), test::missing_driver_text(), "ERROR!"));
    EXPECT_EQ(app.state.PortName, "COM2");
    EXPECT_TRUE(app.window().menu_checked(id::kCom2));
    EXPECT_FALSE(app.window().menu_checked(id::kPort0378));
}

TEST(PortMenu, Kavix1IsShownForASecondAndTheCheckMarkMoves)
{
    test::BenchApp app;
    app.bench.connect_com(4, sim::ComAdapter::Kavix1);
    ASSERT_TRUE(app.start());
    uint64_t t0 = app.bench.clock().now_ns();
    app.press(id::kCom4);
    // The pause is measured on the bench's clock from just before the press: 1,000,000,000 ns is
    // one second, and a longer pause passes too.
    EXPECT_GE(app.bench.clock().now_ns() - t0, 1'000'000'000u);
    EXPECT_EQ(app.activity().back(), "Kavix1 detected");
    // The line is greyed after a detected adapter, whereas the Speed commands leave it enabled.
    EXPECT_FALSE(app.window().enabled(id::kActivityLine));
    EXPECT_TRUE(app.window().menu_checked(id::kCom4));
    EXPECT_FALSE(app.window().menu_checked(id::kPort0378));
    EXPECT_EQ(app.state.PortName, "COM4");
    EXPECT_TRUE(app.state.ComPortSelected);
}

// The port exists but nothing answers on it. The failed detection does not roll the choice back:
// both the name and the check mark stand on COM3 after the box.
TEST(PortMenu, NoAdapterOnCom3ShowsTheErrorAndKeepsTheCheckMark)
{
    test::BenchApp app;
    app.bench.set_com_port(3, sim::ComPortState::Present);
    ASSERT_TRUE(app.start());
    app.press(id::kCom3);
    ASSERT_TRUE(test::box_says(app.last_box(), "No Adaptor found at COM3\n", "Error"));
    EXPECT_TRUE(app.window().menu_checked(id::kCom3));
    EXPECT_EQ(app.state.PortName, "COM3");
}

TEST(PortMenu, ChoosingTheOpenComPortAgainReopensItAndAParallelPortClosesIt)
{
    test::BenchApp app;
    app.bench.connect_com(2, sim::ComAdapter::Kavix2);
    ASSERT_TRUE(app.start());
    app.press(id::kCom2);
    ASSERT_TRUE(app.bench.com_port(2).is_open());
    // Drops the calls of the first opening, so that the list read below starts with the second
    // press and its first entry has to be the close.
    app.bench.com_port(2).clear_calls();
    app.press(id::kCom2);
    auto calls = app.bench.com_port(2).call_names();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "close");
    EXPECT_EQ(calls[1], "open");
    EXPECT_EQ(app.activity().back(), "Kavix2 detected");

    app.press(id::kPort0278);
    // A parallel port chosen next must release the COM port, both on the bench and in the
    // program's own state, and the name 0278 is taken as hexadecimal for the base address.
    EXPECT_FALSE(app.bench.com_port(2).is_open());
    EXPECT_FALSE(app.state.ComPortOpen);
    EXPECT_EQ(app.state.PortBase, 0x278);
    EXPECT_EQ(app.state.PortName, "0278");
    EXPECT_TRUE(app.window().menu_checked(id::kPort0278));
}

// The program started once more in the app's folder, on its bench.
struct NextStart {
    // Members are destroyed in reverse order, so the state goes first, then the platform, and last
    // the ui the platform was made from. Keep this order.
    HeadlessUi ui;
    Platform platform;
    tavrik::AppState state;
};

std::unique_ptr<NextStart> start_again(test::BenchApp& app)
{
    // Allocated on the heap so that ui, platform and state keep their addresses when the result is
    // handed to the caller.
    auto next = std::make_unique<NextStart>();
    next->platform = app.bench.platform(next->ui);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns one. After a failed start the window is therefore still set up.
    EXPECT_TRUE(process_start(next->state, next->platform));
    init_main_window(next->state, std::nullopt);
    return next;
}

TEST(SpeedMenu, TheChosenSpeedIsStoredAtOnceAndCheckedAtTheNextStart)
{
    {
        test::BenchApp app;
        ASSERT_TRUE(app.start());
        app.press(id::kSpeedVeryLow);
        EXPECT_EQ(app.state.SpeedLevel, 0);
        // The port name fills six bytes, padded with zeros, and the speed digit follows at offset
        // 6. The literal is split because \0 followed by the digit 0 would be read as one octal
        // escape, and the length 7 is given because the text would otherwise end at the first
        // zero.
        EXPECT_EQ(app.settings_bytes(), std::string("0378\0\0" "0", 7));
        EXPECT_TRUE(app.window().menu_checked(id::kSpeedVeryLow));
        EXPECT_FALSE(app.window().menu_checked(id::kSpeedHigh));
        // The next start, in the same folder.
        const auto again = start_again(app);
        // The first app is still alive here, so its settings must already be in the file when the
        // second start reads them; writing them only at exit would fail.
        const tavrik::AppState& next = again->state;
        EXPECT_EQ(next.SpeedLevel, 0);
        EXPECT_TRUE(next.window->menu_checked(id::kSpeedVeryLow));
        EXPECT_FALSE(next.window->menu_checked(id::kSpeedHigh));
    }
}

TEST(SpeedMenu, AChosenSpeedIsShownWithTheSckItGivesOnThisPc)
{
    test::BenchApp app;
    ASSERT_TRUE(app.start());
    // On the bench a port read takes 1 us: the slower the speed, the lower the SCK.
    const struct {
        int item;
        const char* text;
    } speeds[] = {{id::kSpeedHigh, "Speed: High, SCK about "},
                  {id::kSpeedNormal, "Speed: Normal, SCK about "},
                  {id::kSpeedLow, "Speed: Low, SCK about "},
                  {id::kSpeedVeryLow, "Speed: very low, SCK about 1.5 kHz on this PC"}};
    for (const auto& speed : speeds) {
        app.press(speed.item);
        // rfind from position 0 can match only at the start of the line, so 0 means the line
        // begins with the text. The first three speeds leave the figure open; only very low pins
        // it, at 1.5 kHz.
        EXPECT_EQ(app.activity().back().rfind(speed.text, 0), 0u) << app.activity().back();
        EXPECT_TRUE(app.window().enabled(id::kActivityLine));
    }
}

// Fast is stored as 'F' in the speed's place; the next start checks it
// alone, and a classic speed chosen after it ends it.
TEST(SpeedMenu, FastIsStoredLikeTheSpeedsAndEndsWhenASpeedIsChosen)
{
    test::BenchApp app;
    ASSERT_TRUE(app.start());
    app.press(id::kSpeedFast);
    EXPECT_TRUE(app.state.FastTiming);
    EXPECT_EQ(app.settings_bytes(), std::string("0378\0\0" "F", 7));
    EXPECT_TRUE(app.window().menu_checked(id::kSpeedFast));
    EXPECT_FALSE(app.window().menu_checked(id::kSpeedHigh));

    const auto again = start_again(app);
    const tavrik::AppState& next = again->state;
    EXPECT_TRUE(next.FastTiming);
    EXPECT_TRUE(next.window->menu_checked(id::kSpeedFast));
    for (int item : kSpeedItems)
        EXPECT_FALSE(next.window->menu_checked(item)) << item;

    app.press(id::kSpeedNormal);
    EXPECT_FALSE(app.state.FastTiming);
    EXPECT_FALSE(app.window().menu_checked(id::kSpeedFast));
    // Offset 6 is the byte that held the F: four characters of 0378 and two zeros come before it.
    // Speed Normal is stored there as 2.
    EXPECT_EQ(app.settings_bytes().substr(6, 1), "2");
}

// The window measures the port's access time at the first fast connection
// and keeps it in tavrik.cfg at offset 8 when the command ends (a command
// that works in the start folder, else at the end of the program); the
// next connection uses it.
TEST(SpeedMenu, FastKeepsTheMeasuredAccessTimeInTheSettingsFile)
{
    test::BenchApp app;
    ASSERT_TRUE(app.start());
    app.press(id::kSpeedFast);
    app.press(id::kRead);
    // 27 is the offset 8 plus the 19 bytes of the record. It has to be fatal, since substr throws
    // when the file ends before offset 8.
    ASSERT_GE(app.settings_bytes().size(), 27u);
    const std::string record = app.settings_bytes().substr(8, 19);
    EXPECT_EQ(record.substr(0, 5), "F0378") << record;
    // The bench's port access takes 1 us; the measurement may come out shorter, never longer.
    const int ns = std::stoi(record.substr(13, 6));
    EXPECT_GT(ns, 900);
    EXPECT_LE(ns, 1000);
    EXPECT_FALSE(app.state.AccessNsMeasured);

    // A second connection must neither raise the flag nor alter the record by a byte, which a new
    // measurement could do.
    app.press(id::kCheck);
    EXPECT_FALSE(app.state.AccessNsMeasured);
    EXPECT_EQ(app.settings_bytes().substr(8, 19), record);
}

TEST(HelpMenu, HelpTopicsNeedsThePageInTheStartFolder)
{
    test::BenchApp app;
    ASSERT_TRUE(app.start());
    app.press(id::kHelpTopics);
    ASSERT_TRUE(test::box_says(app.last_box(), "tavrik-hlp.htm not found!", "Error"));
    EXPECT_TRUE(app.ui.shell_opens.empty());

    // The page is added while the program runs, so the command has to look for it at each press
    // and not only at the start. The single opening below also shows that the first press opened
    // nothing.
    test::write_file(app.dir.file("tavrik-hlp.htm"), "<html></html>");
    app.press(id::kHelpTopics);
    ASSERT_EQ(app.ui.shell_opens.size(), 1u);
    EXPECT_EQ(app.ui.shell_opens[0], app.dir.file("tavrik-hlp.htm").string());
}

TEST(HelpMenu, WithoutAProgramToShowThePagesABoxSaysSo)
{
    test::BenchApp app;
    ASSERT_TRUE(app.start());
    app.ui.viewer_starts = false;
    test::write_file(app.dir.file("tavrik-hlp.htm"), "<html></html>");
    const std::string page = app.dir.file("tavrik-hlp.htm").string();
    struct Case {
        int item;
        std::string target;
    };
    for (const Case& c : {Case{id::kHelpTopics, page}, Case{id::kNewVersion, test::new_versions_target(page)}}) {
        SCOPED_TRACE(c.target);
        // Both cases share one app and its boxes add up, so each press is judged by the growth of
        // exactly one box.
        const std::size_t boxes = app.ui.boxes.size();
        app.press(c.item);
        ASSERT_EQ(app.ui.boxes.size(), boxes + 1);
        EXPECT_EQ(app.last_box()->caption, "Error");
        EXPECT_EQ(app.last_box()->text, "No program could be started to show\n" + c.target);
        EXPECT_FALSE(app.window().ended());
    }
}

// Look for new version opens the project's page named in tavrik.ini, else
// the help page at its section on new versions; the line changes nothing
// in the device box.
TEST(HelpMenu, NewVersionOpensTheNamedPageElseTheHelpPagesSection)
{
    const std::string shipped = test::read_file(test::source_dir() / "data" / "tavrik.ini");
    // 33 characters up to the last slash plus 70 make 103, which is over the limit of 98.
    const std::string long_line = "ProjectPage=https://project.test/" + std::string(70, 'x') + "\n";
    struct Case {
        std::string name;
        std::string lines;  // put before the shipped list
        bool help_page;
        std::string opened;  // "help": the help page's section
        std::string box;
    } cases[] = {
        {"named page", "ProjectPage=https://project.test/tavrik\n", true, "https://project.test/tavrik", ""},
        {"no line", "", true, "help", ""},
        {"no line, no help page", "", false, "", "tavrik-hlp.htm not found!"},
        {"line too long", long_line, true, "",
         "The line ProjectPage= of tavrik.ini is longer than 98 characters, which no line of the list may be: "
         "the page is not opened."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::BenchApp app;
        // Written before the start, so that the program reads the changed list.
        test::write_file(app.dir.file("tavrik.ini"), c.lines + shipped);
        if (c.help_page)
            test::write_file(app.dir.file("tavrik-hlp.htm"), "<html></html>");
        ASSERT_TRUE(app.start());
        // Even the line that is too long passes the start in silence; its box comes only with the
        // command.
        EXPECT_TRUE(app.ui.boxes.empty());
        app.press(id::kNewVersion);
        // The help page's path depends on the folder of this case's app, so the table holds only
        // the word help and the target is built here.
        const std::string opened =
            c.opened == "help" ? test::new_versions_target(app.dir.file("tavrik-hlp.htm").string()) : c.opened;
        // The whole list is compared, so a page opened twice, or opened in addition to a box,
        // fails as well.
        EXPECT_EQ(app.ui.shell_opens, opened.empty() ? std::vector<std::string>{} : std::vector{opened});
        if (c.box.empty()) {
            EXPECT_TRUE(app.ui.boxes.empty());
        } else {
            ASSERT_TRUE(test::box_says(app.last_box(), c.box, "Error"));
        }
        EXPECT_FALSE(app.window().ended());
        // The device list works as before: Check finds the chip.
        app.press(id::kCheck);
        const auto shown = app.activity();
        EXPECT_NE(std::find(shown.begin(), shown.end(), "OK"), shown.end());
    }
}

TEST(HelpMenu, About)
{
    test::BenchApp app;
    ASSERT_TRUE(app.start());
    app.press(id::kAbout);
    // The expected text comes from the program's own credits_text, so a change of the credits does
    // not break this test; the caption is spelled out and does.
    ASSERT_TRUE(test::box_says(app.last_box(), credits_text(), "Tavrik  V3.1"));
    EXPECT_FALSE(app.last_box()->owned);
}

TEST(ExitAndCancel, HoldTheTargetInResetAndEndTheWindow)
{
    for (int command : {id::kFileExit, id::kCancel}) {
        // Each command gets its own app, because the first one ends the window.
        test::BenchApp app;
        ASSERT_TRUE(app.start());
        // The reset line is raised first; without this step the low level checked after the
        // command would not prove that the command caused it.
        app.press(id::kResetRun);
        ASSERT_TRUE(app.chip().reset_line());
        app.press(command);
        EXPECT_FALSE(app.chip().reset_line());
        EXPECT_TRUE(main_window_ended(app.state));
        EXPECT_EQ(app.window().end_result(), 1);
    }
}
