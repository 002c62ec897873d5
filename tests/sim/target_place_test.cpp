// The chip answers only where it hangs: moving it to another adapter takes
// it away from the one before, and unplugging that adapter leaves it nowhere.
#include <gtest/gtest.h>

#include "support/bench_app.h"
#include "tavrik/resources/main_window.h"

namespace tavrik {
namespace {

// Presses Check and gives the last activity text and the box shown, if any.
std::pair<std::string, std::string> check(test::BenchApp& app)
{
    app.ui.boxes.clear();
    app.press(id::kCheck);
    return {app.activity().back(), app.last_box() ? app.last_box()->text : std::string()};
}

TEST(TargetPlace, TheChipMovesWithItsAdapter)
{
    test::BenchApp app;
    ASSERT_TRUE(app.start());
    EXPECT_EQ(check(app).first, "OK");

    app.bench.connect_com(2, sim::ComAdapter::Kavix2);
    const auto [parallel_activity, parallel_box] = check(app);
    EXPECT_NE(parallel_activity, "OK");
    EXPECT_NE(parallel_box, "");
    app.press(id::kCom2);
    EXPECT_EQ(check(app).first, "OK");

    // The Kavix2 taken off COM2: no adapter answers there, and the
    // parallel adapter does not get the chip back by itself.
    app.bench.set_com_port(2, sim::ComPortState::Present);
    EXPECT_EQ(check(app).second, "No Adaptor found at COM2\n");
    app.press(id::kPort0378);
    EXPECT_NE(check(app).first, "OK");

    app.bench.connect_parallel(0x378);
    EXPECT_EQ(check(app).first, "OK");
}

} // namespace
} // namespace tavrik
