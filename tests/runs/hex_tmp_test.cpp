// hex.tmp made from the FLASH section of a readback dump.
#include <filesystem>
#include <string>
#include <vector>

#include "dump_text.h"
#include "file_fixture.h"
#include "runs/hex_tmp.h"
#include "imagefile/hex_writer.h"

namespace tavrik::test {
namespace {

// Converts readback dumps and compares the resulting records character by character. convert
// writes a dump to the temporary directory, selects it and runs convert_dump_to_hex on the shared
// state s; hex_tmp then reads what that left behind. The EEPROM section does not go into hex.tmp,
// so it is checked through read_dump_file and hex_text. FLASH headings count words, eight to a
// full line, while records count bytes, so the line headed 0008 becomes the record at 0010.
class DumpConversion : public FileFixture {
protected:
    int convert(const std::string& dump_bytes, const std::string& name = "Readback.txt")
    {
        write_file(dir.file(name), dump_bytes);
        select(name);
        // Makes sure that a text found afterwards comes from this conversion and not from an
        // earlier one in the same test.
        s.ErrorText.clear();
        return convert_dump_to_hex(s);
    }
    std::string hex_tmp() const { return read_file(dir.file(kHexTmpFile)); }
    // Line ends as a file holds them.
    static std::string as_file_text(const std::string& text)
    {
        // Expects text with bare LF ends; a CR already present would be kept and doubled.
        std::string out;
        for (char c : text)
            out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    }
};

TEST_F(DumpConversion, WritesOneRecordPerFlashLineLowByteFirstAndIgnoresTheEeprom)
{
    std::vector<uint16_t> words = {0x940C, 0x1234, 0xFFFF, 0x0000, 0xBEEF, 0x0A0D, 0x0001, 0x55AA};
    words.insert(words.end(), 8, 0x1111);
    ASSERT_EQ(convert(dump_text(words, {1, 2, 3, 4, 5, 6, 7, 8, 9})), 0) << s.ErrorText;
    // The word 940C becomes the bytes 0C 94. In the second record count, address and data add up
    // to 10 + 10 + 110 = 130 hex; the low byte 30 gives the checksum D0. No end record follows.
    EXPECT_EQ(hex_tmp(), ":100000000C943412FFFF0000EFBE0D0A0100AA5548\r\n"
                         ":1000100011111111111111111111111111111111D0\r\n");
}

TEST_F(DumpConversion, TheEepromSectionBecomesRecordsWithAnEndRecord)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> eeprom;
        std::string records;
    };
    const std::vector<Case> cases = {
        {"a line and a short one (its last line has no line end)",
         {1, 2, 3, 4, 5, 6, 7, 8, 0xA0, 0xB1},
         hex_record(0, 0, {1, 2, 3, 4, 5, 6, 7, 8}) + "\r\n" + hex_record(8, 0, {0xA0, 0xB1}) + "\r\n"},
        {"a part without EEPROM", {}, ""},
    };
    for (const auto& c : cases) {
        write_file(dir.file("Readback.txt"), dump_text({0x940C, 0x1234}, c.eeprom));
        select("Readback.txt");
        const DumpImage dump = read_dump_file(s.CurrentFilePath);
        ASSERT_EQ(dump.eeprom_error, "") << c.what;
        // EEPROM rows hold eight bytes, so the second row starts at byte address 8. Without any
        // EEPROM bytes the text is the end record alone.
        EXPECT_EQ(as_file_text(hex_text(dump.eeprom)), c.records + ":00000001FF\r\n") << c.what;
    }
    // A FLASH section the FLASH conversion refuses gives no EEPROM records either.
    write_file(dir.file("Readback.txt"), "FLASH-Memory:\r\n\r\n0000: 940C 1234\r\n0008: 1111");
    const DumpImage cut = read_dump_file(s.CurrentFilePath);
    EXPECT_EQ(cut.flash_error, "Wrong input file!\nThe dump ends within its FLASH lines.\n");
    EXPECT_TRUE(cut.eeprom.records.empty());
}

TEST_F(DumpConversion, FindsTheFlashSectionWithinTheFirstFourLines)
{
    const std::string flash = "0000: 0102 0304 0506 0708 090A 0B0C 0D0E 0F10\r\n";
    const std::string record = hex_record(0, 0, {2, 1, 4, 3, 6, 5, 8, 7, 10, 9, 12, 11, 14, 13, 16, 15});
    struct Case {
        const char* what;
        std::string header;
        int result;
    };
    // The FLASH line stands third, fourth, first and fifth in these files; the fourth line is the
    // last at which it is still found.
    const std::vector<Case> cases = {
        {"as the dump writes it", "FLASH-Memory:\r\n\r\n", 0},
        {"an extra header line", "Tavrik dump\r\nFLASH-Memory:\r\n\r\n", 0},
        {"first line", "", 0},
        {"fifth line is too late", "a\r\nb\r\nc\r\nd\r\n", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convert(c.header + flash + "\r\n"), c.result) << c.what;
        if (c.result == 0) {
            EXPECT_EQ(hex_tmp(), record + "\r\n") << c.what;
        } else {
            EXPECT_EQ(s.ErrorText, "Wrong input file!\n") << c.what;
            // The cases before this one left a hex.tmp, so the empty text shows that a refused
            // dump doesn't leave the records of an earlier one behind.
            EXPECT_EQ(hex_tmp(), "") << c.what;
        }
    }
    // The explicit lengths keep the NUL bytes in the strings. In the last text the line headed
    // 0000 is the fifth, one too late to be found.
    for (const std::string& not_a_dump : {std::string(), std::string("\0\xFF\x01" "0000:", 8),
                                          std::string("\x7F" "ELF\n\n\n\n0000: 0102\n", 20)}) {
        EXPECT_EQ(convert(not_a_dump), 1);
        EXPECT_EQ(s.ErrorText, "Wrong input file!\n");
    }
}

TEST_F(DumpConversion, RefusesAFlashLineThatStandsElsewhereThanItsHeadingSays)
{
    // The records are numbered by line; a line moved, removed or repeated in
    // an editor would put its words and all that follow at other addresses.
    auto line = [](const char* heading, int n) {
        // Eight words, the last of them holding n, which marks the line wherever it ends up; n
        // must be a single digit to keep the word at four.
        return std::string(heading) + " 0000 0000 0000 0000 0000 0000 0000 000" + std::to_string(n) + "\n";
    };
    struct Case {
        const char* what;
        std::string lines;
        const char* text;  // after "Wrong input file!\n"; nullptr: converted
    } cases[] = {
        {"in order", line("0000:", 1) + line("0008:", 2) + line("0010:", 3), nullptr},
        {"moved", line("0000:", 1) + line("0010:", 3) + line("0008:", 2), "The FLASH line headed 0010: stands where 0008: belongs.\n"},
        {"removed", line("0000:", 1) + line("0010:", 3), "The FLASH line headed 0010: stands where 0008: belongs.\n"},
        {"repeated", line("0000:", 1) + line("0000:", 1) + line("0008:", 2), "The FLASH line headed 0000: stands where 0008: belongs.\n"},
        {"not hex", line("0000:", 1) + line("00G8:", 2), "The FLASH line headed 00G8: stands where 0008: belongs.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int result = convert("FLASH-Memory:\n\n" + c.lines + "\n\nEEPROM-Memory:\n");
        if (!c.text) {
            EXPECT_EQ(result, 0) << s.ErrorText;
            std::vector<uint8_t> d(16, 0);
            std::string expected;
            for (uint8_t n : {uint8_t{1}, uint8_t{2}, uint8_t{3}}) {
                // The last word 000n is stored low byte first, so n is byte 14 of the record and
                // byte 15 stays 00.
                d[14] = n;
                // A record of 16 bytes takes 43 characters and CR LF, 45 in all. The length so far
                // therefore gives the number of records and, times 16, the next address: 0000,
                // 0010, 0020.
                expected += hex_record(static_cast<uint32_t>(expected.size() / 45 * 16), 0, d) + "\r\n";
            }
            EXPECT_EQ(hex_tmp(), expected);
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(s.ErrorText, std::string("Wrong input file!\n") + c.text);
            // "in order" ran first and wrote hex.tmp, so a refusal also has to remove the file of
            // an earlier conversion.
            EXPECT_FALSE(std::filesystem::exists(dir.file(kHexTmpFile)));
        }
    }
}

TEST_F(DumpConversion, RefusesADumpCutShortWithinItsFlashLines)
{
    const std::string full = dump_text(std::vector<uint16_t>(32, 0x1234), {1, 2, 3});
    // Points just behind the line end of the last FLASH line, which is where the empty line
    // starts; two characters more take in that empty line.
    const std::size_t empty_line = full.find("\r\n\r\n", full.find("0018:")) + 2;
    // The empty line is what proves the FLASH section complete. Cut 20 characters into the line
    // headed 0010, the dump ends after that line's third word and could otherwise pass for one
    // with a short last line.
    struct Case {
        const char* what;
        std::size_t length;
        int result;
    } cases[] = {
        {"whole", full.size(), 0},
        {"after the empty line that ends the FLASH lines", empty_line + 2, 0},
        {"after a FLASH line", full.find("0010:"), 1},
        {"within a FLASH line", full.find("0010:") + 20, 1},
        {"after the last FLASH line", empty_line, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(convert(full.substr(0, c.length)), c.result);
        if (c.result == 1) {
            EXPECT_EQ(s.ErrorText, "Wrong input file!\nThe dump ends within its FLASH lines.\n");
            EXPECT_FALSE(std::filesystem::exists(dir.file(kHexTmpFile)));
        } else {
            EXPECT_EQ(hex_tmp().size(), 4u * 45);
        }
    }
}

TEST_F(DumpConversion, AShortLastLineGivesAShorterRecordAndBadWordsAreRefused)
{
    // Eleven words make one full line and one of three words, which becomes a record of six bytes
    // at byte address 16.
    std::vector<uint16_t> words(11, 0xA1B2);  // a FLASH size that is no multiple of 8
    ASSERT_EQ(convert(dump_text(words, {})), 0) << s.ErrorText;
    auto words_as_bytes = [](int n) {
        std::vector<uint8_t> v;
        for (int i = 0; i < n; ++i)
            v.insert(v.end(), {0xB2, 0xA1});
        return v;
    };
    EXPECT_EQ(hex_tmp(), hex_record(0, 0, words_as_bytes(8)) + "\r\n" +
                             hex_record(16, 0, words_as_bytes(3)) + "\r\n");

    // Words are expected at fixed places, four digits after one blank, so a second blank is
    // refused and not skipped.
    const std::vector<std::string> bad_lines = {
        "0000: 0102 03G4 0506 0708 090A 0B0C 0D0E 0F10",  // not a hex digit
        "0000: 0102 03",                                 // a word cut short
        "0000: 0102  0304",                              // a word out of its place
    };
    for (const auto& line : bad_lines) {
        EXPECT_EQ(convert("FLASH-Memory:\n\n" + line + "\n\n"), 1) << line;
        EXPECT_EQ(s.ErrorText, "Wrong input file!\n") << line;
    }
    // Blanks after the last word are no word.
    EXPECT_EQ(convert("FLASH-Memory:\n\n0000: 0102 0304   \n\n"), 0);
    EXPECT_EQ(hex_tmp(), hex_record(0, 0, {2, 1, 4, 3}) + "\r\n");
}

// The FLASH of 256 KB, the most a part has: lines from 10000 on are headed
// with five digits, and hex.tmp places them with extended linear address
// records.
TEST_F(DumpConversion, Takes16384FlashLinesAndRefusesMoreThan256KReach)
{
    // 16384 lines of 8 words are 131072 words or 256 KB. Headings count words, so the first one
    // with five digits, 10000, stands at byte address 20000.
    std::vector<uint16_t> words(16384 * 8, 0x0000);
    const std::string dump = dump_text(words, {});
    EXPECT_NE(dump.find("\r\nFFF8: "), std::string::npos);
    EXPECT_NE(dump.find("\r\n10000: "), std::string::npos);
    ASSERT_EQ(convert(dump), 0) << s.ErrorText;
    const std::string all = hex_tmp();
    // 45 characters for each data record, and 17 for each of the three type 4 records, which are
    // 15 characters long plus CR LF.
    EXPECT_EQ(all.size(), 16384u * 45 + 3 * 17);
    EXPECT_EQ(all.substr(all.size() - 45), hex_record(0xFFF0, 0, std::vector<uint8_t>(16, 0)) + "\r\n");
    // A new upper half is due after every 64 KB, that is after 4096 lines. Its record must stand
    // directly before the data record whose low address starts again at 0000.
    for (const uint8_t upper : std::vector<uint8_t>{1, 2, 3})
        EXPECT_NE(all.find(hex_record(0, 4, {0, upper}) + "\r\n" + hex_record(0, 0, std::vector<uint8_t>(16, 0))),
                  std::string::npos);

    // One line more than the limit.
    words.resize(16385 * 8);
    EXPECT_EQ(convert(dump_text(words, {})), 1);
    EXPECT_EQ(s.ErrorText, "Dump too long: more than 16384 FLASH lines.\n");
}

TEST_F(DumpConversion, ReportsInputAndOutputThatCannotBeOpened)
{
    select("readback.txt");  // never written
    EXPECT_EQ(convert_dump_to_hex(s), 1);
    EXPECT_EQ(s.ErrorText, "Cannot open input file.\n");

    write_file(dir.file(kHexTmpFile), "old");
    // A read-only hex.tmp makes opening it for writing fail. The old content must survive, as
    // nothing has been written by then.
    std::filesystem::permissions(dir.file(kHexTmpFile), std::filesystem::perms::owner_read);
    EXPECT_EQ(convert(dump_text(std::vector<uint16_t>(8, 0), {})), 1);
    EXPECT_EQ(s.ErrorText, "Cannot open output file.\n");
    EXPECT_EQ(hex_tmp(), "old");
}

// Any first character will do, but one has to be there: "eadback.txt" fails because its second
// character is already the a. The rest must match in case and in length.
TEST(DumpRecognition, ComparesTheNameFromItsSecondCharacterOn)
{
    EXPECT_TRUE(is_readback_dump("Readback.txt"));
    EXPECT_TRUE(is_readback_dump("readback.txt"));
    EXPECT_TRUE(is_readback_dump("Xeadback.txt"));
    EXPECT_FALSE(is_readback_dump("READBACK.TXT"));
    EXPECT_FALSE(is_readback_dump("eadback.txt"));
    EXPECT_FALSE(is_readback_dump("Readback.txt.hex"));
    EXPECT_FALSE(is_readback_dump(""));
}

} // namespace
} // namespace tavrik::test
