// The text-line reader and the HEX pre-check.
#include <string>
#include <utility>
#include <vector>

#include "support/file_checks.h"
#include "file_fixture.h"
#include "support/hex_records.h"

namespace tavrik::test {
namespace {

class LineReader : public FileFixture {
protected:
    // Every result of read_text_line until the end: the texts of the lines.
    std::vector<std::string> lines_of(const std::string& bytes)
    {
        write_file("in.txt", bytes);
        TextFile f("in.txt", TextFile::Mode::Read);
        std::vector<std::string> out;
        while (read_text_line(s, f) == 0) {
            out.emplace_back(s.LineBuffer.data());
            if (out.size() > 100)
                break;  // a reader that never ends must not hang the test
        }
        return out;
    }
};

TEST_F(LineReader, SplitsLinesByTheirEndsAndDropsAnUnendedLastLine)
{
    using Lines = std::vector<std::string>;
    const std::vector<std::pair<std::string, Lines>> cases = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nbc\r\n", {"a", "bc"}},
        {"a\nlast", {"a"}},                 // the last line has no line end
        {"\n\nx\n", {"", "", "x"}},         // empty lines are lines
        {"\rab\n", {"", "ab"}},             // a lone CR first is an empty line
        {"ab\rcd\n", {"ab", "cd"}},         // a lone CR ends a line
        {"", {}},
        {std::string("\0ab\n", 4), {}},     // NUL first ends the reading
        {"ab\n\xFFzz\n", {"ab"}},           // 0xFF first ends the reading
        {"ab\nc\xFF" "d\n", {"ab"}},        // 0xFF inside a line drops it
        {"ab\ncd\x1A" "ef\n", {"ab"}},      // Ctrl-Z ends the text file
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(lines_of(bytes), expected) << "input: " << ::testing::PrintToString(bytes);
}

TEST_F(LineReader, CutsALongLineAtTheBufferAndGoesOnWithTheNextLine)
{
    const int32_t flash_words = s.FlashWords;  // the item right behind the buffer
    const std::string longer(700, 'x');
    const auto lines = lines_of(longer + "\nnext\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(s.LineBuffer.size() - 1, 'x'));
    EXPECT_EQ(lines[1], "next");
    EXPECT_EQ(s.FlashWords, flash_words);
}

class PreCheck : public FileFixture {
protected:
    std::pair<int, std::string> check(const std::string& bytes)
    {
        write_file("f.hex", bytes);
        select("f.hex");
        s.ErrorText.clear();
        int r = check_hex_file(s);
        return {r, s.ErrorText};
    }
};

TEST_F(PreCheck, AcceptsWellFormedFilesAndRejectsEachFaultWithItsText)
{
    const std::string good = ":100000000C9434000C943E000C943E000C943E0082\n";
    const std::string end = ":00000001FF\n";
    struct Case {
        const char* what;
        std::string bytes;
        int result;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"records and end record", good + end, 0, ""},
        {"CR LF line ends", ":01001000559A\r\n:00000001FF\r\n", 0, ""},
        {"lower-case digits", ":100000000c9434000c943e000c943e000c943e0082\n" + end, 0, ""},
        {"unended end record with a wrong checksum is never examined", good + ":00000001AA", 0, ""},
        {"garbage after an empty line is not examined", good + "\nnot a record\n", 0, ""},
        {"trailing blanks after the checksum", ":01001000559A   \n" + end, 0, ""},
        {"empty file", "", 0, ""},
        {"line without ':'", good + "00000001FF\n", 1, "Wrong File-Format!"},
        {"binary file", std::string("\x7F" "ELF\x02\x01\x01", 7) + "\n", 1, "Wrong File-Format!"},
        {"wrong checksum", ":100000000C9434000C943E000C943E000C943E0083\n" + end, 1, "Checksum wrong!"},
        {"type-2 record checked like any other", ":020000021000EC\n" + end, 0, ""},
        {"non-hex digit in the data", ":100000000C9434000C943E000C943E000C943EG082\n", 1,
         "Wrong File-Format!"},
        {"record shorter than its count", ":100000000C9434000C94\n", 1, "Wrong File-Format!"},
        {"count field cut off", ":1\n", 1, "Wrong File-Format!"},
    };
    for (const auto& c : cases) {
        auto [result, error] = check(c.bytes);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

TEST_F(PreCheck, TakesRecordsUpToTheLongestAndRefusesAMissingFile)
{
    // 255 data bytes, the most a record holds: a line of 521 characters.
    std::vector<uint8_t> data(255);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 37);
    const std::string rec = test::hex_record(0x0100, 0, data);
    ASSERT_EQ(rec.size(), 522u);
    EXPECT_EQ(check(rec + ":00000001FF\n"), std::make_pair(0, std::string()));
    // Its checksum is seen: a wrong one at the end of the line is found.
    std::string spoiled = rec;
    spoiled[519] = spoiled[519] == '0' ? '1' : '0';
    EXPECT_EQ(check(spoiled + ":00000001FF\n"), std::make_pair(1, std::string("Checksum wrong!")));

    s.CurrentFilePath = dir.file("missing.hex").string();
    EXPECT_EQ(check_hex_file(s), 1);
    EXPECT_EQ(s.ErrorText, "Open Error!");
}

} // namespace
} // namespace tavrik::test
