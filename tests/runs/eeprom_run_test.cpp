// EEPROM passes of program_file and the EEPROM bulk erase.
#include <string>
#include <vector>

#include "bench_fixture.h"
#include "dump_text.h"
#include "runs/runs.h"

namespace tavrik::test {
namespace {

// Runs EEPROM passes and bulk erases on a simulated chip and checks the EEPROM contents, the
// return value and s.ErrorText. used_chip fills the EEPROM with a running count, so a byte that
// was not erased shows as a wrong value. select_file with a .eep name sets s.EepromFile, and
// program_file then treats the file as EEPROM data; with s.VerifyOnly set the same call compares
// instead of writing. Faults are set after the chip is connected and before the pass starts.
class EepromRun : public BenchFixture {
protected:
    // A chip whose EEPROM holds leftovers of an earlier program.
    sim::AvrTarget& used_chip(const std::string& part)
    {
        sim::AvrTarget& chip = connected(part);
        // Byte i holds i modulo 256, so on parts with 256 bytes or more the byte at 00FF looks
        // erased already.
        for (std::size_t i = 0; i < chip.eeprom().size(); ++i)
            chip.eeprom()[i] = static_cast<uint8_t>(i);
        return chip;
    }
};

TEST_F(EepromRun, ThreeBytesOnA64ByteEepromLeaveTheOther61Erased)
{
    sim::AvrTarget& chip = used_chip("AT90S1200");
    ASSERT_EQ(s.EepromBytes, 64);
    // The file names addresses 10 to 12; the pass must clear the leftovers at the other 61 as
    // well.
    select_file("data.eep", hex_record(0x0010, 0, {0x00, 0x7F, 0x5A}) + "\n" + kEndRecord + "\n");
    ASSERT_EQ(program_file(s), 0) << s.ErrorText;
    std::vector<uint8_t> expected(64, 0xFF);
    expected[0x10] = 0x00;
    expected[0x11] = 0x7F;
    expected[0x12] = 0x5A;
    EXPECT_EQ(chip.eeprom(), expected);

    s.VerifyOnly = true;
    EXPECT_EQ(program_file(s), 0) << s.ErrorText;
}

// The skipped records have addresses where a misreading would show: taken as data, the type 2
// record would put 00 at 4 and 5, and the type 5 record 00 at 8 and 9, where FF is expected. A
// missing end record is no error; the pass still returns 0.
TEST_F(EepromRun, AFileWithoutEndRecordEndsWithEofShownAndNonDataRecordsAreSkipped)
{
    sim::AvrTarget& chip = used_chip("AT90S2313");
    // Address records of the first 64 KB and start records hold no EEPROM data.
    select_file("data.eep", hex_record(0, 4, {0x00, 0x00}) + "\n" +
                                hex_record(0x0002, 0, {0x10, 0x20}) + "\n" +
                                hex_record(0x0004, 2, {0x00, 0x00}) + "\n" +
                                hex_record(0x0006, 3, {0x00, 0x00, 0x00, 0x00}) + "\n" +
                                hex_record(0x0008, 5, {0x00, 0x00, 0x01, 0x00}) + "\n");
    EXPECT_EQ(program_file(s), 0) << s.ErrorText;
    EXPECT_EQ(activity().back(), "eof aufgetreten");
    std::vector<uint8_t> expected(128, 0xFF);
    expected[2] = 0x10;
    expected[3] = 0x20;
    EXPECT_EQ(chip.eeprom(), expected);
}

TEST_F(EepromRun, ABytePolledAsTheBusyAnswerGetsItsWait)
{
    // While an EEPROM byte is written the AT90S2313 answers 80, then 7F; the
    // AT90S1200 answers 00, then FF. Such bytes are waited for, not polled.
    const std::vector<std::pair<const char*, uint8_t>> cases = {
        {"AT90S2313", 0x80}, {"AT90S2313", 0x7F}, {"AT90S1200", 0x00}, {"AT90S4434", 0x00}};
    for (const auto& [part, busy_answer] : cases) {
        sim::AvrTarget& chip = used_chip(part);
        // 3C follows directly behind the busy answer, so too short a wait shows as a wrong byte 9
        // or a counted ignored write.
        select_file("data.eep", hex_record(0x0008, 0, {busy_answer, 0x3C}) + "\n" + kEndRecord + "\n");
        EXPECT_EQ(program_file(s), 0) << part << ": " << s.ErrorText;
        EXPECT_EQ(chip.eeprom()[8], busy_answer) << part;
        EXPECT_EQ(chip.eeprom()[9], 0x3C) << part;
        EXPECT_EQ(chip.ignored_writes(), 0u) << part;
    }
}

TEST_F(EepromRun, VerifyMismatchFailsWithoutAQuestion)
{
    used_chip("AT90S2313");
    // The leftovers at 40 and 41 equal the file's bytes; 42 against 99 is the first difference. A
    // FLASH verify would ask here whether to go on.
    select_file("data.eep", hex_record(0x0040, 0, {0x40, 0x41, 0x99}) + "\n" + kEndRecord + "\n");
    s.VerifyOnly = true;
    EXPECT_EQ(program_file(s), 1);
    EXPECT_EQ(s.ErrorText, "Verify failed at Adr: 0042\n\n     File:    99\n     Read: 42\n");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(EepromRun, AByteBeyondTheEepromEndsThePass)
{
    sim::AvrTarget& chip = used_chip("AT90S1200");
    // 003E and 003F are the last of the 64 bytes and the third byte falls on 0040. The first two
    // are in the chip by the time the pass fails.
    select_file("data.eep", hex_record(0x003E, 0, {1, 2, 3}) + "\n" + kEndRecord + "\n");
    EXPECT_EQ(program_file(s), 1);
    EXPECT_EQ(s.ErrorText, "Out of memory: 0040\n");
    EXPECT_EQ(chip.eeprom()[0x3E], 1);
    EXPECT_EQ(chip.eeprom()[0x3F], 2);
}

TEST_F(EepromRun, AByteThatNeverTakesItsValueFailsWithTheWriteText)
{
    sim::AvrTarget& chip = connected("AT90S2313");
    chip.faults().stuck_cell = sim::StuckCell{sim::AvrMemory::Eeprom, 3, 0x10};
    select_file("data.eep", hex_record(0x0003, 0, {0x00}) + "\n" + kEndRecord + "\n");
    // The write text, not the pre-erase one, must appear: the failure belongs to the data byte,
    // sent as 00 and read back as 10.
    EXPECT_EQ(program_file(s), 1);
    EXPECT_EQ(s.ErrorText, "Write Error at Adr: 0003  \n\n     Wrote: 00  \n     Read: 10\n");
}

TEST_F(EepromRun, PreEraseThatCannotClearAByteStopsBeforeAnyData)
{
    sim::AvrTarget& chip = used_chip("AT90S2313");
    chip.eeprom()[0] = 0xFF;  // the first byte needs no erase, the second does
    chip.faults().write_never_finishes = true;
    select_file("data.eep", hex_record(0x0000, 0, {0x12}) + "\n" + kEndRecord + "\n");
    EXPECT_EQ(program_file(s), 1);
    EXPECT_EQ(s.ErrorText, "Verify failed at Adr: 0001\n");
    ASSERT_FALSE(activity().empty());
    EXPECT_EQ(activity().back().rfind("Verify failed,rec: 00", 0), 0u) << activity().back();
    EXPECT_EQ(chip.eeprom()[0], 0xFF);
}

TEST_F(EepromRun, BulkEraseAndPreEraseClearEveryByteAlsoOnTheSlowestParts)
{
    // 20 ms parts that answer FF while they still write a byte (ATtiny12, and
    // the AT90S4434 after the byte's own erase), the 80/7F family and a mega.
    for (const char* part : {"AT90S2313", "AT90S4434", "ATtiny12", "ATmega8"}) {
        sim::AvrTarget& chip = used_chip(part);
        // Earlier rounds of the loop have left texts in this list, so silence is proved by
        // comparing before and after, not by an empty list.
        const auto shown = activity();
        EXPECT_EQ(erase_eeprom_data(s), 0) << part << ": " << s.ErrorText;
        EXPECT_EQ(chip.eeprom(), std::vector<uint8_t>(chip.eeprom().size(), 0xFF)) << part;
        EXPECT_EQ(activity(), shown) << part;  // silently

        used_chip(part);
        select_file("data.eep", hex_record(0x0001, 0, {0x42}) + "\n" + kEndRecord + "\n");
        EXPECT_EQ(program_file(s), 0) << part << ": " << s.ErrorText;
        std::vector<uint8_t> expected(chip.eeprom().size(), 0xFF);
        expected[1] = 0x42;
        EXPECT_EQ(chip.eeprom(), expected) << part;
        EXPECT_EQ(chip.ignored_writes(), 0u) << part;
    }
}

TEST_F(EepromRun, BulkEraseReportsTheFirstByteThatStaysSet)
{
    sim::AvrTarget& chip = used_chip("AT90S2313");
    chip.eeprom()[0] = 0xFF;
    chip.faults().write_never_finishes = true;
    EXPECT_EQ(erase_eeprom_data(s), 1);
    // The bulk erase words its failure differently from the pre-erase in program_file, which says
    // "Verify failed at Adr".
    EXPECT_EQ(s.ErrorText, "Error at Adr: 0001\n");
}

} // namespace
} // namespace tavrik::test
