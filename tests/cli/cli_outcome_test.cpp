// Exit statuses and what the user reads on standard error, for the outcomes
// a command can have on the bench.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "cli_fixture.h"

using namespace tavrik::test;

namespace {

// A classic part with both lock bits programmed answers every read with the
// byte it just received, so its signature reads 00 01 02.
constexpr const char* kLockedChip = "part=AT90S8515\nlock1=programmed\nlock2=programmed\n";

// blink.hex with one data digit of its second record changed, so that the
// record's checksum no longer fits. Returns the changed byte's address.
std::size_t write_broken_checksum_copy(const CliFolder& f, const std::string& name)
{
    std::ifstream in(f.file("blink.hex"));
    // Binary mode keeps the CR LF written below as it is; in text mode Windows would add a second
    // CR.
    std::ofstream out(f.file(name), std::ios::binary);
    std::string line;
    int n = 0;
    std::size_t address = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // In a record the colon is at 0, the count at 1, the address at 3, the type at 7 and the
        // data from 9. Changing the digit at 9 alters the sum by a multiple of 0x10 below 0x100,
        // for example 0x0C to 0x1C, so the old checksum cannot fit by chance.
        if (++n == 2) {
            address = std::stoul(line.substr(3, 4), nullptr, 16);
            line[9] = line[9] == '0' ? '1' : '0';  // first data byte, high digit
        }
        out << line << "\r\n";
    }
    return address;
}

// True for an empty vector as well, so callers rely on the chip file having been written at its
// full size.
bool all_erased(const std::vector<uint8_t>& bytes)
{
    for (uint8_t b : bytes)
        if (b != 0xFF)
            return false;
    return true;
}

} // namespace

// One command, the chip it meets, and the status and text it must end with.
struct StatusCase {
    const char* name;
    std::vector<std::string> args;
    const char* chip_ini;  // null: a new chip
    int status;
    const char* shown;     // expected on standard error
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class CliStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(CliStatus, EndsWithTheStatusAndTheWindowsMessage)
{
    const StatusCase& c = GetParam();
    CliFolder f;
    if (c.chip_ini)
        f.write_chip_ini(c.chip_ini);
    CliRun r = f.sim(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_TRUE(holds(r.err, c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Bench, CliStatus,
    ::testing::Values(
        StatusCase{"check", {"check"}, nullptr, 0, "OK"},
        StatusCase{"signature", {"signature"}, nullptr, 0,
                   "Info: Vendor Code: 1E\nPart Family: 93\nPart Number: 07\nEcho 53 received"},
        StatusCase{"reset", {"reset"}, nullptr, 0, "OK"},
        StatusCase{"bulk_erase", {"--yes", "bulk-erase"}, nullptr, 0, "erasing....."},
        StatusCase{"bulk_erase_declined", {"bulk-erase"}, nullptr, 1,
                   "Warning!: This Command Deletes Data Memory!\n  -> answered Cancel"},
        StatusCase{"erase_declined", {"erase"}, nullptr, 1,
                   "Warning!: This Command Deletes Memory!"},
        StatusCase{"miso_low", {"--sim-fault", "miso-low", "check"}, nullptr, 1,
                   "Error: No Connection!\n\nVendor Code: 00"},
        StatusCase{"miso_high", {"--sim-fault", "miso-high", "write", "blink.hex"}, nullptr, 1,
                   "Error: No Connection!\n\nVendor Code: FF"},
        StatusCase{"no_target", {"--sim-fault", "no-target", "read"}, nullptr, 1,
                   "Error: No Connection!"},
        StatusCase{"slow_write", {"--sim-fault", "slow-write", "write", "blink.hex"}, nullptr, 0,
                   "OK"},
        StatusCase{"endless_write", {"--sim-fault", "endless-write", "write", "blink.hex"},
                   nullptr, 1, "Error: Verify failed at Adr:"},
        StatusCase{"locked_check", {"check"}, kLockedChip, 2, "Error: Device locked!\n\n"},
        StatusCase{"locked_write", {"write", "blink.hex"}, kLockedChip, 2, "Device locked!"},
        StatusCase{"locked_read", {"read"}, kLockedChip, 2, "Device locked!"},
        // A mega answers its signature while locked; Read finds the lock bits.
        StatusCase{"locked_mega_read", {"read"}, "part=ATmega8\nlock1=programmed\nlock2=programmed\n",
                   2, "Error: The chip is locked (lock bits LB1 and LB2 programmed)"},
        StatusCase{"locked_mega_bulk_erase", {"--yes", "bulk-erase"},
                   "part=ATmega8\nlock1=programmed\nlock2=programmed\n", 2,
                   "Error: The chip is locked (lock bits LB1 and LB2 programmed): its FLASH and EEPROM cannot be "
                   "read.\nThe EEPROM was not erased.\n"},
        StatusCase{"locked_mega_eeprom", {"eeprom"}, "part=ATmega8\nlock1=programmed\nlock2=programmed\n", 1,
                   "The chip is locked (lock bits LB1 and LB2 programmed)"},
        StatusCase{"verify_erased_chip", {"verify", "blink.hex"}, nullptr, 2,
                   "Error: Verify failed at Adr: 0000\n\n     File:    "},
        StatusCase{"verify_erased_chip_yes", {"--yes", "verify", "blink.hex"}, nullptr, 1,
                   "the chip differs from the file at"},
        StatusCase{"verify_eeprom_erased_chip", {"verify", "blink.eep"}, nullptr, 1,
                   "Error: Verify failed at Adr: 0000\n\n     File:    5B"},
        StatusCase{"signature_no_echo", {"--sim-fault", "miso-low", "signature"}, nullptr, 1,
                   "No echo 53 received"},
        StatusCase{"com3_nothing_attached",
                   {"--sim-adapter", "none", "--port", "COM3", "check"}, nullptr, 1,
                   "Error: No Adaptor found at COM3\n"},
        StatusCase{"com1_kavix1", {"--sim-adapter", "kavix1", "--port", "COM1", "check"},
                   nullptr, 0, "Kavix1 detected"},
        StatusCase{"com2_kavix2", {"--port", "com2", "write", "blink.hex"}, nullptr, 0,
                   "Kavix2 detected"},
        StatusCase{"parallel_0278", {"--port", "0278", "--speed", "0", "check"}, nullptr, 0,
                   "OK"},
        StatusCase{"device_chosen", {"--device", "atmega8", "write", "blink.hex"}, nullptr, 0,
                   "OK"},
        // Autodetection off takes the connection without an answer; what the
        // empty socket gives is no chip's content.
        StatusCase{"device_no_target_read",
                   {"--device", "atmega8", "--sim-fault", "no-target", "read"}, nullptr, 1,
                   "Error: No answer from the chip at FLASH Adr: 0000\n"},
        // MISO held low reads the lock byte as 00, all bits programmed: with
        // no echo that is not the chip's answer, and the reads say so.
        StatusCase{"device_miso_low_read",
                   {"--device", "atmega8", "--sim-fault", "miso-low", "read"}, nullptr, 1,
                   "Error: No answer from the chip at FLASH Adr: 0000\n"},
        StatusCase{"device_no_target_bulk_erase",
                   {"--yes", "--device", "atmega8", "--sim-fault", "no-target", "bulk-erase"},
                   nullptr, 1, "Error: No answer from the chip at EEPROM Adr: 0000\n"},
        StatusCase{"device_miso_high_erase",
                   {"--yes", "--device", "atmega8", "--sim-fault", "miso-high", "erase"}, nullptr, 1,
                   "Error: No Connection!\n\nVendor Code: FF"},
        StatusCase{"device_miso_low_eeprom",
                   {"--device", "atmega8", "--sim-fault", "miso-low", "eeprom"}, nullptr, 1,
                   "No answer from the chip at EEPROM Adr: 0000\n"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(CliLockedChip, EraseUnlocksItAndTheChipCanBeWrittenAgain)
{
    CliFolder f;
    f.write_chip_ini(kLockedChip);

    CliRun erase = f.sim({"--yes", "erase"});
    ASSERT_EQ(erase.status, 0) << erase.err;
    EXPECT_TRUE(holds(erase.err, "Warning!: This Command Deletes Memory!\n  -> answered OK"));
    std::string ini = read_file(f.chip_file("chip.ini"));
    EXPECT_TRUE(holds(ini, "lock1=unprogrammed"));
    EXPECT_TRUE(holds(ini, "lock2=unprogrammed"));

    EXPECT_EQ(f.sim({"check"}).status, 0);
    EXPECT_EQ(f.sim({"write", "blink.hex"}).status, 0);
}

// blink.hex without its end record: a copy cut short at a line end.
void write_cut_short_copy(const CliFolder& f, const std::string& name)
{
    std::string text = read_file(f.file("blink.hex"));
    const std::size_t end = text.find(":00000001FF");
    ASSERT_NE(end, std::string::npos);
    text.resize(end);
    std::ofstream(f.file(name), std::ios::binary) << text;
}

// A damaged file (a wrong checksum, a copy cut short) is never taken with
// --yes, which Makefiles add out of habit: only --accept-damaged writes and
// verifies it. Without either the question is answered Cancel too.
TEST(CliChecksum, ADamagedFileIsWrittenAndVerifiedOnlyWithAcceptDamaged)
{
    struct Case {
        const char* name;
        const char* question;
    };
    for (const Case& c : {Case{"broken.hex", "Warning!: Checksum wrong, continue!\n"},
                          Case{"cut.hex", "Warning!: The file has no end record (:00000001FF): it stops after line "}}) {
        SCOPED_TRACE(c.name);
        CliFolder f;
        std::optional<std::size_t> address;
        if (std::string(c.name) == "broken.hex")
            address = write_broken_checksum_copy(f, c.name);
        else
            write_cut_short_copy(f, c.name);

        for (const std::vector<std::string>& refused :
             {std::vector<std::string>{"write", c.name}, {"--yes", "write", c.name}, {"--yes", "verify", c.name}}) {
            CliRun r = f.sim(refused);
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_TRUE(holds(r.err, c.question));
            EXPECT_TRUE(holds(r.err, "  -> answered Cancel (a damaged file is used only with --accept-damaged; --yes does not)"));
            EXPECT_TRUE(all_erased(bytes_of(f.chip_file("flash.bin"))));
        }

        CliRun accepted = f.sim({"--accept-damaged", "write", c.name});
        ASSERT_EQ(accepted.status, 0) << accepted.err;
        EXPECT_TRUE(holds(accepted.err, "  -> answered OK (--accept-damaged)"));
        auto chip = bytes_of(f.chip_file("flash.bin"));
        EXPECT_EQ(chip, hex_image(f.file(c.name), kMega8FlashBytes));
        if (address) {
            EXPECT_NE(chip[*address], padded(f.file("blink.bin"), kMega8FlashBytes)[*address]);
        }
        EXPECT_EQ(f.sim({"--accept-damaged", "verify", c.name}).status, 0);
    }
}

TEST(CliWrite, NoEraseLeavesTheOldContentsAndTheVerifyPassCatchesIt)
{
    CliFolder f;
    ASSERT_EQ(f.sim({"write", "blink.hex"}).status, 0);
    // A second image over the first without erasing: FLASH only programs
    // ones to zeros, so the bytes that need a one read back wrong.
    std::ofstream(f.file("other.hex"), std::ios::binary)
        << ":10000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00\r\n:00000001FF\r\n";
    CliRun r = f.sim({"--no-erase", "write", "other.hex"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(holds(r.err, "Error: Verify failed at Adr: 0000"));
    // With erasing (the default) the same file goes in.
    EXPECT_EQ(f.sim({"write", "other.hex"}).status, 0);
}

// Two separate things are checked: a .hex file alone must not pull in the .eep file beside it, and
// a .eep file named as FILE goes to the EEPROM without the --eep option.
TEST(CliWrite, WithoutEepTheEepromCompanionIsLeftAlone)
{
    CliFolder f;
    CliRun r = f.sim({"write", "blink.hex"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(all_erased(bytes_of(f.chip_file("eeprom.bin"))));

    CliRun eep = f.sim({"write", "blink.eep"});
    ASSERT_EQ(eep.status, 0) << eep.err;
    EXPECT_EQ(bytes_of(f.chip_file("eeprom.bin")), hex_image(f.file("blink.eep"), kMega8EepromBytes));
    // Writing the EEPROM file erased only the EEPROM.
    EXPECT_EQ(bytes_of(f.chip_file("flash.bin")), padded(f.file("blink.bin"), kMega8FlashBytes));
}
