// The window program's exit status for a command line it does not take:
// scripts and launchers see the failure, not only the message.
#include <gtest/gtest.h>

#include <cstdlib>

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
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Usage: tavrik [OPTIONS] [FILE]"), std::string::npos) << r.err;
    }
    CliRun help = run_program(TAVRIK_GUI_PATH, f.path(), {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--sim-fault F"), std::string::npos) << help.out;
}

#endif
