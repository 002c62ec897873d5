// A readback dump written back to a chip through hex.tmp.
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "avr/instructions.h"
#include "bench_fixture.h"
#include "runs/hex_tmp.h"
#include "runs/readback.h"
#include "runs/runs.h"

namespace tavrik::test {
namespace {

class DumpRoundTrip : public BenchFixture {
protected:
    // Reads the chip into Readback.txt, erases it and writes the dump back
    // (with the verify pass a page-mode Write adds).
    void read_erase_write_back()
    {
        ASSERT_EQ(dump_readback(s), 0) << s.ErrorText;
        chip_erase(s);
        connect();
        s.CurrentFilePath = dir.file(kReadbackFile).string();
        s.CurrentFileName = kReadbackFile;
        s.EepromFile = false;
        s.VerifyOnly = false;
        ASSERT_EQ(program_file(s), 0) << s.ErrorText;
        EXPECT_FALSE(std::filesystem::exists(dir.file(kHexTmpFile)));
        s.VerifyOnly = true;
        ASSERT_EQ(program_file(s), 0) << s.ErrorText;
        EXPECT_FALSE(std::filesystem::exists(dir.file(kHexTmpFile)));
        EXPECT_TRUE(ui.boxes.empty());
    }
};

TEST_F(DumpRoundTrip, APageModeChipGetsItsWholeFlashBack)
{
    sim::AvrTarget& chip = connected("ATmega8");
    std::mt19937 random(8);
    for (auto& b : chip.flash())
        b = static_cast<uint8_t>(random());
    const std::vector<uint8_t> original = chip.flash();
    read_erase_write_back();
    EXPECT_EQ(chip.flash(), original);
}

TEST_F(DumpRoundTrip, AByteModeChipGetsItsProgramBack)
{
    sim::AvrTarget& chip = connected("AT90S2313");
    // A short program at the start; the rest stays erased, as in a real image.
    for (std::size_t i = 0; i < 160; ++i)
        chip.flash()[i] = static_cast<uint8_t>(i * 37 + 1);
    chip.eeprom()[0] = 0x12;
    const std::vector<uint8_t> original = chip.flash();
    read_erase_write_back();
    EXPECT_EQ(chip.flash(), original);
    EXPECT_EQ(chip.eeprom()[0], 0xFF);  // the dump's EEPROM section is never written
}

TEST_F(DumpRoundTrip, ADumpTooBigForTheChipFailsAndKeepsHexTmp)
{
    connected("ATmega8");
    ASSERT_EQ(dump_readback(s), 0);
    sim::AvrTarget& small = connected("AT90S2313");
    s.CurrentFilePath = dir.file(kReadbackFile).string();
    s.CurrentFileName = kReadbackFile;
    EXPECT_EQ(program_file(s), 1);
    EXPECT_EQ(s.ErrorText, "Out of memory: 0400\n");
    EXPECT_TRUE(std::filesystem::exists(dir.file(kHexTmpFile)));
    EXPECT_EQ(small.flash(), std::vector<uint8_t>(small.flash().size(), 0xFF));
}

TEST_F(DumpRoundTrip, AFileNamedLikeADumpThatIsNoneLeavesTheChipAlone)
{
    sim::AvrTarget& chip = connected("AT90S2313");
    select_file("readback.txt", "just some notes\nabout this board\n");
    EXPECT_EQ(program_file(s), 1);
    EXPECT_EQ(s.ErrorText, "Wrong input file!\n");
    EXPECT_EQ(chip.flash(), std::vector<uint8_t>(chip.flash().size(), 0xFF));
}

} // namespace
} // namespace tavrik::test
