// The programming files other than Intel HEX and the dump: the kind told by
// the content, S-records and raw binaries read into the image the runs
// write, and every fault of such a file refused with its line named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imagefile/elf/elf_sections.h"
#include "imagefile/file_format.h"
#include "imagefile/image_file.h"
#include "support/temp_dir.h"

namespace tavrik::test {
namespace {

// "n@line:address+bytes" for each record, then how the reading ended.
std::string records_of(const HexImage& image)
{
    std::string out;
    char text[64];
    for (const HexRecord& r : image.records) {
        std::snprintf(text, sizeof text, "%d@%d:%X+%zu ", r.number, r.line, r.address, r.data.size());
        out += text;
    }
    // Every ending other than an end record is written as "file end", a format error too, so the
    // tests look at the refusal as well.
    out += image.stop.end == ReadEnd::EndRecord ? "end record" : "file end";
    return out + " #" + std::to_string(image.stop.records);
}

// Writes the bytes and reads them back as a FLASH image. A file is taken as binary if the caller
// says so or if its name does, so "fw.bin" needs no flag. A name used again replaces the earlier
// content.
HexImage read_as(const TempDir& dir, const std::string& name, const std::string& bytes, bool binary = false)
{
    write_file(dir.file(name), bytes);
    return read_image_file(dir.file(name).string(), Memory::Flash, binary || binary_by_name(name));
}

TEST(FileFormat, TheContentTellsTheKindAndOnlyANameOrTheUserMakesABinary)
{
    struct Case {
        std::string bytes;
        bool binary;
        FileFormat expected;
    };
    // Bytes with zeros in them need an explicit length, or the string would end at the first zero.
    // "\x7F" stands apart from "ELF" because the E would otherwise be read as another hex digit of
    // the escape. In the last case the binary flag wins over content that is plainly Intel HEX.
    const std::vector<Case> cases = {
        {":00000001FF\r\n", false, FileFormat::IntelHex},
        {"", false, FileFormat::IntelHex},  // refused by the HEX checks as before
        {"\r\n  S00600004844521B\r\n", false, FileFormat::SRecord},
        {std::string("\x7F" "ELF\x01\x01\x01", 7), false, FileFormat::Elf},
        {"FLASH-Memory:\r\n0000: FFFF\r\n", false, FileFormat::ReadbackDump},
        {"just some notes\n", false, FileFormat::Unknown},
        {std::string("\x0C\x94\x00\x00", 4), false, FileFormat::Unknown},
        {":00000001FF\r\n", true, FileFormat::Binary},
    };
    for (const Case& c : cases) {
        // The file is filled in by hand, since the format is told from the bytes in memory and
        // needs nothing on disk.
        FileText file;
        file.opened = true;
        file.bytes = c.bytes;
        EXPECT_EQ(recognise_format(file, c.binary), c.expected) << ::testing::PrintToString(c.bytes);
    }
    // The case of the extension does not matter, and only the last one counts.
    EXPECT_TRUE(binary_by_name("FW.BIN"));
    EXPECT_FALSE(binary_by_name("fw.bin.hex"));
}

TEST(SRecordImage, DataRecordsOfEveryAddressLengthBecomeTheImagesRecords)
{
    TempDir dir;
    // The sample mixes CR LF with plain LF and has blanks after one record; both are accepted. S0
    // takes number 1 without becoming a data record, so the list starts at 2, and the total of 7
    // includes the S0, the count and the end record. S5 gives 0004, matching the four data records
    // before it.
    const HexImage image = read_as(dir, "f.srec",
                                   "S00600004844521B\r\nS107000001020304EE\r\nS10400105596\n"
                                   "S206012345AABB2B\r\nS3060002000011E6  \r\nS5030004F8\r\nS9030000FC\r\n");
    ASSERT_EQ(image.refusal, "");
    EXPECT_EQ(image.format, FileFormat::SRecord);
    EXPECT_EQ(records_of(image), "2@2:0+4 3@3:10+1 4@4:12345+2 5@5:20000+1 end record #7");
    EXPECT_EQ(image.records[2].data, (std::vector<uint8_t>{0xAA, 0xBB}));
    // The offset is the low 16 bits of the address: 0x12345 leaves 0x2345.
    EXPECT_EQ(image.records[2].offset, 0x2345u);

    // Without a count or an end record the records end with the file.
    EXPECT_EQ(records_of(read_as(dir, "g.s19", "S107000001020304EE\n")), "1@1:0+4 file end #1");
}

TEST(SRecordImage, EachFaultRefusesTheFileNamingItsLine)
{
    const std::string head = "S00600004844521B\r\n";
    struct Case {
        std::string text;
        std::string refusal;
    };
    const std::string prefix = "The S-record file cannot be used: ";
    // Several records are right except for the one fault meant, so that it is this check that
    // refuses them. S5030002FA has a valid checksum but counts two data records where there is
    // one. S30AFFFFFFFE has one too, but its five bytes start two below the end of the 32-bit
    // space, so three of them fall outside. In the first case the sum 0x11 asks for EE, and the
    // file gives EF.
    const std::vector<Case> cases = {
        {head + "S107000001020304EF\r\n", "line 2, checksum wrong:\nS107000001020304EF\n"},
        {head + "S107000001020304\r\n", "line 2, the record is cut short of the bytes its count gives:\n"
                                        "S107000001020304\n"},
        {head + "S10400105596AA\r\n", "line 2, the line holds more than the bytes its count gives:\n"
                                      "S10400105596AA\n"},
        {head + "S1040010559\r\n", "line 2, the record is cut short of the bytes its count gives:\nS1040010559\n"},
        {head + "S10400G05596\r\n", "line 2, a character that is no hex digit:\nS10400G05596\n"},
        {head + "S404000001FA\r\n", "line 2, record type S4 is not used:\nS404000001FA\n"},
        {head + "S1\r\n", "line 2, the record is cut short before its count:\nS1\n"},
        {head + "S9030000FC\r\nS10400105596\r\n", "line 3, a record after the end record:\nS10400105596\n"},
        {head + ":00000001FF\r\n", "line 2, no S-record:\n:00000001FF\n"},
        {head + "S10400105596\r\nS5030002FA\r\n",
         "line 3, the count record does not match the data records before it:\nS5030002FA\n"},
        {head + "S10400105596\r\n\x1AS10400105596\r\n", "text after a ^Z, where the reading stops\n"},
        {head + "S9030000FC\r\n", "no data record (S1, S2 or S3) in the file\n"},
        {head + "S30A" + std::string("FFFFFFFE") + "0102030405EB\r\n",
         "line 2, the record's data run past the 32-bit address space:\nS30AFFFFFFFE0102030405EB\n"},
    };
    TempDir dir;
    // The message must match as a whole, with the offending line quoted after its reason.
    for (const Case& c : cases)
        EXPECT_EQ(read_as(dir, "f.srec", c.text).refusal, prefix + c.refusal) << c.text;
}

TEST(BinaryImage, TheBytesFromAddressZeroSixteenARecordCrLfAndCtrlZIncluded)
{
    TempDir dir;
    std::string bytes;
    // CR, LF and ^Z take turns, so a reader that translated line ends or stopped at ^Z would
    // change the bytes or lose some.
    for (int i = 0; i < 40; ++i)
        bytes.push_back(static_cast<char>(i % 3 == 0 ? '\r' : i % 3 == 1 ? '\n' : 0x1A));
    const HexImage image = read_as(dir, "fw.bin", bytes);
    ASSERT_EQ(image.refusal, "");
    // 40 bytes split into 16, 16 and 8. A binary has no lines, so the line number is 0, and with
    // no end record the reading ends with the file.
    EXPECT_EQ(records_of(image), "1@0:0+16 2@0:10+16 3@0:20+8 file end #3");
    std::string back;
    for (const HexRecord& r : image.records)
        back.append(r.data.begin(), r.data.end());
    EXPECT_EQ(back, bytes);
    // An Intel HEX text taken as binary by the user's word is its bytes.
    EXPECT_EQ(read_as(dir, "fw.hex", ":00000001FF\r\n", true).records[0].data.size(), 13u);
    // The name alone makes this empty file a binary, so it is refused as one and not by the HEX
    // checks that an empty file otherwise goes to.
    EXPECT_EQ(read_as(dir, "empty.bin", "").refusal, "The binary file is empty: it holds nothing to write.\n");
}

TEST(ImageFile, FilesOfOtherKindsAreRefusedNamingWhatTheyLookLike)
{
    TempDir dir;
    // An ELF file libelf cannot read as an AVR program, or any ELF file
    // where the build has no libelf.
    const std::string elf = read_as(dir, "fw.elf", std::string("\x7F" "ELF\x01\x01\x01", 7)).refusal;
    // Only the start of the message is compared: it depends on whether this build can read ELF
    // files, and the reason that follows is left open.
    EXPECT_TRUE(elf.starts_with(elf_reading_available() ? "The ELF file cannot be used: "
                                                        : "The file is an ELF file, which this program does not read."))
        << elf;
    EXPECT_NE(read_as(dir, "notes.hex", "just some notes\n").refusal.find("it looks like text that holds no records"),
              std::string::npos);
    EXPECT_NE(read_as(dir, "fw.hex", std::string("\x0C\x94\x00\x00", 4)).refusal.find("it looks like binary data"),
              std::string::npos);
    EXPECT_NE(read_as(dir, "copy.hex", "FLASH-Memory:\r\n").refusal.find("is a readback dump"), std::string::npos);
    // A sound HEX file read the same way must pass with an empty refusal, which shows that the
    // refusals above come from the content. The end record is not kept, so one record remains.
    const HexImage hex = read_as(dir, "fw.hex", ":0100000011EE\r\n:00000001FF\r\n");
    EXPECT_EQ(hex.format, FileFormat::IntelHex);
    EXPECT_EQ(hex.refusal, "");
    EXPECT_EQ(hex.records.size(), 1u);
}

} // namespace
} // namespace tavrik::test
