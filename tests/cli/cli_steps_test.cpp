// Several commands in one run of tavrik-cli, and --dry-run, on the simulated
// bench: the commands run in order and the run stops at the first that
// fails; a dry run changes nothing on the chip and says what it would do.
#include <gtest/gtest.h>

#include <sstream>

#include "cli_fixture.h"

using namespace tavrik::test;

namespace {

// The chip as kept in its folder: both memories and the fuses.
std::string chip_state(const CliFolder& f)
{
    return read_file(f.chip_file("flash.bin")) + read_file(f.chip_file("eeprom.bin")) +
           read_file(f.chip_file("chip.ini"));
}

} // namespace

TEST(CliSteps, CommandsRunInOrderInOneRun)
{
    CliFolder f;
    CliRun r = f.sim({"-y", "erase", "write", "blink.hex", "verify", "blink.hex", "fuses", "lfuse=0xE4", "check"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::size_t wrote = r.out.find("wrote 1854 bytes FLASH from blink.hex");
    const std::size_t verified = r.out.find("verified 1854 bytes FLASH of blink.hex");
    const std::size_t after = r.out.find("after:\nlfuse 0xE4");
    // check says the chip on standard output although the erase found it first.
    const std::size_t checked = r.out.rfind("ATmega8 or ATmega8A (1E 93 07)\n");
    ASSERT_NE(checked, std::string::npos) << r.out;
    EXPECT_LT(wrote, verified) << r.out;
    EXPECT_LT(verified, after) << r.out;
    EXPECT_LT(after, checked) << r.out;
    EXPECT_EQ(padded(f.file("blink.bin"), kMega8FlashBytes), bytes_of(f.chip_file("flash.bin")));
    EXPECT_TRUE(holds(read_file(f.chip_file("chip.ini")), "fuse_low=0xE4"));
}

TEST(CliSteps, TheCommandsOfARunShareTheComAdapterFoundByTheFirst)
{
    CliFolder f;
    CliRun r = f.sim({"--port", "COM2", "--trace", "run.vcd", "check", "check"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The chip's log, in virtual milliseconds: each check connects (RESET
    // pulse, Programming Enable), but the second looks for the Kavix2 no
    // more: its RESET falls right after the first check let the chip go,
    // without the adapter detection's 350 ms of line tests in between.
    std::istringstream log(read_file(f.file("run.chip.txt")));
    std::string line;
    double released = -1, next_low = -1;
    int enables = 0;
    while (std::getline(log, line)) {
        const double ms = std::stod(line);
        enables += line.find("Programming Enable") != std::string::npos;
        if (enables == 1 && line.find("RESET high") != std::string::npos)
            released = ms;
        else if (enables == 1 && released >= 0 && next_low < 0 && line.find("RESET low") != std::string::npos)
            next_low = ms;
    }
    EXPECT_EQ(enables, 2);
    ASSERT_GE(next_low, 0.0);
    EXPECT_LT(next_low - released, 50.0);
}

TEST(CliSteps, TheRunStopsAtTheFirstCommandThatFails)
{
    CliFolder f;
    write_file(f.file("other.hex"), ":020000000C945E\n:00000001FF\n");
    ASSERT_EQ(f.sim({"write", "blink.hex"}).status, 0);
    // The verify fails: the erase after it is not run, so the chip keeps blink.
    CliRun r = f.sim({"-y", "verify", "other.hex", "erase"});
    EXPECT_NE(r.status, 0);
    EXPECT_FALSE(holds(r.err, "This Command Deletes Memory!"));
    EXPECT_EQ(padded(f.file("blink.bin"), kMega8FlashBytes), bytes_of(f.chip_file("flash.bin")));

    // A declined question is a failure too: nothing after it runs.
    CliRun declined = f.sim({"erase", "write", "other.hex"});
    EXPECT_EQ(declined.status, 1);
    EXPECT_FALSE(holds(declined.out, "wrote"));
    EXPECT_EQ(padded(f.file("blink.bin"), kMega8FlashBytes), bytes_of(f.chip_file("flash.bin")));
}

TEST(CliSteps, EachCommandTakesItsOwnArguments)
{
    CliFolder f;
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    for (const Case& c : std::vector<Case>{
             {{"check", "write"}, "the command write needs a FILE"},
             {{"write", "blink.hex", "blink.eep"}, "too many arguments after blink.hex ('blink.eep' is no command)"},
             {{"fuses", "lfuse=0xE4", "frobnicate"}, "the command fuses takes lfuse="},
             {{"erase", "blink.hex"}, "the command erase takes no FILE (got 'blink.hex')"},
             {{"send", "30", "00", "check"}, "the command send needs four bytes"},
             {{"read", "program"}, "the command read takes no FILE (got 'program')"},
         }) {
        CliRun r = f.sim(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(holds(r.err, c.said));
        EXPECT_FALSE(std::filesystem::exists(f.chip_file("chip.ini"))) << "refused before the bench starts";
    }
}

TEST(CliDryRun, NothingOnTheChipChangesAndTheRunSaysWhatItWouldDo)
{
    CliFolder f;
    ASSERT_EQ(f.sim({"--sim-part", "ATmega8", "check"}).status, 0);
    const std::string before = chip_state(f);
    struct Case {
        std::vector<std::string> args;
        std::vector<const char*> out;
    };
    for (const Case& c : std::vector<Case>{
             {{"-n", "erase", "write", "blink.hex"}, {"would erase FLASH and EEPROM of the ATmega8 or ATmega8A (1E 93 07)\n"}},
             {{"--dry-run", "--eep", "write", "blink.hex", "verify", "blink.hex"},
              {"would write 1854 bytes FLASH from blink.hex and 16 bytes EEPROM from blink.eep, after a chip erase\n"}},
             {{"-n", "--no-erase", "write", "blink.hex"}, {"would write 1854 bytes FLASH from blink.hex\n"}},
             {{"-n", "fuses", "lfuse=0xE4", "hfuse=0xD9"}, {"before:\nlfuse 0xE1", "would write:\nlfuse 0xE4\n"}},
             {{"-n", "bulk-erase"}, {"would erase the EEPROM of the ATmega8"}},
             {{"-n", "send", "AC", "80", "00", "00"}, {"would send AC 80 00 00 to the ATmega8"}},
             {{"-n", "lock", "LB1"}, {"would program the lock bits LB1 of the ATmega8"}},
         }) {
        CliRun r = f.sim(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        for (const char* text : c.out)
            EXPECT_TRUE(holds(r.out, text));
        EXPECT_TRUE(holds(r.err, "--dry-run: stopped before"));
        EXPECT_EQ(chip_state(f), before);
    }
    // Commands that leave the chip as it is run before the first that would change it.
    CliRun read_first = f.sim({"-n", "check", "read", "erase", "verify", "blink.hex"});
    EXPECT_EQ(read_first.status, 0) << read_first.err;
    EXPECT_TRUE(holds(read_first.out, "ATmega8 or ATmega8A (1E 93 07)\nread 8192 bytes FLASH and 512 bytes EEPROM"));
    EXPECT_TRUE(holds(read_first.err, "stopped before erase changes the chip: nothing was changed; not run: verify blink.hex"));
    EXPECT_EQ(chip_state(f), before);
}

TEST(CliDryRun, AFileOrChipThatWouldBeRefusedFailsTheDryRun)
{
    CliFolder f;
    write_file(f.file("broken.hex"), ":10000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF01\n:00000001FF\n");
    CliRun broken = f.sim({"-n", "write", "broken.hex"});
    EXPECT_EQ(broken.status, 1);
    EXPECT_TRUE(holds(broken.err, "Checksum wrong, continue!"));
    EXPECT_FALSE(holds(broken.out, "would write"));

    // A chip that does not answer is found in the dry run, as in the run.
    CliRun silent = f.sim({"--sim-fault", "no-target", "-n", "erase"});
    EXPECT_EQ(silent.status, 1);
    EXPECT_FALSE(holds(silent.out, "would erase"));
}
