// The image of a HEX file: its records with their 32-bit addresses and
// source lines, where and why the reading stopped, and what follows there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imagefile/dump_image.h"
#include "imagefile/dump_writer.h"
#include "imagefile/hex_image.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace tavrik::test {
namespace {

// "n@line:address/type+bytes" for each record, then how the reading ended.
std::string summary(const HexImage& image)
{
    std::string out;
    char text[64];
    for (const HexRecord& r : image.records) {
        std::snprintf(text, sizeof text, "%d@%d:%X/%d+%zu ", r.number, r.line, r.address, r.type, r.data.size());
        out += text;
    }
    const ReadStop& stop = image.stop;
    switch (stop.end) {
    case ReadEnd::EndRecord: out += "end record"; break;
    case ReadEnd::EndOfFile:
        out += stop.mark == EndMark::CtrlZ ? "^Z" : stop.mark == EndMark::Byte0xFF ? "0xFF" : "file end";
        break;
    case ReadEnd::FormatError:
        // The offending character is printed as its decimal code, so a 'G' shows as 71 and a line
        // feed as 10, and unprintable bytes stay readable.
        std::snprintf(text, sizeof text, "format error %d%s%s", stop.bad_char, stop.expected_colon ? " for ':'" : "",
                      stop.in_record ? " in the record" : "");
        out += text;
        break;
    }
    // This count can be higher than the number of records listed: it includes the end record,
    // which is not kept, and a record that failed at its very start. Two data records and an end
    // record give #3.
    out += " #" + std::to_string(stop.records);
    for (const std::string& line : image.after_end)
        out += " | " + line;
    return out;
}

TEST(HexImage, RecordsAddressesAndWhereTheReadingStopped)
{
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    // Types 2 and 4 reach the same address in different ways: 0x1000 * 16 and 0x0001 * 65536 both
    // give 0x10000, and the next record's own 0x0010 makes it 10010. The address records stay in
    // the list with their two bytes. A record broken inside its data is kept with the bytes read
    // before the fault, one in the case with the 'G'.
    const std::vector<Case> cases = {
        {"two records and the end record", ":0200000001020B\r\n:01000200033A\r\n:00000001FF\r\n",
         "1@1:0/0+2 2@2:2/0+1 end record #3"},
        {"an extended linear address moves the addresses by 64 KB",
         ":020000040001F9\r\n:0100100055A4\r\n:00000001FF\r\n", "1@1:0/4+2 2@2:10010/0+1 end record #3"},
        {"an extended segment address by 16 bytes a segment",
         ":020000021000EC\r\n:0100100055A4\r\n:00000001FF\r\n", "1@1:0/2+2 2@2:10010/0+1 end record #3"},
        {"a start record is read over unchecked", ":04000003xxxxxxxxF9\r\n:00000001FF\r\n",
         "1@1:0/3+0 end record #2"},
        {"a stray character inside the second record's data",
         ":0200000001020B\r\n:0300020003G4\r\n", "1@1:0/0+2 2@2:2/0+1 format error 71 in the record #2"},
        {"an empty line where a record must start", ":0200000001020B\r\n\r\n:00000001FF\r\n",
         "1@1:0/0+2 format error 10 for ':' #2"},
        {"the file ends without an end record", ":0200000001020B\r\n", "1@1:0/0+2 file end #1"},
        {"a ^Z ends it, a record after it is kept to look at", ":0200000001020B\r\n\x1A:0100000011EE\r\n",
         "1@1:0/0+2 ^Z #1 | :0100000011EE"},
        {"a byte 0xFF ends it, the rest of its line is passed over",
         ":0200000001020B\r\n\xFFpad\r\n:0100000011EE\r\n", "1@1:0/0+2 0xFF #1 | :0100000011EE"},
        {"two files joined: the lines after the first end record",
         ":00000001FF\r\n:0100000011EE\r\n:00000001FF\r\n", "end record #1 | :0100000011EE | :00000001FF"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        write_file(dir.file("in.hex"), c.text);
        const HexImage image = read_hex_file(dir.file("in.hex").string(), Memory::Flash);
        EXPECT_TRUE(image.opened) << c.what;
        EXPECT_EQ(summary(image), c.expected) << c.what;
    }
    // A file that cannot be opened is told by the opened flag alone, with no records, so callers
    // have to look at it before the rest.
    const HexImage missing = read_hex_file(dir.file("none.hex").string(), Memory::Flash);
    EXPECT_FALSE(missing.opened);
    EXPECT_TRUE(missing.records.empty());
}

TEST(DumpImage, FlashLinesAreRecordsOfSixteenBytesAndTheEepromEndsWithAnEndRecord)
{
    TempDir dir;
    write_file(dir.file("Readback.txt"), "FLASH-Memory:\r\n0000: 940C 1234 FFFF 0000 BEEF 0A0D 0001 55AA\r\n"
                                         "0008: 1111\r\n\r\n\r\nEEPROM-Memory:\r\n\r\n0000: 01 02 03");
    const DumpImage dump = read_dump_file(dir.file("Readback.txt").string());
    ASSERT_EQ(dump.flash_error, "");
    ASSERT_EQ(dump.eeprom_error, "");
    EXPECT_EQ(summary(dump.flash), "1@2:0/0+16 2@3:10/0+2 file end #2");
    EXPECT_EQ(summary(dump.eeprom), "1@8:0/0+3 end record #2");
    EXPECT_EQ(dump.flash.records[0].data[0], 0x0C);  // the low byte first
    EXPECT_EQ(dump.flash.records[0].data[1], 0x94);
}

TEST(DumpImage, WhatTheWriterWritesReadsBackByteForByte)
{
    // A FLASH and an EEPROM whose sizes are no multiples of a line.
    std::vector<uint8_t> flash(2 * 21), eeprom(13);
    // The factors 37 and 11 are odd, so no value repeats within 256 bytes, and a swapped, lost or
    // shifted byte shows in the comparison.
    for (std::size_t i = 0; i < flash.size(); ++i)
        flash[i] = static_cast<uint8_t>(i * 37 + 1);
    for (std::size_t i = 0; i < eeprom.size(); ++i)
        eeprom[i] = static_cast<uint8_t>(i * 11 + 5);
    TempDir dir;
    {
        // The block ends the writer's life before the file is read back.
        TextFile out(dir.file("Readback.txt").string(), TextFile::Mode::Write);
        out.write(kDumpFlashHeading);
        // Words are passed high byte first, though the low byte comes first in memory: word 0 is
        // flash[1] = 0x26 and flash[0] = 0x01, written as 2601.
        for (int32_t w = 0; w < 21; ++w)
            out.write(dump_word_text(w, flash[2 * w + 1], flash[2 * w]));
        out.write(kDumpEepromHeading);
        for (int32_t b = 0; b < 13; ++b)
            out.write(dump_byte_text(b, eeprom[b]));
    }
    // The 27 characters are the heading with its line end (15), an empty line (2) and "0000: 2601"
    // (10).
    EXPECT_EQ(read_file(dir.file("Readback.txt")).substr(0, 27), "FLASH-Memory:\r\n\r\n0000: 2601");  // high byte first
    const DumpImage dump = read_dump_file(dir.file("Readback.txt").string());
    ASSERT_EQ(dump.flash_error, "");
    ASSERT_EQ(dump.eeprom_error, "");
    std::vector<uint8_t> flash_read, eeprom_read;
    // The records are joined in their order without their addresses, so this compares the bytes
    // and their sequence only.
    for (const HexRecord& r : dump.flash.records)
        flash_read.insert(flash_read.end(), r.data.begin(), r.data.end());
    for (const HexRecord& r : dump.eeprom.records)
        eeprom_read.insert(eeprom_read.end(), r.data.begin(), r.data.end());
    EXPECT_EQ(flash_read, flash);
    EXPECT_EQ(eeprom_read, eeprom);
}

} // namespace
} // namespace tavrik::test
