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

// The lines of the chip's log of the run traced to NAME.vcd.
std::vector<std::string> chip_log(const CliFolder& f, const std::string& name)
{
    std::istringstream in(read_file(f.file(name + ".chip.txt")));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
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

TEST(CliSteps, ACommandThatConnectsAnewTakesTheComAdapterFoundByTheFirst)
{
    CliFolder f;
    // After send the next command connects anew (the instruction may have
    // changed how the chip answers), but looks for the Kavix2 no more: the
    // detection's 350 ms test of the break line would show as RESET high.
    CliRun r = f.sim({"--port", "COM2", "--trace", "run.vcd", "check", "send", "30", "00", "00", "00", "check"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> log = chip_log(f, "run");
    int enables = 0, raised_between = 0;
    for (const std::string& line : log) {
        enables += line.find("Programming Enable") != std::string::npos;
        raised_between += enables == 1 && line.find("RESET high") != std::string::npos;
    }
    EXPECT_EQ(enables, 2);
    EXPECT_EQ(raised_between, 1) << "only the second connection's RESET pulse";
}

TEST(CliSteps, ARunConnectsOnceAndLeavesTheChipAsItsCommandsSay)
{
    // One RESET pulse, Programming Enable and signature for the run, as
    // check alone makes them; a classic part, which waits for RESET after
    // Chip Erase, gets a RESET pulse and Programming Enable after each.
    struct Case {
        const char* part;
        std::vector<std::string> commands;
        int enables_after_erase;
        const char* fuse_low;  // what the run writes into the low fuse (none: nothing)
    };
    for (const Case& c : std::vector<Case>{
             {"ATmega8", {"erase", "write", "blink.hex", "verify", "blink.hex", "fuses", "lfuse=0xE4"}, 0, "0xE4"},
             {"AT90S2313", {"erase", "write", "blink.hex", "verify", "blink.hex"}, 1, nullptr},
         }) {
        SCOPED_TRACE(c.part);
        CliFolder f;
        ASSERT_EQ(f.sim({"--sim-part", c.part, "--trace", "check.vcd", "check"}).status, 0);
        std::vector<std::string> args = {"--sim-part", c.part, "-y", "--trace", "run.vcd"};
        args.insert(args.end(), c.commands.begin(), c.commands.end());
        CliRun r = f.sim(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string check = read_file(f.file("check.chip.txt"));
        const std::string run = read_file(f.file("run.chip.txt"));
        const int erases = count_lines_with(run, "Chip Erase");
        EXPECT_EQ(erases, 2) << "the erase command's and the write's";
        EXPECT_EQ(count_lines_with(run, "Programming Enable"), 1 + erases * c.enables_after_erase);
        EXPECT_EQ(count_lines_with(run, "RESET high"),
                  count_lines_with(check, "RESET high") + erases * c.enables_after_erase);
        EXPECT_EQ(count_lines_with(run, "Read Signature Byte"), 3);
        EXPECT_EQ(count_lines_with(run, "ignored"), 0) << run;
        EXPECT_TRUE(holds(r.out, "verified 1854 bytes FLASH of blink.hex"));
        EXPECT_EQ(padded(f.file("blink.bin"), bytes_of(f.chip_file("flash.bin")).size()),
                  bytes_of(f.chip_file("flash.bin")));
        if (c.fuse_low) {
            EXPECT_TRUE(holds(read_file(f.chip_file("chip.ini")), std::string("fuse_low=") + c.fuse_low));
        }
    }
}

TEST(CliSteps, AFuseWriteThatGivesASlowChipItsClockBackSpeedsUpTheCommandsAfterIt)
{
    CliFolder f;
    // 128 kHz / 8: found at a speed stepped down to. The new clock comes with
    // the next RESET: the write connects anew and runs at the chosen speed.
    f.write_chip_ini("part=ATtiny85\nfuse_low=0x64\nfuse_high=0xDF\nfuse_ext=0xFF\n");
    CliRun r = f.sim({"-q", "--trace", "run.vcd", "fuses", "lfuse=0x62", "write", "blink.hex", "verify", "blink.hex"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(holds(r.err, "its clock is slow"));
    EXPECT_FALSE(holds(r.err, "at this speed takes")) << "no write at the slow speed";
    EXPECT_EQ(count_lines_with(read_file(f.file("run.chip.txt")), "Programming Enable"), 2);
    EXPECT_TRUE(holds(read_file(f.chip_file("chip.ini")), "fuse_low=0x62"));
    EXPECT_EQ(hex_image(f.file("blink.hex"), 8192), padded(f.chip_file("flash.bin"), 8192));
}

TEST(CliSteps, AFailureInTheMiddleEndsTheConnectionWithTheFailingStatus)
{
    CliFolder f;
    write_file(f.file("other.hex"), ":020000000C945E\n:00000001FF\n");
    ASSERT_EQ(f.sim({"--port", "COM2", "write", "blink.hex"}).status, 0);
    const int alone = f.sim({"--port", "COM2", "-y", "verify", "other.hex"}).status;
    CliRun r = f.sim({"--port", "COM2", "-y", "--trace", "run.vcd", "write", "blink.hex", "verify", "other.hex",
                      "erase"});
    EXPECT_EQ(r.status, alone);
    EXPECT_NE(r.status, 0);
    EXPECT_FALSE(holds(r.err, "This Command Deletes Memory!"));
    EXPECT_EQ(padded(f.file("blink.bin"), kMega8FlashBytes), bytes_of(f.chip_file("flash.bin")));
    // One connection, then the target let go once, after the failed verify.
    int enables = 0, released_after = 0;
    for (const std::string& line : chip_log(f, "run")) {
        if (line.find("Programming Enable") != std::string::npos) {
            ++enables;
            released_after = 0;
        }
        released_after += line.find("RESET high") != std::string::npos;
    }
    EXPECT_EQ(enables, 1);
    EXPECT_EQ(released_after, 1);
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
