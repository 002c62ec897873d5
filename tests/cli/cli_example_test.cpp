// The bundled example on the simulated ATmega8: written, verified and read
// back through tavrik-cli, with the chip's files compared to the firmware.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli_fixture.h"

using namespace tavrik::test;

namespace {

// The FLASH section of a Readback.txt as bytes in address order.
std::vector<uint8_t> flash_of_readback(const std::string& dump)
{
    std::vector<uint8_t> bytes;
    std::istringstream in(dump);
    std::string line;
    bool flash = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("FLASH-Memory:", 0) == 0) {
            flash = true;
            continue;
        }
        if (line.rfind("EEPROM-Memory:", 0) == 0)
            break;
        if (!flash || line.size() < 5)
            continue;
        std::istringstream words(line.substr(5));
        std::string word;
        while (words >> word) {
            auto value = std::stoul(word, nullptr, 16);
            bytes.push_back(static_cast<uint8_t>(value & 0xFF));
            bytes.push_back(static_cast<uint8_t>(value >> 8));
        }
    }
    return bytes;
}

} // namespace

TEST(CliExample, WriteVerifyAndReadBackTheExample)
{
    CliFolder f;
    SCOPED_TRACE(example_built_here() ? "firmware built by avr-gcc in this build"
                                      : "firmware kept in the source tree");

    CliRun w = f.sim({"--eep", "write", "blink.hex"});
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_EQ(bytes_of(f.chip_file("flash.bin")), padded(f.file("blink.bin"), kMega8FlashBytes));
    EXPECT_EQ(bytes_of(f.chip_file("eeprom.bin")), hex_image(f.file("blink.eep"), kMega8EepromBytes));
    // The ATmega8 is written page by page and verified in a second pass.
    EXPECT_TRUE(holds(w.err, "writing....."));
    EXPECT_TRUE(holds(w.err, "verifying....."));
    EXPECT_EQ(count_lines_with(w.err, "Error"), 0) << w.err;

    CliRun v = f.sim({"verify", "blink.hex"});
    EXPECT_EQ(v.status, 0) << v.err;
    EXPECT_EQ(count_lines_with(v.err, "OK"), 1) << v.err;

    CliRun r = f.sim({"read"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(holds(r.err, "Readback.txt saved"));
    EXPECT_EQ(flash_of_readback(read_file(f.file("Readback.txt"))),
              padded(f.file("blink.bin"), kMega8FlashBytes));
}

TEST(CliExample, TheReadbackDumpProgramsAFreshChipAndVerifiesIt)
{
    CliFolder f;
    ASSERT_EQ(f.sim({"write", "blink.hex"}).status, 0);
    ASSERT_EQ(f.sim({"read"}).status, 0);
    std::filesystem::remove_all(f.path() / "tavrik-sim");

    CliRun w = f.sim({"write", "Readback.txt"});
    ASSERT_EQ(w.status, 0) << w.err;
    // A dump is no HEX file: no checksum question.
    EXPECT_EQ(w.err.find("Checksum wrong"), std::string::npos) << w.err;
    EXPECT_EQ(bytes_of(f.chip_file("flash.bin")), padded(f.file("blink.bin"), kMega8FlashBytes));
    EXPECT_EQ(f.sim({"verify", "Readback.txt"}).status, 0);
    EXPECT_FALSE(std::filesystem::exists(f.file("hex.tmp")));
}

TEST(CliExample, WithEepTheReadbackDumpRestoresTheEepromToo)
{
    CliFolder f;
    ASSERT_EQ(f.sim({"--eep", "write", "blink.hex"}).status, 0);
    ASSERT_EQ(f.sim({"read"}).status, 0);
    const auto eeprom = bytes_of(f.chip_file("eeprom.bin"));
    ASSERT_EQ(eeprom, hex_image(f.file("blink.eep"), kMega8EepromBytes));
    std::filesystem::remove_all(f.path() / "tavrik-sim");

    CliRun w = f.sim({"--eep", "write", "Readback.txt"});
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_EQ(w.err.find("the EEPROM was not written"), std::string::npos) << w.err;
    EXPECT_TRUE(holds(w.out, "and EEPROM from Readback.txt"));
    EXPECT_EQ(bytes_of(f.chip_file("flash.bin")), padded(f.file("blink.bin"), kMega8FlashBytes));
    EXPECT_EQ(bytes_of(f.chip_file("eeprom.bin")), eeprom);
    EXPECT_FALSE(std::filesystem::exists(f.file("eep.tmp")));

    CliRun v = f.sim({"--eep", "verify", "Readback.txt"});
    EXPECT_EQ(v.status, 0) << v.err;
    EXPECT_TRUE(holds(v.out, "and EEPROM of Readback.txt"));
}

// A dump is known by its content whatever its name: a copy kept as
// backup.txt or bk/readback.TXT restores FLASH and EEPROM as Readback.txt does.
TEST(CliExample, ARenamedReadbackDumpIsWrittenAndVerifiedAsADump)
{
    CliFolder f;
    ASSERT_EQ(f.sim({"--eep", "write", "blink.hex"}).status, 0);
    ASSERT_EQ(f.sim({"read"}).status, 0);
    const auto flash = bytes_of(f.chip_file("flash.bin"));
    const auto eeprom = bytes_of(f.chip_file("eeprom.bin"));
    std::filesystem::create_directory(f.path() / "bk");
    for (const char* name : {"backup.txt", "bk/readback.TXT"}) {
        SCOPED_TRACE(name);
        std::filesystem::copy_file(f.file("Readback.txt"), f.path() / name,
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove_all(f.path() / "tavrik-sim");

        CliRun w = f.sim({"--eep", "write", name});
        ASSERT_EQ(w.status, 0) << w.err;
        EXPECT_EQ(w.err.find("Checksum wrong"), std::string::npos) << w.err;
        EXPECT_TRUE(holds(w.out, "and EEPROM from " + std::filesystem::path(name).filename().string()));
        EXPECT_EQ(bytes_of(f.chip_file("flash.bin")), flash);
        EXPECT_EQ(bytes_of(f.chip_file("eeprom.bin")), eeprom);
        EXPECT_FALSE(std::filesystem::exists(f.file("hex.tmp")));

        CliRun v = f.sim({"--eep", "verify", name});
        EXPECT_EQ(v.status, 0) << v.err;
    }
}

// avr-objcopy makes a lone end record of a program without EEPROM data:
// such a companion leaves the EEPROM alone and the run says so, also when
// EESAVE kept the EEPROM through the chip erase.
TEST(CliExample, AnEepCompanionWithoutDataLeavesTheEepromAlone)
{
    CliFolder f;
    ASSERT_EQ(f.sim({"--eep", "write", "blink.hex"}).status, 0);
    ASSERT_EQ(f.sim({"fuses", "hfuse=0xD1"}).status, 0);  // EESAVE programmed
    const auto eeprom = bytes_of(f.chip_file("eeprom.bin"));
    ASSERT_EQ(eeprom, hex_image(f.file("blink.eep"), kMega8EepromBytes));
    std::ofstream(f.file("blink.eep"), std::ios::binary) << ":00000001FF\r\n";

    CliRun w = f.sim({"--eep", "write", "blink.hex"});
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_TRUE(holds(w.err, "no EEPROM data\n"));
    EXPECT_TRUE(holds(w.out, "; blink.eep holds no EEPROM data: the EEPROM is not written in "));
    EXPECT_EQ(bytes_of(f.chip_file("eeprom.bin")), eeprom);
    EXPECT_EQ(bytes_of(f.chip_file("flash.bin")), padded(f.file("blink.bin"), kMega8FlashBytes));
}

TEST(CliExample, ProgressIsAFewLinesPerPassWhenNotOnATerminal)
{
    CliFolder f;
    CliRun r = f.sim({"read"});
    ASSERT_EQ(r.status, 0) << r.err;
    // 4096 FLASH words and 512 EEPROM bytes, each shown in tenths at most.
    int flash_lines = count_lines_with(r.err, "FLASH ");
    int eeprom_lines = count_lines_with(r.err, "EEPROM ");
    EXPECT_GE(flash_lines, 5) << r.err;
    EXPECT_LE(flash_lines, 11) << r.err;
    EXPECT_GE(eeprom_lines, 5) << r.err;
    EXPECT_LE(eeprom_lines, 11) << r.err;
    EXPECT_EQ(count_lines_with(r.err, "Contr-Adr"), 0) << r.err;
    EXPECT_EQ(r.err.find('\r'), std::string::npos);
}

TEST(CliExample, OnATerminalTheProgressIsOneBarRedrawnInPlace)
{
    CliFolder f;
    CliRun r = run_cli_on_terminal(f.path(), {"--sim", "read"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The terminal turns each line feed into CR LF; a bar is redrawn after a
    // lone CR and ends with the line feed that precedes the next text.
    const std::string full = "[" + std::string(30, '#') + "]";
    ASSERT_NE(r.err.find("\r  reading   FLASH  ["), std::string::npos) << r.err;
    EXPECT_TRUE(holds(r.err, "reading   FLASH  " + full + " 0FF0 100 %"));
    EXPECT_TRUE(holds(r.err, "reading   EEPROM " + full + " 01F0 100 %"));
    // Both bars start empty.
    EXPECT_TRUE(holds(r.err, "reading   EEPROM [" + std::string(30, '.') + "] 0000   0 %"));
    // Two bars (FLASH, EEPROM), each on one screen line.
    EXPECT_EQ(count_lines_with(r.err, "FLASH "), 1) << r.err;
    EXPECT_EQ(count_lines_with(r.err, "EEPROM "), 1) << r.err;
    EXPECT_TRUE(holds(r.err, "Readback.txt saved"));
}
