// tavrik-cli in a pipe: write - and verify - take the file from standard
// input, read --output - gives the FLASH as Intel HEX on standard output
// with nothing else on it; and the simulated chip of a plain --sim is kept
// in the user's state folder.
#include <gtest/gtest.h>

#include <sstream>

#include "cli_fixture.h"

using namespace tavrik::test;

namespace {

// `command` run by the shell in the folder, "$0" standing for tavrik-cli.
CliRun shell(const CliFolder& f, const std::string& command)
{
    return run_program("/bin/sh", f.path(), {"-c", command, TAVRIK_CLI_PATH});
}

} // namespace

TEST(CliStreams, WriteAndVerifyTakeTheFileFromStandardInput)
{
    CliFolder f;
    CliRun r = shell(f, "cat blink.hex | \"$0\" --sim=tavrik-sim -q write - verify -");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(holds(r.out, "wrote 1854 bytes FLASH from standard input in "));
    EXPECT_TRUE(holds(r.out, "verified 1854 bytes FLASH of standard input in "));
    EXPECT_EQ(padded(f.file("blink.bin"), kMega8FlashBytes), bytes_of(f.chip_file("flash.bin")));

    // A raw binary comes in with --format binary.
    ASSERT_EQ(f.sim({"-y", "erase"}).status, 0);
    CliRun binary = shell(f, "\"$0\" --sim=tavrik-sim --format binary write - < blink.bin");
    EXPECT_EQ(binary.status, 0) << binary.err;
    EXPECT_EQ(padded(f.file("blink.bin"), kMega8FlashBytes), bytes_of(f.chip_file("flash.bin")));

    // A file that is no HEX file is refused as from a named file, and so is nothing at all.
    CliRun text = shell(f, "echo hello | \"$0\" --sim=tavrik-sim verify -");
    EXPECT_EQ(text.status, 1);
    CliRun empty = shell(f, "\"$0\" --sim=tavrik-sim write - < /dev/null");
    EXPECT_EQ(empty.status, 1);
    EXPECT_TRUE(holds(empty.err, "standard input is empty: nothing to write or verify"));
    EXPECT_EQ(padded(f.file("blink.bin"), kMega8FlashBytes), bytes_of(f.chip_file("flash.bin")));
}

TEST(CliStreams, ReadGivesIntelHexOnStandardOutputAndNothingElse)
{
    CliFolder f;
    ASSERT_EQ(f.sim({"write", "blink.hex"}).status, 0);
    CliRun r = shell(f, "\"$0\" --sim=tavrik-sim read --output - > copy.hex");
    ASSERT_EQ(r.status, 0) << r.err;
    // The summary goes with the messages.
    EXPECT_TRUE(holds(r.err, "read 8192 bytes FLASH and 512 bytes EEPROM into Readback.txt, FLASH as Intel HEX on "
                             "standard output"));
    const std::string hex = read_file(f.file("copy.hex"));
    std::istringstream lines(hex);
    std::string line;
    int records = 0;
    while (std::getline(lines, line)) {
        EXPECT_EQ(line.rfind(':', 0), 0u) << line;
        ++records;
    }
    EXPECT_GT(records, 100);
    EXPECT_EQ(hex_image(f.file("copy.hex"), kMega8FlashBytes), padded(f.file("blink.bin"), kMega8FlashBytes));
    // A tool no one here wrote reads it as Intel HEX.
    if (std::filesystem::exists("/usr/bin/srec_cat")) {
        CliRun srec = run_program("/usr/bin/srec_cat", f.path(), {"copy.hex", "-intel", "-o", "copy.bin", "-binary"});
        EXPECT_EQ(srec.status, 0) << srec.err;
        EXPECT_EQ(padded(f.file("copy.bin"), kMega8FlashBytes), padded(f.file("blink.bin"), kMega8FlashBytes));
    }
}

TEST(CliStreams, APlainSimKeepsTheChipInTheUsersStateFolder)
{
    CliFolder f;
    std::filesystem::create_directories(f.file("home"));
    // XDG_STATE_HOME first; without it ~/.local/state.
    CliRun xdg = shell(f, "XDG_STATE_HOME=\"$PWD/state\" \"$0\" --sim write blink.hex");
    ASSERT_EQ(xdg.status, 0) << xdg.err;
    EXPECT_EQ(padded(f.file("blink.bin"), kMega8FlashBytes), bytes_of(f.file("state/tavrik/sim/flash.bin")));
    CliRun home = shell(f, "unset XDG_STATE_HOME; HOME=\"$PWD/home\" \"$0\" --sim check");
    ASSERT_EQ(home.status, 0) << home.err;
    EXPECT_TRUE(std::filesystem::exists(f.file("home/.local/state/tavrik/sim/chip.ini")));
    // The project folder holds no chip; --sim=DIR keeps it where it says.
    EXPECT_FALSE(std::filesystem::exists(f.file("tavrik-sim")));
    ASSERT_EQ(f.run({"--sim=mine", "check"}).status, 0);
    EXPECT_TRUE(std::filesystem::exists(f.file("mine/chip.ini")));
}

TEST(CliStreams, AFileIsNotWaitedForFromATerminal)
{
    if (!std::filesystem::exists("/usr/bin/script"))
        GTEST_SKIP() << "script (util-linux) is not installed";
    CliFolder f;
    // script gives the program a terminal as standard input (and output).
    CliRun r = shell(f, "script -qec \"$0 --sim=tavrik-sim write -\" /dev/null < /dev/null");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(holds(r.out, "write -: standard input is a terminal; give the file through a pipe or by its name"));
    EXPECT_FALSE(std::filesystem::exists(f.chip_file("flash.bin")) &&
                 bytes_of(f.chip_file("flash.bin")) == padded(f.file("blink.bin"), kMega8FlashBytes));
}
