// The window program's exit status for a command line it does not take:
// scripts and launchers see the failure, not only the message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cli_fixture.h"

#ifdef TAVRIK_GUI_PATH

using namespace tavrik::test;

TEST(WindowExitStatus, ACommandLineItDoesNotTakeEndsWithStatusOne)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // no window is opened, but Qt needs a screen
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    } cases[] = {
        {{"--bogus"}, 1, "tavrik: unknown option '--bogus'"},
        {{"--sim-fault", "miso-low"}, 1, "need --sim"},
        {{"--sim", "--sim-adapter", "kavix3"}, 1, "unknown adapter 'kavix3'"},
    };
    CliFolder f;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        CliRun r = run_program(TAVRIK_GUI_PATH, f.path(), c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(holds(r.err, c.err));
        EXPECT_TRUE(holds(r.err, "Usage: tavrik [OPTIONS] [FILE]"));
    }
    CliRun help = run_program(TAVRIK_GUI_PATH, f.path(), {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(holds(help.out, "--sim-fault F"));
}

// With no display at all the command line is still answered: the message
// and the usage text, status 1, and nothing is started in the folder.
TEST(WindowExitStatus, ACommandLineItDoesNotTakeIsSaidWithoutADisplay)
{
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "tavrik: unknown option '--bogus'\n"},
        {{"--sim-part", "ATtiny85"}, "tavrik: the options --sim-part, --sim-adapter and --sim-fault need --sim\n"},
        {{"--sim", "--sim-adapter", "kavix3"}, "tavrik: unknown adapter 'kavix3'"},
        {{"--trace", "blink.hex"}, "tavrik: the trace file 'blink.hex' must be named FILE.vcd\n"},
    };
    CliFolder f;
    for (const auto& [args, said] : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        expect_refused_command_line(run_without_display(TAVRIK_GUI_PATH, f.path(), args), said,
                                    "Usage: tavrik [OPTIONS] [FILE]");
    }
    EXPECT_FALSE(std::filesystem::exists(f.file("tavrik.cfg")));
    EXPECT_FALSE(std::filesystem::exists(f.file("tavrik-sim")));

    // A toolkit option of its own still reaches the toolkit first.
    const CliRun r = run_without_display(TAVRIK_GUI_PATH, f.path(), {"-platform", "offscreen", "--bogus"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(holds(r.err, "tavrik: unknown option '--bogus'\n"));
}

#endif
