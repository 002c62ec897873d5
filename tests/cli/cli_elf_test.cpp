// tavrik-cli with ELF files avr-gcc made: write --fuses --dry-run reads and
// judges the file's fuse and lock bytes on the chip as the write would,
// prints what would change and changes nothing; --eep names the EEPROM data
// as the file's own section.
#include <gtest/gtest.h>

#include "cli_fixture.h"
#include "imagefile/elf/elf_sections.h"

using namespace tavrik::test;

namespace {

std::filesystem::path tool_file(const std::string& name) { return std::filesystem::path(TAVRIK_TOOL_FILES) / name; }

std::string chip_state(const CliFolder& f)
{
    return read_file(f.chip_file("flash.bin")) + read_file(f.chip_file("eeprom.bin")) +
           read_file(f.chip_file("chip.ini"));
}

struct ElfCase {
    const char* file;  // in the tool files
    int status;        // of the dry run and of the real write
    std::vector<const char*> out;
    std::vector<const char*> err;
};

// elf_sections.c: FUSES = {.low = 0xE4, .high = HIGH_FUSE (0xD9)}, LOCKBITS =
// 0xFC; the ATmega8 as shipped holds lfuse 0xE1, hfuse 0xD9, lock 0xFF.
const ElfCase kElfCases[] = {
    {"sections-atmega8.elf",
     0,
     {"would write 104 bytes FLASH from fw.elf, after a chip erase\n"
      "would write lfuse 0xE4 (now 0xE1) and lock 0xFC (now 0xFF) from fw.elf; hfuse 0xD9 is on the chip already\n"},
     {"--dry-run: stopped before write changes the chip"}},
    {"sections-rstdisbl.elf",
     1,
     {},
     {"Refused: hfuse=0x59 programs RSTDISBL", "The fuses and lock byte of the ELF file were not written."}},
    {"sections-no-spien.elf", 1, {}, {"Refused: hfuse=0xF9 unprograms SPIEN"}},
    {"sections-atmega16.elf", 1, {}, {"The ELF file is built for the signature 1E 94 03, the chip answers 1E 93 07."}},
};

} // namespace

#define SKIP_WITHOUT_ELF_FILES()                                             \
    if (std::string(TAVRIK_TOOL_FILES).empty() || !tavrik::elf_reading_available()) \
    GTEST_SKIP() << "the ELF files need avr-gcc and srec_cat, and a build with libelf"

TEST(CliElf, EepNamesTheEepromSectionOfTheFileNotAnEepBesideIt)
{
    SKIP_WITHOUT_ELF_FILES();
    CliFolder f;
    std::filesystem::copy_file(tool_file("sections-atmega8.elf"), f.file("fw.elf"));
    std::filesystem::copy_file(tool_file("app.elf"), f.file("app.elf"));
    struct Case {
        std::vector<std::string> args;
        const char* out;
        const char* err;
    };
    for (const Case& c : std::vector<Case>{
             {{"--eep", "write", "fw.elf"}, "wrote 104 bytes FLASH from fw.elf and 4 bytes EEPROM from the .eeprom section of fw.elf in", nullptr},
             {{"--eep", "verify", "fw.elf"}, "verified 104 bytes FLASH of fw.elf and 4 bytes EEPROM of the .eeprom section of fw.elf in", nullptr},
             {{"--eep", "write", "app.elf"}, "wrote 148 bytes FLASH from app.elf in", "tavrik-cli: write: app.elf has no .eeprom section: the EEPROM was not written\n"},
             {{"--eep", "verify", "app.elf"}, "verified 148 bytes FLASH of app.elf in", "tavrik-cli: verify: app.elf has no .eeprom section: the EEPROM was not compared\n"},
         }) {
        SCOPED_TRACE(c.args[1] + " " + c.args[2]);
        CliRun r = f.sim(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(holds(r.out, c.out));
        if (c.err) {
            EXPECT_TRUE(holds(r.err, c.err));
        }
        EXPECT_FALSE(holds(r.out + r.err, ".eep ")) << "no .eep file is named";
    }
}

TEST(CliElf, DryRunJudgesTheFileFusesAsTheWriteWouldAndLeavesTheChipAlone)
{
    SKIP_WITHOUT_ELF_FILES();
    CliFolder f;
    ASSERT_EQ(f.sim({"--sim-part", "ATmega8", "check"}).status, 0);
    const std::string before = chip_state(f);
    for (const ElfCase& c : kElfCases) {
        SCOPED_TRACE(c.file);
        std::filesystem::copy_file(tool_file(c.file), f.file("fw.elf"), std::filesystem::copy_options::overwrite_existing);
        CliRun dry = f.sim({"-n", "--fuses", "write", "fw.elf"});
        EXPECT_EQ(dry.status, c.status) << dry.err;
        for (const char* text : c.out)
            EXPECT_TRUE(holds(dry.out, text));
        for (const char* text : c.err)
            EXPECT_TRUE(holds(dry.err, text));
        if (c.status != 0) {
            EXPECT_FALSE(holds(dry.out, "would write")) << dry.out;
        }
        EXPECT_EQ(chip_state(f), before);
    }
    // Without --fuses the bytes are not read: the line on them is missing.
    std::filesystem::copy_file(tool_file("sections-atmega8.elf"), f.file("fw.elf"),
                               std::filesystem::copy_options::overwrite_existing);
    CliRun plain = f.sim({"-n", "write", "fw.elf"});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_FALSE(holds(plain.out, "lfuse")) << plain.out;

    // The real writes end as their dry runs said; the refused ones write the
    // memories but no fuse (they run first, on the fuses as shipped).
    for (auto it = std::rbegin(kElfCases); it != std::rend(kElfCases); ++it) {
        const ElfCase& c = *it;
        SCOPED_TRACE(c.file);
        std::filesystem::copy_file(tool_file(c.file), f.file("fw.elf"), std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(f.sim({"--fuses", "write", "fw.elf"}).status, c.status);
        EXPECT_TRUE(holds(read_file(f.chip_file("chip.ini")), c.status == 0 ? "fuse_low=0xE4" : "fuse_low=0xE1"));
    }
    // On the chip so written only the lock byte would change, as the chip
    // erase before the write clears it; without the erase nothing would.
    const std::string written = chip_state(f);
    CliRun erased = f.sim({"-n", "--fuses", "write", "fw.elf"});
    EXPECT_EQ(erased.status, 0) << erased.err;
    EXPECT_TRUE(holds(erased.out, "would write lock 0xFC (now 0xFF) from fw.elf; lfuse 0xE4 and hfuse 0xD9 are on the "
                                  "chip already\n"));
    CliRun kept = f.sim({"-n", "--no-erase", "--fuses", "write", "fw.elf"});
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_TRUE(holds(kept.out, "would write no fuse or lock byte: the chip holds those of fw.elf already\n"));
    EXPECT_EQ(chip_state(f), written);
}
