// tavrik-cli --fast on the bench: whole images written and verified byte
// for byte on a part with Poll RDY/BSY, one with data polling only and a
// byte-mode part, on the parallel adapter and on Kavix2; the access time
// measured once, or taken from tavrik.cfg; an EEPROM byte that already holds
// its value left alone; a target slower than assumed fails and the user is
// pointed to the classic speeds.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "support/hex_records.h"

namespace tavrik::test {
namespace {

struct FastCase {
    const char* name;
    const char* part;
    std::size_t flash_bytes;
    bool kavix;
};

class CliFastWrite : public ::testing::TestWithParam<FastCase> {};

void write_text(const std::filesystem::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary) << text;
}

std::vector<uint8_t> image_of(std::size_t n)
{
    std::vector<uint8_t> bytes = byte_pattern(n, 0x35);
    // Whole pages of 0xFF amid the data: not written, still verified.
    for (std::size_t i = 256; i < 512 && i < n; ++i)
        bytes[i] = 0xFF;
    return bytes;
}

// "wrote ... in S.SS s": the device time of a run.
double seconds_of(const std::string& out) { return std::stod(out.substr(out.rfind(" in ") + 4)); }

std::vector<std::string> port_args(const FastCase& c)
{
    if (c.kavix)
        return {"--port", "COM2", "--sim-adapter", "kavix2"};
    return {"--port", "0378"};
}

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& more)
{
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

TEST_P(CliFastWrite, WritesAndVerifiesTheWholeImageByteExact)
{
    const FastCase& c = GetParam();
    CliFolder folder;
    const std::vector<uint8_t> image = image_of(c.flash_bytes);
    write_text(folder.file("full.hex"), hex_image(0, image));
    const std::vector<std::string> base = with({"--sim-part", c.part, "--fast", "-q"}, port_args(c));

    const CliRun written = folder.sim(with(base, {"write", "full.hex"}));
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_TRUE(holds(written.out, "wrote " + std::to_string(c.flash_bytes) + " bytes FLASH from full.hex"));
    EXPECT_EQ(bytes_of(folder.chip_file("flash.bin")), image);

    const CliRun verified = folder.sim(with(base, {"verify", "full.hex"}));
    ASSERT_EQ(verified.status, 0) << verified.err;
    EXPECT_TRUE(holds(verified.out, "verified"));
}

INSTANTIATE_TEST_SUITE_P(Parts, CliFastWrite,
                         ::testing::Values(FastCase{"ATmega8_DataPolling", "ATmega8", 8192, false},
                                           FastCase{"ATtiny13_PollReady", "ATtiny13", 1024, false},
                                           FastCase{"AT90S2313_ByteMode", "AT90S2313", 2048, false},
                                           FastCase{"ATtiny13_Kavix2", "ATtiny13", 1024, true}),
                         [](const ::testing::TestParamInfo<FastCase>& p) { return std::string(p.param.name); });

TEST(CliFastTiming, BeatsTheClassicHighSpeedOnAFullImage)
{
    CliFolder folder;
    write_text(folder.file("full.hex"), hex_image(0, image_of(kMega8FlashBytes)));
    const CliRun classic = folder.sim({"--port", "0378", "--speed", "3", "-q", "write", "full.hex"});
    const CliRun fast = folder.sim({"--port", "0378", "--fast", "-q", "write", "full.hex"});
    ASSERT_EQ(classic.status, 0) << classic.err;
    ASSERT_EQ(fast.status, 0) << fast.err;
    EXPECT_LT(seconds_of(fast.out) * 2, seconds_of(classic.out)) << classic.out << fast.out;
}

// tavrik-cli only reads tavrik.cfg: the access time the window measured and
// kept there is used as it is, and nothing is written.
// An ATmega8 on its internal 8 MHz, said with --target-clock: three port
// accesses a bit, and a full 8 KB write with verify well within 2.5 s of
// device time (the classic High speed takes 11.8 s).
TEST(CliFastTiming, AFullImageOnAnAtmega8At8MhzTakesUnderTwoAndAHalfSeconds)
{
    CliFolder folder;
    const std::vector<uint8_t> image = image_of(kMega8FlashBytes);
    write_text(folder.file("full.hex"), hex_image(0, image));
    ASSERT_EQ(folder.sim({"--port", "0378", "-q", "fuses", "lfuse=0xE4"}).status, 0);
    const CliRun r = folder.sim({"--port", "0378", "--fast", "--target-clock", "8M", "-q", "write", "full.hex"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(bytes_of(folder.chip_file("flash.bin")), image);
    EXPECT_LT(seconds_of(r.out), 2.5) << r.out;
}

// --fast alone on an ATmega8 fused to its internal 8 MHz: the clock is read
// from the fuses, -v says so, and the write takes less device time than on
// a chip at 1 MHz; a chip fused to an external clock keeps the 1 MHz bits.
TEST(CliFastTiming, TakesTheTargetClockFromTheFuses)
{
    const std::vector<uint8_t> image = image_of(kMega8FlashBytes);
    const std::vector<std::string> fast_write{"--port", "0378", "--fast", "-v", "write", "full.hex"};
    CliFolder one_mhz;
    write_text(one_mhz.file("full.hex"), hex_image(0, image));
    const CliRun slow = one_mhz.sim(fast_write);
    ASSERT_EQ(slow.status, 0) << slow.err;
    EXPECT_TRUE(holds(slow.err, "fast timing for a target clock of 1 MHz (the fuses: internal RC 1 MHz)")) << slow.err;

    CliFolder eight_mhz;
    write_text(eight_mhz.file("full.hex"), hex_image(0, image));
    ASSERT_EQ(eight_mhz.sim({"--port", "0378", "-q", "fuses", "lfuse=0xE4"}).status, 0);
    const CliRun quick = eight_mhz.sim(fast_write);
    ASSERT_EQ(quick.status, 0) << quick.err;
    EXPECT_TRUE(holds(quick.err, "fast timing for a target clock of 8 MHz (the fuses: internal RC 8 MHz)")) << quick.err;
    EXPECT_EQ(bytes_of(eight_mhz.chip_file("flash.bin")), image);
    EXPECT_LT(seconds_of(quick.out) * 1.5, seconds_of(slow.out)) << slow.out << quick.out;
}

// A write of more than a minute is announced with its time; one at High is not.
TEST(CliLongJob, AFullWriteAtASlowSpeedSaysHowLongItTakes)
{
    CliFolder folder;
    const std::vector<uint8_t> image = image_of(kMega8FlashBytes);
    write_text(folder.file("full.hex"), hex_image(0, image));
    const CliRun slow = folder.sim({"--port", "0378", "--speed", "1", "-q", "write", "full.hex"});
    ASSERT_EQ(slow.status, 0) << slow.err;
    EXPECT_EQ(bytes_of(folder.chip_file("flash.bin")), image);
    EXPECT_TRUE(holds(slow.err, "tavrik-cli: writing and verifying 8192 bytes of FLASH at this speed takes about 89 s"))
        << slow.err;
    const CliRun high = folder.sim({"--port", "0378", "--speed", "3", "-q", "write", "full.hex"});
    ASSERT_EQ(high.status, 0) << high.err;
    EXPECT_FALSE(holds(high.err, "writing and verifying")) << high.err;
}

TEST(CliFastTiming, TakesTheAccessTimeTheWindowKeptAndWritesNone)
{
    CliFolder folder;
    write_text(folder.file("full.hex"), hex_image(0, image_of(kMega8FlashBytes)));
    const CliRun measured = folder.sim({"--port", "0378", "--fast", "-q", "write", "full.hex"});
    ASSERT_EQ(measured.status, 0) << measured.err;
    EXPECT_FALSE(std::filesystem::exists(folder.file("tavrik.cfg")));

    // The record of this computer (the bench has no name: the tag of the
    // empty name) saying 0.5 us an access where the bench takes 1 us: the
    // phases get twice the dummy reads they need, and the run takes longer.
    const std::string cfg = std::string("0378\0\0F\0", 8) + "F0378811C9DC5000500";
    write_text(folder.file("tavrik.cfg"), cfg);
    const CliRun kept = folder.sim({"--port", "0378", "--fast", "-q", "write", "full.hex"});
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(bytes_of(folder.file("tavrik.cfg")), std::vector<uint8_t>(cfg.begin(), cfg.end()));
    EXPECT_GT(seconds_of(kept.out), seconds_of(measured.out) * 1.3) << measured.out << kept.out;
}

TEST(CliFastTiming, WritesOnlyTheEepromBytesThatDiffer)
{
    CliFolder folder;
    write_text(folder.file("data.eep"), hex_image(0, byte_pattern(32, 9)));
    ASSERT_EQ(folder.sim({"--port", "0378", "--fast", "-q", "write", "data.eep"}).status, 0);
    const CliRun again = folder.sim({"--port", "0378", "--fast", "-q", "--trace", "again.vcd", "write", "data.eep"});
    ASSERT_EQ(again.status, 0) << again.err;
    std::ifstream log(folder.file("again.chip.txt"));
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    ASSERT_NE(text.find("Read EEPROM"), std::string::npos) << "no chip log";
    EXPECT_EQ(text.find("Write EEPROM"), std::string::npos) << "the bytes held their values already";
    const std::vector<uint8_t> eeprom = bytes_of(folder.chip_file("eeprom.bin"));
    const std::vector<uint8_t> expected = byte_pattern(32, 9);
    EXPECT_EQ(std::vector<uint8_t>(eeprom.begin(), eeprom.begin() + 32), expected);
}

// A chip that does not answer the fast bits is tried at the classic speeds
// from High down, and written there; without that step-down the run fails
// and points to the classic speeds.
TEST(CliFastTiming, ATargetSlowerThanAssumedIsWrittenAtAClassicSpeedOrTheRunSaysWhy)
{
    CliFolder folder;
    const std::vector<uint8_t> image = byte_pattern(64, 1);
    write_text(folder.file("small.hex"), hex_image(0, image));
    // The bench's ATmega8 runs at 1 MHz: bits for 8 MHz are too short for it.
    const std::vector<std::string> fast{"--port", "0378", "--fast", "--target-clock", "8MHz"};
    const CliRun stepped = folder.sim(with(fast, {"write", "small.hex"}));
    ASSERT_EQ(stepped.status, 0) << stepped.err;
    EXPECT_TRUE(holds(stepped.err, "(Speed: High)"));
    const std::vector<uint8_t> flash = bytes_of(folder.chip_file("flash.bin"));
    EXPECT_EQ(std::vector<uint8_t>(flash.begin(), flash.begin() + 64), image);

    const CliRun r = folder.sim(with(fast, {"--no-step-down", "-q", "verify", "small.hex"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(holds(r.err, "This run used fast timing"));
    EXPECT_TRUE(holds(r.err, "classic speeds"));
}

} // namespace
} // namespace tavrik::test
