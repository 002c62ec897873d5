// The sondel program's command line as a process on a machine without a
// display: what it cannot understand is said before any window is tried,
// with the usage text and exit status 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_fixture.h"

#ifdef TAVRIK_SONDEL_PATH

using namespace tavrik::test;

namespace {

TEST(SondelCommandLine, WhatItCannotUnderstandIsSaidWithoutADisplay)
{
    TempDir folder;
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--sim-port", "0378"}, "sondel: the option --sim-port needs --sim\n"},
        {{"--sim", "--sim-adapter", "pic"}, "sondel: unknown adapter 'pic'"},
        {{"--sim", "blink.hex"}, "sondel: sondel takes no file ('blink.hex')\n"},
        {{"--sim", "--trace", "lines.vcd"},
         "sondel: sondel records no trace (--trace is an option of tavrik and tavrik-cli)\n"},
    };
    for (const auto& [args, said] : cases) {
        SCOPED_TRACE(args.back());
        expect_refused_command_line(run_without_display(TAVRIK_SONDEL_PATH, folder.path(), args),
                                    said, "Usage: sondel [OPTIONS]");
    }
    // Nothing was started: no settings file.
    EXPECT_FALSE(std::filesystem::exists(folder.file("sondel.cfg")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("lines.vcd")));
}

} // namespace

#endif
