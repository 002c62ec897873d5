// Slow and silent chips through tavrik-cli on the bench: a chip whose clock
// fuses make it slow is found at a slower speed by itself, one set to an
// external clock is silent until the rescue clock runs it.
#include <gtest/gtest.h>

#include "cli_fixture.h"

using namespace tavrik::test;

namespace {

TEST(CliSlowChip, AChipAt16KHzIsFoundWrittenAndVerifiedAtTheSpeedItAnswersAt)
{
    CliFolder f;
    f.write_chip_ini("part=ATtiny85\nfuse_low=0x64\nfuse_high=0xDF\nfuse_ext=0xFF\n");
    CliRun w = f.sim({"-q", "--trace", "run.vcd", "write", "blink.hex"});
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_TRUE(holds(w.err, "tavrik-cli: the chip answers at "));
    EXPECT_TRUE(holds(w.err, " (Speed: very low); its clock is slow"));
    EXPECT_EQ(hex_image(f.file("blink.hex"), 8192), padded(f.chip_file("flash.bin"), 8192));
    // The search wrote nothing: before the erase of the write the chip saw
    // no write, and ignored the phases too short for its clock.
    const std::string log = read_file(f.file("run.chip.txt"));
    const std::string before_erase = log.substr(0, log.find("Chip Erase"));
    ASSERT_NE(before_erase.size(), log.size()) << log;
    EXPECT_EQ(before_erase.find("Write"), std::string::npos) << before_erase;
    EXPECT_EQ(before_erase.find("Load"), std::string::npos) << before_erase;
    EXPECT_TRUE(holds(before_erase, "ignored: SCK phase "));

    CliRun v = f.sim({"-v", "verify", "blink.hex"});
    EXPECT_EQ(v.status, 0) << v.err;
    EXPECT_TRUE(holds(v.err, "tavrik-cli: SCK on this PC: slowest "));
    EXPECT_TRUE(holds(v.err, " kHz (this run: very low)\n"));

    CliRun fixed = f.sim({"-q", "--no-step-down", "check"});
    EXPECT_EQ(fixed.status, 1) << "without stepping down the chip stays silent";
    EXPECT_FALSE(holds(fixed.err, "the chip answers at"));
}

TEST(CliSlowChip, AnExternalClockChipIsSilentUntilTheRescueClockRunsIt)
{
    CliFolder f;
    f.write_chip_ini("part=ATtiny85\nfuse_low=0xE0\nfuse_high=0xDF\nfuse_ext=0xFF\n");
    CliRun silent = f.sim({"-q", "check"});
    EXPECT_EQ(silent.status, 1);
    EXPECT_TRUE(holds(silent.err, "No Connection!"));
    EXPECT_TRUE(holds(silent.err, "Nothing answered at any speed."));
    EXPECT_TRUE(holds(silent.err, "try --rescue-clock"));
    EXPECT_TRUE(holds(silent.err, "high-voltage programmer"));

    CliRun rescued = f.sim({"-q", "--rescue-clock", "fuses", "lfuse=0x62"});
    ASSERT_EQ(rescued.status, 0) << rescued.err;
    EXPECT_TRUE(holds(rescued.out, "after:\nlfuse 0x62\n"));
    // Its own clock again: found without the rescue clock.
    CliRun back = f.sim({"-q", "fuses"});
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_TRUE(holds(back.out, "\nlfuse 0x62\n"));
}

TEST(CliSlowChip, TheRescueClockIsRefusedOnAComPort)
{
    CliFolder f;
    CliRun r = f.sim({"--port", "COM2", "--rescue-clock", "check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(holds(r.err, "--rescue-clock needs the parallel adapter"));
}

} // namespace
