// Runs over files that are not what they should be: each ends with a clear
// message, leaves what was written before the fault and reads nothing past it.
#include <string>
#include <vector>

#include "bench_fixture.h"
#include "dump_text.h"
#include "runs/runs.h"

namespace tavrik::test {
namespace {

class BadInputRun : public BenchFixture {};

TEST_F(BadInputRun, FormatFaultsStopThePassWithTheCharacterRead)
{
    const std::string first = hex_record(0x0000, 0, {0xAA, 0xBB});
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> shown;  // the activity line's last texts
        int bytes_written;               // of AA BB at address 0
    };
    const std::vector<Case> cases = {
        {"empty line between records", first + "\n\n" + kEndRecord + "\n",
         {"Expected ':'", "fehllesung 000A"}, 2},
        {"blanks after a checksum", first + "  \n" + kEndRecord + "\n",
         {"Expected ':'", "fehllesung 0020"}, 2},
        {"byte E4 where a record starts", first + "\n\xE4\n",
         {"Expected ':'", "fehllesung FFFFFFE4"}, 2},
        {"binary file", std::string("\x7F" "ELF\x02\x01\x01\x00", 8),
         {"Expected ':'", "fehllesung 007F"}, 0},
        {"non-hex digit in the data", ":02000000AXBB99\n", {"fehllesung 0058"}, 0},
        {"non-hex digit in the address", ":02000G00AABB99\n", {"fehllesung 0047"}, 0},
        {"record cut short by the end of the file", ":04000000AABB", {"fehllesung FFFFFFFF"}, 2},
    };
    for (const auto& c : cases) {
        for (const char* part : {"AT90S2313", "ATmega8"}) {
            sim::AvrTarget& chip = connected(part);
            select_file("bad.hex", c.file);
            EXPECT_EQ(program_file(s), 1) << part << ": " << c.what;
            EXPECT_EQ(s.ErrorText, "No Intel Int.8/MDS-Format\n") << part << ": " << c.what;
            const auto shown = activity();
            ASSERT_GE(shown.size(), c.shown.size());
            EXPECT_EQ(std::vector<std::string>(shown.end() - static_cast<long>(c.shown.size()), shown.end()),
                      c.shown)
                << part << ": " << c.what;
            // In page mode too: the page loaded before the fault is written.
            const int written = c.bytes_written;
            EXPECT_EQ(chip.flash()[0], written >= 1 ? 0xAA : 0xFF) << part << ": " << c.what;
            EXPECT_EQ(chip.flash()[1], written >= 2 ? 0xBB : 0xFF) << part << ": " << c.what;
        }
    }
}

TEST_F(BadInputRun, AnAddressRecordLeavingTheFirst64KEndsThePassNamingTheRecord)
{
    const std::string first = hex_record(0x0000, 0, {0xAA, 0xBB}) + "\n";
    const std::string after = hex_record(0x0000, 0, {0x11, 0x22}) + "\n";
    struct Case {
        std::string record;
        std::string error;
    };
    const std::vector<Case> cases = {
        {hex_record(0, 4, {0x00, 0x01}), "The file addresses memory beyond 64 KB:\nrecord 2, :020000040001\n"},
        {hex_record(0, 2, {0x10, 0x00}), "The file addresses memory beyond 64 KB:\nrecord 2, :020000021000\n"},
        {hex_record(0, 2, {0x00, 0x01}), "The file addresses memory beyond 64 KB:\nrecord 2, :020000020001\n"},
        {hex_record(0, 4, {0x00, 0x00, 0x00}), "Record 2 is no valid address record:\n:03000004000000\n"},
    };
    for (const auto& c : cases) {
        for (const char* part : {"AT90S2313", "ATmega8"}) {
            for (const char* name : {"f.hex", "f.eep"}) {
                sim::AvrTarget& chip = connected(part);
                select_file(name, first + c.record + "\n" + after + kEndRecord + "\n");
                EXPECT_EQ(program_file(s), 1) << part << " " << name << ": " << c.record;
                EXPECT_EQ(s.ErrorText, c.error) << part << " " << name;
                // What came before stays written; nothing reaches a wrapped address.
                const auto& memory = s.EepromFile ? chip.eeprom() : chip.flash();
                EXPECT_EQ(memory[0], 0xAA) << part << " " << name << ": " << c.record;
                EXPECT_EQ(memory[1], 0xBB) << part << " " << name << ": " << c.record;
            }
        }
    }
}

TEST_F(BadInputRun, AnEmptyFileWritesNothingAndAMissingFileIsReported)
{
    sim::AvrTarget& chip = connected("AT90S2313");
    select_file("empty.hex", "");
    EXPECT_EQ(program_file(s), 0);
    EXPECT_EQ(chip.flash(), std::vector<uint8_t>(chip.flash().size(), 0xFF));

    s.CurrentFilePath = dir.file("gone.hex").string();
    s.CurrentFileName = "gone.hex";
    EXPECT_EQ(program_file(s), 1);
    EXPECT_EQ(s.ErrorText, "Cannot open input file.\n");
}

} // namespace
} // namespace tavrik::test
