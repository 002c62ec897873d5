// Start-up, the activity line, the command guard and the end of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "avr/avr_state.h"
#include "support/bench_app.h"
#include "support/box_checks.h"
#include "tavrik/app/tavrik_app.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;

// Drives the whole program on a simulated bench, from start to stored settings, and checks what
// the window, the message boxes and the settings file show. A test first puts its files into the
// bench's own folder, then calls start(), then presses buttons, because start() is what reads
// those files. Ending the window and ending the program are separate steps: the settings are
// compared after end_program() has run. Handlers hooked into the message box let a test click
// while a command or the start-up is still waiting for an answer.
TEST(StartUp, AFreshStartEndsIdleWithTheStoredDefaults)
{
    test::BenchApp app;
    ASSERT_TRUE(app.start());
    DialogModel& w = app.window();
    EXPECT_FALSE(w.ended());
    EXPECT_TRUE(w.checked(id::kAutodetection));
    EXPECT_TRUE(w.checked(id::kEraseBeforeWrite));
    EXPECT_FALSE(w.enabled(id::kDeviceBox));
    EXPECT_FALSE(w.enabled(id::kActivityLine));
    EXPECT_FALSE(w.enabled(id::kCurrentFile));
    EXPECT_EQ(w.combo_cur_sel(id::kDeviceBox), 0);
    EXPECT_TRUE(w.menu_checked(id::kPort0378));
    EXPECT_TRUE(w.menu_checked(id::kSpeedHigh));
    EXPECT_EQ(app.state.StartDirectory, app.dir.str());
    EXPECT_EQ(app.settings_bytes(), "0378");
    EXPECT_TRUE(app.boxes().empty());
    // The start-up reset pulse left the target held in reset.
    EXPECT_FALSE(app.chip().reset_line());
}

TEST(StartUp, WithoutTheDeviceListTheProgramEndsAndStillStoresTheSettings)
{
    test::BenchApp app;
    std::filesystem::remove(app.dir.file("tavrik.ini"));
    test::write_file(app.dir.file("tavrik.cfg"), "COM1");
    // start() succeeds even here; the failure shows only as the box and the ended window.
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(test::box_says(app.last_box(), "Open Error 'tavrik.ini !'", "Error!"));
    EXPECT_TRUE(main_window_ended(app.state));
    end_program(app.state);
    // The explicit length 8 is needed because a plain literal would end at its first NUL and
    // compare only "COM1".
    EXPECT_EQ(app.settings_bytes(), std::string("COM1\0\0\0\0", 8));
}

TEST(StartUp, APortNameThatMatchesNoItemLeavesThePortMenuUncheckedAndUses0378)
{
    test::BenchApp app;
    test::write_file(app.dir.file("tavrik.cfg"), "COM9");
    ASSERT_TRUE(app.start());
    for (const auto& p : kPortItems)
        EXPECT_FALSE(app.window().menu_checked(p.id)) << p.name;
    EXPECT_EQ(app.state.PortBase, 0x378);
    EXPECT_FALSE(app.state.ComPortSelected);
    app.press(id::kCheck);
    EXPECT_EQ(app.activity().back(), "OK");
    end_program(app.state);
    // The unknown name is written back unchanged, although the run itself used 0x378.
    EXPECT_EQ(app.settings_bytes().substr(0, 4), "COM9");
}

TEST(ActivityLine, TextIsCutAtItsFirstControlCharacterAndPaddedWithBlanks)
{
    test::BenchApp app;
    ASSERT_TRUE(app.start());
    AvrState& s = app.state;
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {{"connecting....\n", "connecting...."}, {"a\tb", "a"}, {"x\xE4y", "x"}, {"", ""}};
    for (const auto& c : cases) {
        show_activity_text(s, c.text);
        // The 80 blanks are added whatever the length: "connecting...." gives 14 + 80 = 94
        // characters. The empty case must stay last, since the progress check below expects a
        // blank line.
        EXPECT_EQ(app.window().text(id::kActivityLine), c.shown + std::string(80, ' '));
    }
    int before = app.ui.repaints;
    s.ActivityText = "Contr-Adr: 0011\n";
    show_activity_progress(s, 0x0011);
    EXPECT_EQ(app.ui.repaints, before);
    EXPECT_EQ(app.window().text(id::kActivityLine), std::string(80, ' '));
    show_activity_progress(s, 0x0010);
    EXPECT_EQ(app.ui.repaints, before + 1);
    EXPECT_EQ(test::trim_right(app.window().text(id::kActivityLine)), "Contr-Adr: 0011");
}

TEST(CommandGuard, ASecondCommandCannotStartWhileOneWaitsInAMessageBox)
{
    test::BenchApp app;
    ASSERT_TRUE(app.start());
    int nested = 0;
    app.ui.on_message_box = [&](const RecordedMessageBox& box) {
        if (box.caption == "Warning!") {
            ++nested;
            app.press(id::kCheck);  // clicked while the question is open
        }
    };
    // The answer is queued before the press, because the box opens and is answered inside press().
    app.ui.answer(MsgAnswer::Cancel);
    app.press(id::kEraseAll);
    EXPECT_EQ(nested, 1);
    // The Check was ignored: nothing connected, no further box.
    EXPECT_EQ(app.boxes().size(), 1u);
    const auto shown = app.activity();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "connecting...."), 0);
    // Once the command has ended, the next one runs.
    app.ui.on_message_box = nullptr;
    app.press(id::kCheck);
    EXPECT_EQ(app.activity().back(), "OK");
}

TEST(EndOfProgram, StoresPortAndManualSelectionAndClosesTheComPort)
{
    test::BenchApp app;
    app.bench.connect_com(2, sim::ComAdapter::Kavix2);
    ASSERT_TRUE(app.start());
    app.press(id::kCom2);
    ASSERT_TRUE(app.state.ComPortOpen);
    // A press flips the box, so it is set first to make the result certain.
    app.window().set_checked(id::kAutodetection, true);
    app.press(id::kAutodetection);  // now unchecked: manual selection
    app.press(id::kFileExit);
    EXPECT_TRUE(main_window_ended(app.state));
    end_program(app.state);
    EXPECT_FALSE(app.state.ComPortOpen);
    EXPECT_FALSE(app.bench.com_port(2).is_open());
    std::string cfg = app.settings_bytes();
    // Guards the read of cfg[7] below, which a shorter file would put out of range.
    ASSERT_GE(cfg.size(), 8u);
    EXPECT_EQ(cfg.substr(0, 4), "COM2");
    EXPECT_EQ(cfg[7], '\x01');
}

TEST(CommandGuard, ClicksDuringTheStartUpOfferStartNothing)
{
    test::BenchApp app;
    test::write_file(app.dir.file("a.hex"), ":00000001FF\n");
    // Settings of an earlier run that selected a.hex.
    std::string cfg(32, '\0');
    // Replacing four characters by four keeps the length at 32, so the path appended below starts
    // at offset 32 and runs to its NUL.
    cfg.replace(0, 4, "0378");
    cfg[29] = '1';
    cfg += app.dir.file("a.hex").string();
    cfg.push_back('\0');
    test::write_file(app.dir.file("tavrik.cfg"), cfg);
    // Hooked in before start(), since the offer to open the file appears while start() is still
    // running.
    app.ui.on_message_box = [&](const RecordedMessageBox& box) {
        if (box.caption == "Tavrik")
            app.press(id::kCheck);
    };
    ASSERT_TRUE(app.start());
    ASSERT_EQ(app.boxes().size(), 1u);
    EXPECT_EQ(app.boxes()[0].text, "Open 'a.hex' ?");
    const auto shown = app.activity();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "connecting...."), 0);
}

TEST(StartUp, AGarbageOrBinaryDeviceListNeverCrashesAndIdentifiesNothing)
{
    std::string binary;
    // The values run from 1 to 251 (i = 0 gives 12) and repeat after 251 steps, so tabs and line
    // ends turn up among the garbage.
    for (int i = 0; i < 4000; ++i)
        binary.push_back(static_cast<char>((i * 37 + 11) % 251 + 1));  // no NUL, no 0xFF
    const std::string cases[] = {
        binary,
        "AT" + std::string(500, 'x') + "\tAT\t\t;;;\n\t\t\nAT\n" + binary,
        std::string("ATmega8\t1E9307\t8k\t32\t0\t1\tP:5\t512\n").substr(0, 20),  // cut off, no line end
    };
    for (const auto& list : cases) {
        // A new bench for each list, so that last_box() cannot return a box of the case before.
        test::BenchApp app;
        test::write_file(app.dir.file("tavrik.ini"), list);
        ASSERT_TRUE(app.start());
        EXPECT_FALSE(main_window_ended(app.state));
        app.press(id::kCheck);
        ASSERT_TRUE(app.last_box());
        EXPECT_EQ(app.last_box()->caption, "Error");
        // rfind with position 0 matches only at the start, so the text after the heading is left
        // open.
        EXPECT_EQ(app.last_box()->text.rfind("Unknown Device Code!\n\n", 0), 0u);
    }
}
