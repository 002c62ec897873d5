// A memory written as HEX, S-records or raw bytes and read back by this
// program's own readers gives the same bytes; past 64 KB the HEX file
// carries extended linear address records and the S-records 24-bit
// addresses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imagefile/image_file.h"
#include "imagefile/memory_writer.h"
#include "support/temp_dir.h"

namespace tavrik::test {
namespace {

std::vector<uint8_t> bytes_of(const HexImage& image, std::size_t size)
{
    std::vector<uint8_t> memory(size, 0xFF);
    for (const HexRecord& r : image.records)
        if (r.type == 0)
            for (std::size_t i = 0; i < r.data.size(); ++i)
                memory.at(r.address + i) = r.data[i];
    return memory;
}

TEST(MemoryWriter, EachFormatReadsBackAsTheSameMemory)
{
    std::vector<uint8_t> memory(0x10000 + 40, 0xFF);
    for (std::size_t i = 0; i < 100; ++i)
        memory[i] = static_cast<uint8_t>(i * 7);
    memory[0x10000 + 3] = 0x5A;  // beyond 64 KB, with erased bytes after it
    TempDir dir;
    for (const char* name : {"m.hex", "m.srec", "m.s19", "m.s37", "m.bin"}) {
        SCOPED_TRACE(name);
        const OutputFormat format = output_format_of(name).value();
        const std::string text = memory_file_text(memory, format, name);
        write_file(dir.file(name), text);
        const HexImage image = read_image_file(dir.file(name).string(), Memory::Flash, format == OutputFormat::Binary);
        ASSERT_EQ(image.refusal, "");
        if (format == OutputFormat::Binary) {
            EXPECT_EQ(text.size(), memory.size());  // every byte, the erased rest too
            continue;
        }
        EXPECT_EQ(bytes_of(image, memory.size()), memory);
        EXPECT_EQ(image.records.back().address + image.records.back().data.size(), 0x10004u);  // no trailing FF
    }
    const std::string hex = memory_file_text(memory, OutputFormat::IntelHex, "m.hex");
    // The erased bytes between stay (a tool that fills gaps with 0 reads them right), the trailing ones go.
    EXPECT_TRUE(hex.ends_with(":10FFF000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF11\n:020000040001F9\n:04000000FFFFFF5AA5\n"
                              ":00000001FF\n"));
    // .srec takes the least address length that holds the memory: 24 bits.
    EXPECT_NE(memory_file_text(memory, OutputFormat::SRecord, "m.srec").find("S804000000FB\n"), std::string::npos);
    EXPECT_NE(memory_file_text(memory, OutputFormat::SRecord, "m.s37").find("S70500000000FA\n"), std::string::npos);
    // A memory of 64 KB at most in .s19 keeps 16-bit addresses.
    const std::string small = memory_file_text({1, 2, 3, 4}, OutputFormat::SRecord, "m.s19");
    EXPECT_EQ(small, "S009000054617672696B85\nS107000001020304EE\nS5030001FB\nS9030000FC\n");
}

TEST(MemoryWriter, TheEepromGoesBesideTheFlashFileByItsKind)
{
    EXPECT_EQ(eeprom_output_path("/d/x.hex"), "/d/x.eep");
    EXPECT_EQ(eeprom_output_path("/d/x.S19"), "/d/x.eep.srec");
    EXPECT_EQ(eeprom_output_path("/d/x.bin"), "/d/x.eep.bin");
    EXPECT_FALSE(output_format_of("x.txt"));
    EXPECT_FALSE(output_format_of("x.hex/y"));
}

} // namespace
} // namespace tavrik::test
