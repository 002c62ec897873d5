// tavrik-cli killed in the middle of a read, as by the user or a power cut:
// the dump of before stays whole, and the next run works as usual.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_fixture.h"

using namespace tavrik::test;

TEST(CliKilledRead, LeavesThePreviousDumpWhole)
{
    CliFolder folder;
    // A chip of 32 KB: its read shows far more than a page of progress after the cue.
    ASSERT_EQ(folder.sim({"--sim-part", "ATmega32", "--yes", "write", "blink.hex"}).status, 0);
    ASSERT_EQ(folder.sim({"read"}).status, 0);
    const auto yesterday = bytes_of(folder.file("Readback.txt"));
    // Another chip content, so that a dump of today differs from it.
    ASSERT_EQ(folder.sim({"--yes", "erase"}).status, 0);

    const CliRun killed = run_cli_killed_at(folder.path(), {"--sim", "-v", "read"}, "Contr-Adr: 0100");
    EXPECT_EQ(killed.status, -1) << killed.err;
    EXPECT_EQ(killed.err.find("Readback.txt saved"), std::string::npos) << killed.err;
    EXPECT_EQ(bytes_of(folder.file("Readback.txt")), yesterday);

    // The folders are free again and the next read replaces the dump.
    const CliRun again = folder.sim({"read"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(bytes_of(folder.file("Readback.txt")), yesterday);
    EXPECT_FALSE(std::filesystem::exists(folder.file("Readback.txt.new")));
}
