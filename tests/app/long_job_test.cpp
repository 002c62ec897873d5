// Before a write that takes more than a minute the activity line says how
// long it takes; a short one goes straight to its progress.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/bench_app.h"
#include "support/file_checks.h"
#include "support/hex_records.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;

namespace {

bool estimate_shown(const std::vector<std::string>& activity)
{
    return std::any_of(activity.begin(), activity.end(), [](const std::string& line) {
        return line.find("writing and verifying 8192 bytes of FLASH at this speed takes about") !=
               std::string::npos;
    });
}

struct SpeedCase {
    int speed_item;
    bool long_job;
};

TEST(LongJob, TheWindowSaysHowLongAFullWriteTakesAtASlowSpeedOnly)
{
    for (const SpeedCase c : {SpeedCase{id::kSpeedLow, true}, SpeedCase{id::kSpeedHigh, false}}) {
        test::BenchApp app;
        test::write_file(app.dir.file("full.hex"), test::hex_image(0, test::byte_pattern(8192, 7)));
        ASSERT_TRUE(app.start());
        app.press(c.speed_item);
        app.ui.choose_file(app.dir.file("full.hex").string());
        app.press(id::kFileOpen);
        app.press(id::kWrite);
        EXPECT_EQ(app.chip().flash(), test::byte_pattern(8192, 7));
        EXPECT_EQ(estimate_shown(app.activity()), c.long_job) << c.speed_item;
    }
}

} // namespace
