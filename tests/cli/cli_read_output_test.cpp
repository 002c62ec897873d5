// read --output: the chip's FLASH and EEPROM as files other tools read.
// srec_cat and avr-objcopy, which no one here wrote, read what Tavrik wrote
// back into the very bytes the simulated chip holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_fixture.h"

using namespace tavrik::test;

namespace {

bool tool_at_hand(const char* path) { return std::filesystem::exists(path); }

// srec_cat's binary image of `file` (read as `format`) over `size` bytes, gaps 0xFF.
std::vector<uint8_t> srec_cat_image(const CliFolder& f, const std::string& file, const char* format, std::size_t size)
{
    // Fills only the gaps from 0 up to `size`, so data a file holds past `size` stays in the image
    // and makes the caller's comparison fail. Each call writes image.bin anew, and it is read back
    // at once. The status check is an EXPECT because gtest's ASSERT macros need a function
    // returning void.
    const CliRun r = run_program("/usr/bin/srec_cat", f.path(),
                                 {file, format, "-fill", "0xFF", "0", std::to_string(size), "-o", "image.bin", "-binary"});
    EXPECT_EQ(r.status, 0) << r.err;
    return bytes_of(f.file("image.bin"));
}

} // namespace

TEST(CliReadOutput, HexAndSRecordsReadBySrecCatAreTheChipsMemories)
{
    // Every comparison here goes through srec_cat, so the whole test is skipped without it.
    if (!tool_at_hand("/usr/bin/srec_cat"))
        GTEST_SKIP() << "srec_cat is needed to read the files back";
    CliFolder f;
    // With --eep the write programs the EEPROM as well, which gives both memories contents to
    // compare.
    ASSERT_EQ(f.sim({"--eep", "write", "blink.hex"}).status, 0);
    // Both memories are taken before the reads and serve as the expected bytes for every case
    // below.
    const std::vector<uint8_t> flash = bytes_of(f.chip_file("flash.bin"));
    const std::vector<uint8_t> eeprom = bytes_of(f.chip_file("eeprom.bin"));
    ASSERT_EQ(flash.size(), kMega8FlashBytes);

    struct Case {
        const char* output;
        const char* eeprom_file;
        const char* format;
        // Shows the record width as well as the type. In ":10000000" 0x10 is 16 data bytes at
        // address 0000, type 00. In "S113" the count 0x13 is 19: 2 address bytes, 16 data bytes
        // and 1 checksum. S2 and S3 have 3 and 4 address bytes, hence the counts 0x14 and 0x15.
        const char* first_data;  // the first data record's type as written
    } cases[] = {
        {"copy.hex", "copy.eep", "-intel", ":10000000"},
        {"copy.srec", "copy.eep.srec", "-motorola", "S113"},
        {"copy.s28", "copy.eep.srec", "-motorola", "S214"},
        {"copy.s37", "copy.eep.srec", "-motorola", "S315"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        // Removed on each pass, so that finding it after the read proves this read wrote it and
        // not the one before.
        std::filesystem::remove(f.file("Readback.txt"));
        const CliRun r = f.sim({"read", "--output", c.output});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(std::filesystem::exists(f.file("Readback.txt")));
        // The summary names every file the read wrote.
        EXPECT_NE(r.out.find(std::string("into Readback.txt, ") + c.output + " and " + c.eeprom_file + " in "),
                  std::string::npos)
            << r.out;
        // Found anywhere in the file, so a header record may come first.
        EXPECT_NE(read_file(f.file(c.output)).find(c.first_data), std::string::npos);
        EXPECT_EQ(srec_cat_image(f, c.output, c.format, kMega8FlashBytes), flash);
        EXPECT_EQ(srec_cat_image(f, c.eeprom_file, c.format, kMega8EepromBytes), eeprom);
    }
}

TEST(CliReadOutput, ABinaryKeepsEveryByteAndAvrObjcopyReadsTheHexFileAsTheChipsFlash)
{
    CliFolder f;
    ASSERT_EQ(f.sim({"--eep", "write", "blink.hex"}).status, 0);
    const std::vector<uint8_t> flash = bytes_of(f.chip_file("flash.bin"));
    ASSERT_EQ(f.sim({"read", "-o", "copy.bin"}).status, 0);
    EXPECT_EQ(bytes_of(f.file("copy.bin")), flash);  // the erased rest too
    EXPECT_EQ(bytes_of(f.file("copy.eep.bin")), bytes_of(f.chip_file("eeprom.bin")));

    if (!tool_at_hand("/usr/bin/avr-objcopy"))
        GTEST_SKIP() << "avr-objcopy is needed to read the HEX file back";
    ASSERT_EQ(f.sim({"read", "--output", "copy.hex"}).status, 0);
    const CliRun r =
        run_program("/usr/bin/avr-objcopy", f.path(), {"-I", "ihex", "-O", "binary", "copy.hex", "objcopy.bin"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<uint8_t> image = bytes_of(f.file("objcopy.bin"));
    // HEX leaves out the trailing erased bytes.
    ASSERT_LT(image.size(), flash.size());
    // The check above makes sure this only lengthens the image: an image that is too long fails
    // there and is not cut to fit. 0xFF is what erased FLASH reads as.
    image.resize(flash.size(), 0xFF);
    EXPECT_EQ(image, flash);
}

TEST(CliReadOutput, AnOutputOfNoKnownKindOrBesideAnotherCommandIsRefused)
{
    CliFolder f;
    const CliRun txt = f.sim({"read", "--output", "copy.txt"});
    EXPECT_NE(txt.status, 0);
    EXPECT_TRUE(holds(txt.err, "option --output needs a .hex"));
    const CliRun eep = f.sim({"read", "--output", "copy.eep"});
    EXPECT_TRUE(holds(eep.err, "names the file the EEPROM goes into"));
    // The file kind is fine here; it is the command that does not go with the option.
    const CliRun write = f.sim({"--output", "copy.hex", "write", "blink.hex"});
    EXPECT_TRUE(holds(write.err, "option --output is for the command read"));
    EXPECT_FALSE(std::filesystem::exists(f.file("copy.hex")));
}
