// Two programs in one start folder: while another one works there, the
// commands that write tavrik.cfg, Readback.txt or hex.tmp say so plainly and
// do nothing; the others run.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/bench_app.h"
#include "support/box_checks.h"
#include "support/other_program.h"
#include "tavrik/app/start_folder.h"
#include "tavrik/app/tavrik_app.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;

TEST(StartFolderInUse, CommandsThatWriteThereWaitTheirTurn)
{
    test::BenchApp app("AT90S2313");
    ASSERT_TRUE(app.start());
    const std::string settings = app.settings_bytes();
    const std::string busy = start_folder_busy_text(app.state.StartDirectory);
    {
        test::OtherProgramIn other(app.dir.path());
        ASSERT_TRUE(other.holding());
        const uint64_t instructions = app.chip().instructions_seen();
        app.press(id::kRead);
        ASSERT_TRUE(test::box_says(app.last_box(), busy, "Tavrik:"));
        EXPECT_FALSE(std::filesystem::exists(app.dir.file("Readback.txt")));
        EXPECT_EQ(app.chip().instructions_seen(), instructions);

        app.press(id::kSpeedLow);
        EXPECT_EQ(app.boxes().size(), 2u);
        EXPECT_EQ(app.settings_bytes(), settings);

        // Check reads only the device list and the chip.
        app.press(id::kCheck);
        EXPECT_EQ(app.boxes().size(), 2u);
        EXPECT_GT(app.chip().instructions_seen(), instructions);
    }
    app.press(id::kRead);
    EXPECT_EQ(app.activity().back(), "Readback.txt saved");
}

TEST(StartFolderInUse, AStartThereEndsWithTheMessage)
{
    test::BenchApp app;
    test::OtherProgramIn other(app.dir.path());
    ASSERT_TRUE(other.holding());
    ASSERT_TRUE(app.start());
    ASSERT_EQ(app.boxes().size(), 1u);
    EXPECT_EQ(app.boxes()[0].text, start_folder_busy_text(app.dir.str()));
    EXPECT_TRUE(main_window_ended(app.state));
    EXPECT_FALSE(std::filesystem::exists(app.dir.file("tavrik.cfg")));
}
