// The readback dump Readback.txt, read from a chip on the bench.
#include <filesystem>
#include <string>
#include <vector>

#include "bench_fixture.h"
#include "dump_text.h"
#include "runs/readback.h"

namespace tavrik::test {
namespace {

// Only CR LF counts as a break, and the piece after the last one is pushed too, even when empty. A
// text that ends in a break therefore gives one more, empty, entry, which is how a line count
// notices it.
std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t pos; (pos = text.find("\r\n", start)) != std::string::npos; start = pos + 2)
        out.push_back(text.substr(start, pos - start));
    out.push_back(text.substr(start));
    return out;
}

class Readback : public BenchFixture {};

TEST_F(Readback, ListsA512WordAnd32BytePartInTheDumpLayout)
{
    sim::AvrTarget& chip = connected("AT90S1200");
    ASSERT_EQ(s.FlashWords, 512);
    s.EepromBytes = 32;  // as a device list entry of 32 bytes would say
    // Since 7 is odd, the low byte runs through 256 different values before it repeats, so a
    // swapped or shifted byte shows.
    for (std::size_t i = 0; i < chip.flash().size(); ++i)
        chip.flash()[i] = static_cast<uint8_t>(i * 7 + 3);
    chip.flash()[0] = 0x0C;  // word 0 = 940C, an rjmp-like opcode
    chip.flash()[1] = 0x94;
    for (std::size_t i = 0; i < chip.eeprom().size(); ++i)
        chip.eeprom()[i] = static_cast<uint8_t>(0xA0 + i);

    ASSERT_EQ(dump_readback(s), 0) << s.ErrorText;
    const std::string text = read_file(dir.file(kReadbackFile));

    const auto lines = split_lines(text);
    // Heading and blank line, 512 / 8 = 64 rows of words, two blank lines, heading and blank line,
    // 32 / 8 = 4 rows of bytes.
    ASSERT_EQ(lines.size(), 2u + 64 + 2 + 2 + 4);
    EXPECT_EQ(lines[0], "FLASH-Memory:");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2].substr(0, 11), "0000: 940C ");
    // Five characters for "0000:" and five for each of the eight words with its blank: 5 + 8 * 5 =
    // 45.
    EXPECT_EQ(lines[2].size(), 45u);
    EXPECT_EQ(lines[65].substr(0, 5), "01F8:");
    EXPECT_EQ(lines[66], "");
    EXPECT_EQ(lines[67], "");
    EXPECT_EQ(lines[68], "EEPROM-Memory:");
    EXPECT_EQ(lines[69], "");
    EXPECT_EQ(lines[70], "0000: A0 A1 A2 A3 A4 A5 A6 A7");
    EXPECT_EQ(lines[73], "0018: B8 B9 BA BB BC BD BE BF");  // no line break after it

    std::vector<uint16_t> words;
    for (uint32_t w = 0; w < 512; ++w)
        words.push_back(chip.flash_word(w));
    std::vector<uint8_t> eeprom(chip.eeprom().begin(), chip.eeprom().begin() + 32);
    EXPECT_EQ(text, dump_text(words, eeprom));
}

// 40 words make five rows, at 0000 to 0020, and the one at 0008 must pass without a report. With
// no EEPROM rows the text stops right after the heading's own line break.
TEST_F(Readback, ShowsProgressEverySixteenAddressesAndEndsAtAnEmptyEeprom)
{
    connected("AT90S1200");
    s.FlashWords = 40;
    s.EepromBytes = 0;
    ASSERT_EQ(dump_readback(s), 0);
    EXPECT_TRUE(activity_showed("Contr-Adr: 0010"));
    EXPECT_TRUE(activity_showed("Contr-Adr: 0020"));
    EXPECT_FALSE(activity_showed("Contr-Adr: 0008"));
    const std::string text = read_file(dir.file(kReadbackFile));
    EXPECT_TRUE(text.ends_with(" FFFF\r\n\r\n\r\nEEPROM-Memory:\r\n")) << text;
    EXPECT_EQ(split_lines(text)[6], "0020: FFFF FFFF FFFF FFFF FFFF FFFF FFFF FFFF");
}

// The instruction count taken after connecting must not move, so the dump file has to be opened
// before the first chip read. The old text must survive too.
TEST_F(Readback, ADumpThatCannotBeCreatedReadsNothingFromTheChip)
{
    sim::AvrTarget& chip = connected("AT90S2313");
    write_file(dir.file(kReadbackFile), "earlier dump");
    std::filesystem::permissions(dir.file(kReadbackFile), std::filesystem::perms::owner_read);
    const uint64_t before = chip.instructions_seen();
    EXPECT_EQ(dump_readback(s), 1);
    EXPECT_EQ(s.ErrorText, "Cannot open input file.\n");
    EXPECT_EQ(chip.instructions_seen(), before);
    EXPECT_EQ(read_file(dir.file(kReadbackFile)), "earlier dump");
}

} // namespace
} // namespace tavrik::test
