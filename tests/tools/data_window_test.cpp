// The Data Window command and the EEPROM data window as a user meets them
// on the bench: the listing, edits of the data digits, the edit guard and
// Write Data.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdio>

#include "support/bench_app.h"
#include "tools/tool_dialog_bench.h"
#include "tavrik/resources/main_window.h"
#include "tavrik/resources/tool_dialogs.h"

using namespace tavrik;
using namespace tavrik::data_id;

namespace {

constexpr std::size_t kLine = 11;

std::string listing_line(unsigned address, unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04X: %02X \r\n", address, value);
    return text;
}

std::string listing_of(const std::vector<uint8_t>& bytes, std::size_t count)
{
    std::string text;
    for (std::size_t a = 0; a < count; ++a)
        text += listing_line(static_cast<unsigned>(a), bytes[a]);
    return text;
}

struct DataWindow : test::ToolDialogBench {
    explicit DataWindow(const std::string& part) : ToolDialogBench(part, id::kDataWindow) {}
    // Instructions beginning with `prefix` that the chip saw.
    std::vector<std::string> seen(const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const auto& i : test::instructions_seen(app.bench))
            if (i.rfind(prefix, 0) == 0)
                out.push_back(i.substr(0, 11));
        return out;
    }
};

// Types 42 over line 1, makes `edit`, presses Write Data and ends the
// window; the status Write Data left.
std::string write_data_after(DataWindow& w, const std::function<void(ScriptedDialog&)>& edit)
{
    std::string status;
    w.run([&](ScriptedDialog& d) {
        d.type(kListing, 1 * kLine + 6, 2, "42");
        edit(d);
        d.press(kWriteData);
        status = d.model.text(kStatus);
        d.press(kExit);
    });
    return status;
}

} // namespace

TEST(DataWindowDialog, ListsA64ByteEepromAndWritesNothingUnchanged)
{
    DataWindow w("AT90S1200");
    std::string listing, status;
    bool fixed = false;
    w.run([&](ScriptedDialog& d) {
        listing = d.model.text(kListing);
        status = d.model.text(kStatus);
        fixed = d.model.control(kListing).fixed_font;
        d.press(kWriteData);
        d.press(kExit);
    });
    EXPECT_EQ(listing, listing_of(std::vector<uint8_t>(64, 0xFF), 64));
    EXPECT_EQ(listing.substr(63 * kLine), "003F: FF \r\n");
    EXPECT_EQ(status, " ");
    EXPECT_TRUE(fixed);
    // All 64 lines were read back, none needed a write.
    EXPECT_EQ(w.seen("A0").size(), 64u * 2);
    EXPECT_TRUE(w.seen("C0").empty());
    EXPECT_TRUE(w.app.boxes().empty());
    ASSERT_EQ(w.app.ui.dialogs.size(), 1u);
    EXPECT_EQ(w.app.ui.dialogs[0].result, 1);
    EXPECT_TRUE(w.app.ui.dialogs[0].owned);
}

TEST(DataWindowDialog, ListsOnlyTheFirst2048BytesOfA4KbEeprom)
{
    DataWindow w("ATmega128");
    auto& eeprom = w.app.chip().eeprom();
    for (std::size_t a = 0; a < eeprom.size(); ++a)
        eeprom[a] = static_cast<uint8_t>(a * 7);
    std::string listing;
    w.run([&](ScriptedDialog& d) {
        listing = d.model.text(kListing);
        d.press(kExit);
    });
    EXPECT_EQ(listing, listing_of(eeprom, 2048));
}

TEST(DataWindowDialog, EditingLineFiveWritesExactlyThatByte)
{
    DataWindow w("AT90S8515");
    w.run([&](ScriptedDialog& d) {
        d.type(kListing, 5 * kLine + 6, 2, "5A");
        d.press(kWriteData);
        EXPECT_EQ(d.model.text(kStatus), " ");
        d.press(kExit);
    });
    EXPECT_EQ(w.seen("C0"), std::vector<std::string>{"C0 00 05 5A"});
    EXPECT_EQ(w.app.chip().eeprom()[5], 0x5A);
    EXPECT_EQ(w.app.chip().eeprom()[4], 0xFF);
    EXPECT_TRUE(w.app.boxes().empty());
}

TEST(DataWindowDialog, TypingInAnAddressRestoresTheListingWithTheAcceptedDigitEdits)
{
    DataWindow w("AT90S2313");
    std::string before, after_digit, after_address;
    w.run([&](ScriptedDialog& d) {
        before = d.model.text(kListing);
        d.type(kListing, 2 * kLine + 6, 1, "A");
        d.type(kListing, 2 * kLine + 7, 1, "B");
        after_digit = d.model.text(kListing);
        d.type(kListing, 3 * kLine + 1, 0, "7");
        after_address = d.model.text(kListing);
        EXPECT_EQ(d.model.control(kListing).caret, 0u);
        EXPECT_FALSE(d.model.control(kListing).modified);
        d.press(kExit);
    });
    std::string expected = before;
    expected.replace(2 * kLine + 6, 2, "AB");
    EXPECT_EQ(after_digit, expected);
    EXPECT_EQ(after_address, expected);
}

// The guard's other rules: an edit of the separator blank restores, a
// line whose address part no longer matches takes nothing over, a caret
// move without a change does nothing.
TEST(DataWindowDialog, TheGuardUndoesSeparatorEditsAndIgnoresShiftedLines)
{
    DataWindow w("AT90S2313");
    std::string before, after_separator, after_shift, after_restore;
    w.run([&](ScriptedDialog& d) {
        before = d.model.text(kListing);
        d.put_caret(kListing, 4);
        EXPECT_EQ(d.model.text(kListing), before);
        d.type(kListing, 1 * kLine + 5, 1, "X");  // the blank after the colon
        after_separator = d.model.text(kListing);
        // A character inserted in front of line 1 shifts it: its address part
        // no longer matches, so nothing is taken over, and it stays shown.
        d.type(kListing, 1 * kLine + 6, 0, " ");
        after_shift = d.model.text(kListing);
        d.type(kListing, 4 * kLine + 2, 1, "9");
        after_restore = d.model.text(kListing);
        d.press(kExit);
    });
    EXPECT_EQ(after_separator, before);
    EXPECT_NE(after_shift, before);
    EXPECT_EQ(after_restore, before);
}

// The final line break deleted: the last line is then no empty line but the
// last byte's, and Write Data writes it instead of saying OK without it.
TEST(DataWindowDialog, DeletingTheFinalLineBreakStillWritesTheLastByte)
{
    DataWindow w("AT90S1200");
    w.run([&](ScriptedDialog& d) {
        d.type(kListing, 62 * kLine + 6, 2, "11");
        d.type(kListing, 63 * kLine + 6, 2, "22");
        const std::size_t end = d.model.text(kListing).size();
        d.type(kListing, end - 2, 2, "");
        d.press(kWriteData);
        d.press(kExit);
    });
    EXPECT_TRUE(w.app.boxes().empty());
    EXPECT_EQ(w.seen("C0"), (std::vector<std::string>{"C0 00 3E 11", "C0 00 3F 22"}));
    EXPECT_EQ(w.app.chip().eeprom()[63], 0x22);
}

TEST(DataWindowDialog, ABadLineStopsWriteDataAndNamesIt)
{
    struct Case {
        const char* what;
        std::function<void(ScriptedDialog&)> edit;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"non-hex digits",
         [](ScriptedDialog& d) { d.type(kListing, 3 * kLine + 6, 2, "G1"); },
         "Line 4 (address 0003) is not written: columns 7-8 hold no hex byte!"},
        {"a line beyond the EEPROM",
         [](ScriptedDialog& d) { d.type(kListing, 64 * kLine, 0, "0040: 00 \r\n"); },
         "Line 65 (address 0040) is not written: the EEPROM ends before it!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataWindow w("AT90S1200");
        const std::string status = write_data_after(w, c.edit);
        ASSERT_EQ(w.app.boxes().size(), 1u);
        EXPECT_EQ(w.app.last_box()->text, c.message);
        EXPECT_EQ(status, " ");
        // The lines before it are written.
        EXPECT_EQ(w.app.chip().eeprom()[1], 0x42);
    }
}

TEST(DataWindowDialog, ReadDataReadsAgainOverTheSameConnection)
{
    DataWindow w("AT90S8515");
    std::string listing;
    std::size_t enables = 0;
    w.run([&](ScriptedDialog& d) {
        enables = w.seen("AC 53").size();
        w.app.chip().eeprom()[9] = 0x3C;
        d.type(kListing, 2 * kLine + 6, 2, "00");  // an edit Read Data discards
        d.press(kReadData);
        listing = d.model.text(kListing);
        EXPECT_EQ(d.model.text(kStatus), " ");
        d.press(kExit);
    });
    EXPECT_EQ(w.seen("AC 53").size(), enables);
    EXPECT_EQ(listing.substr(9 * kLine, kLine), "0009: 3C \r\n");
    EXPECT_EQ(listing.substr(2 * kLine, kLine), "0002: FF \r\n");
    EXPECT_EQ(w.app.state.EepromText, listing);
}

TEST(DataWindowDialog, AFailedConnectionOpensNoWindow)
{
    DataWindow w("ATmega8");
    w.app.chip().faults().miso = sim::MisoFault::StuckHigh;
    w.run_expecting_connection_error();
}

// With Autodetection off the window opens without a chip's answer: the
// listing of what the empty socket gives is said to be none, and Write Data
// stops before it writes anything.
TEST(DataWindowDialog, AListingTheChipDidNotAnswerIsSaidAndNothingIsWritten)
{
    DataWindow w("ATmega8");
    w.app.press(id::kAutodetection);
    w.app.bench.remove_target();
    std::size_t listed = 0;
    w.run([&](ScriptedDialog& d) {
        listed = w.app.boxes().size();
        d.type(kListing, 2 * kLine + 6, 2, "12");
        d.press(kWriteData);
        d.press(kExit);
    });
    const char* text = "No answer from the chip at EEPROM Adr: 0000\n\n";
    ASSERT_EQ(listed, 1u);
    EXPECT_EQ(w.app.boxes()[0].text.rfind(text, 0), 0u) << w.app.boxes()[0].text;
    ASSERT_EQ(w.app.boxes().size(), 2u);
    EXPECT_EQ(w.app.last_box()->text.rfind(text, 0), 0u);
    EXPECT_TRUE(w.seen("C0").empty());
}

// A mega in lock mode 3 answers every read with 0xFF: no listing is taken
// for its EEPROM, and Write Data has nothing to write.
TEST(DataWindowDialog, ALockedMegaIsSaidAndNotListed)
{
    DataWindow w("ATmega8");
    w.app.chip().set_lock_bits(0xFC);
    std::string listing;
    w.run([&](ScriptedDialog& d) {
        listing = d.model.text(kListing);
        d.press(kWriteData);
        d.press(kExit);
    });
    ASSERT_EQ(w.app.boxes().size(), 1u);
    EXPECT_EQ(w.app.boxes()[0].text,
              "The chip is locked (lock bits LB1 and LB2 programmed): its FLASH and EEPROM cannot be read.\n"
              "Nothing is listed.\nErase all clears the lock bits together with the memories.\n");
    EXPECT_EQ(listing, " ");
    EXPECT_TRUE(w.seen("C0").empty());
}

// The chip leaves the socket after Write Data read the last line's byte:
// the 0xFF typed there would read back from the open line as if written.
TEST(DataWindowDialog, AWriteReadBackFromAChipThatLeftIsSaid)
{
    DataWindow w("ATtiny13");
    std::fill(w.app.chip().eeprom().begin(), w.app.chip().eeprom().end(), 0x11);
    w.run([&](ScriptedDialog& d) {
        d.type(kListing, 63 * kLine + 6, 2, "FF");
        // 64 reads, then the write goes to an empty socket.
        w.app.chip().faults().pulled_off_after_instructions = w.app.chip().instructions_seen() + 64;
        d.press(kWriteData);
        d.press(kExit);
    });
    ASSERT_EQ(w.app.boxes().size(), 1u);
    EXPECT_EQ(w.app.last_box()->text.rfind("No answer from the chip at EEPROM Adr: 003F\n\n", 0),
              0u)
        << w.app.last_box()->text;
    EXPECT_EQ(w.app.chip().eeprom()[63], 0x11);
}

// A listing whose lines no longer stand at their places (a line deleted,
// two joined, one split, the last one gone) is refused before any byte is
// written, naming the first line that moved: every later byte would go one
// address off. The edit of line 1 before it is not written either.
TEST(DataWindowDialog, WriteDataRefusesAListingWhoseLinesMovedBeforeWritingAnything)
{
    struct Case {
        const char* name;
        std::size_t at, erase;
        const char* typed;
        const char* refusal;
    };
    const Case cases[] = {
        {"line 3 deleted", 3 * kLine, kLine, "", "Line 0004 stands where 0003 belongs: nothing was written."},
        {"Backspace at the start of line 4", 4 * kLine - 2, 2, "",
         "Line 0004 stands where 0003 belongs: nothing was written."},
        {"Enter in line 4", 4 * kLine + 5, 0, "\r\n",
         "The line where 0005 belongs has no address: nothing was written."},
        {"the last line deleted", 63 * kLine, kLine, "", "Line 003F is missing: nothing was written."},
        {"the last two lines joined", 63 * kLine - 2, 2, "",
         "Line 003F stands where 003E belongs: nothing was written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataWindow w("AT90S1200");
        const std::string status =
            write_data_after(w, [&](ScriptedDialog& d) { d.type(kListing, c.at, c.erase, c.typed); });
        ASSERT_EQ(w.app.boxes().size(), 1u);
        EXPECT_EQ(w.app.last_box()->text, c.refusal);
        EXPECT_EQ(w.app.last_box()->caption, "");
        EXPECT_EQ(status, " ");
        EXPECT_TRUE(w.seen("C0").empty());
        EXPECT_EQ(w.seen("A0").size(), 64u) << "Write Data read the chip";
        EXPECT_EQ(w.app.chip().eeprom(), std::vector<uint8_t>(64, 0xFF));
    }
}

TEST(DataWindowDialog, AByteThatDoesNotTakeTheWriteSaysWriteError)
{
    DataWindow w("ATmega8");
    w.app.chip().faults().stuck_cell = sim::StuckCell{sim::AvrMemory::Eeprom, 6, 0xFF};
    w.run([&](ScriptedDialog& d) {
        d.type(kListing, 2 * kLine + 6, 2, "12");
        d.type(kListing, 6 * kLine + 6, 2, "34");
        d.type(kListing, 7 * kLine + 6, 2, "56");
        d.press(kWriteData);
        d.press(kExit);
    });
    ASSERT_EQ(w.app.boxes().size(), 1u);
    EXPECT_EQ(w.app.last_box()->text, "Write Error!");
    EXPECT_EQ(w.app.last_box()->caption, "");
    EXPECT_EQ(w.app.chip().eeprom()[2], 0x12);
    EXPECT_EQ(w.app.chip().eeprom()[7], 0xFF);
    // The dying cell is written a handful of times, not for the whole wait.
    const auto writes = w.seen("C0 00 06");
    EXPECT_GE(writes.size(), 2u);
    EXPECT_LE(writes.size(), 5u);
}

// A device list may give an EEPROM far larger than any part's: every byte
// is read, the first 2048 are listed, and nothing overflows.
TEST(DataWindowDialog, AnEepromSizeBeyondAnyPartListsTheFirst2048)
{
    DataWindow w("ATmega128");
    std::string ini = test::read_file(w.app.dir.file("tavrik.ini"));
    const std::string entry = "1E9702\t131072\t128\t0\t1\tP:7\t4096";
    const auto at = ini.find(entry);
    ASSERT_NE(at, std::string::npos);
    ini.replace(at, entry.size(), "1E9702\t131072\t128\t0\t1\tP:7\t9000");
    test::write_file(w.app.dir.file("tavrik.ini"), ini);
    w.app.chip().eeprom()[2047] = 0x47;
    std::string listing;
    w.run([&](ScriptedDialog& d) {
        listing = d.model.text(kListing);
        d.press(kExit);
    });
    EXPECT_EQ(w.app.state.EepromBytes, 9000);
    EXPECT_EQ(w.seen("A0").size(), 9000u);
    ASSERT_EQ(listing.size(), 2048 * kLine);
    EXPECT_EQ(listing.substr(2047 * kLine), "07FF: 47 \r\n");
}
