// Memory > Fuses... as a user meets it on the bench: the chip's bytes read
// into boxes that follow one another, only changed bytes written and read
// back, the guard's refusals asked with Cancel as the default, and reads that
// disagree ending the writes of the dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "fuses/fuse_table.h"
#include "support/bench_app.h"
#include "tavrik/resources/ids.h"
#include "tavrik/tools/fuses_dialog_resource.h"
#include "tools/tool_dialog_bench.h"

using namespace tavrik;
using namespace tavrik::fuses_id;

namespace {

// Cell numbers in the order hex_box() and bit_box() take them. In the guard test kLow and kHigh
// also index an array of two saved bytes, so their values 0 and 1 matter there.
constexpr unsigned kLow = 0, kHigh = 1, kExt = 2, kLock = 3;

struct FusesDialog : test::ToolDialogBench {
    explicit FusesDialog(const std::string& part) : ToolDialogBench(part, id::kFuses) {}
    // The fuse and lock writes (AC A0, A8, A4, E0) the chip decoded.
    std::vector<std::string> writes()
    {
        // Goes through the whole trace from the start of the bench, so a second call returns the
        // earlier writes again. The prefix "AC A" catches A0, A8 and A4, and "AC E" catches E0.
        // The first 11 characters are the four bytes sent, "AC A0 00 E2", without the chip's
        // answer behind them.
        std::vector<std::string> found;
        for (const std::string& i : test::instructions_seen(app.bench))
            if (i.rfind("AC A", 0) == 0 || i.rfind("AC E", 0) == 0)
                found.push_back(i.substr(0, 11));
        return found;
    }
};

// The list's chosen item, as a user picks it.
void choose(ScriptedDialog& d, int list, int item)
{
    // The selection is set before the press, so that whatever the press sets off finds the new
    // item.
    d.model.combo_set_cur_sel(list, item);
    d.press(list);
}

void type_hex(ScriptedDialog& d, unsigned cell, const std::string& text)
{
    // The typed range runs from 0 to the present length, so the text replaces whatever the box
    // holds, even a single digit left by an earlier half-typed entry.
    const int box = hex_box(cell);
    d.type(box, 0, d.model.text(box).size(), text);
}

} // namespace

TEST(FusesDialog, OpensWithTheChipsBytesReadIntoEveryBox)
{
    FusesDialog f("ATmega328P");
    f.run([](ScriptedDialog& d) {
        EXPECT_EQ(d.model.text(hex_box(kLow)), "62");
        EXPECT_EQ(d.model.text(hex_box(kHigh)), "D9");
        EXPECT_EQ(d.model.text(hex_box(kExt)), "FF");
        EXPECT_EQ(d.model.text(hex_box(kLock)), "FF");
        // A ticked box means programmed, which is a 0 in the byte: 0x62 is 0110 0010, so bit 7 is
        // ticked and bit 6 is not.
        EXPECT_TRUE(d.model.checked(bit_box(kLow, 7)));    // CKDIV8
        EXPECT_FALSE(d.model.checked(bit_box(kLow, 6)));   // CKOUT
        EXPECT_TRUE(d.model.checked(bit_box(kHigh, 5)));   // SPIEN
        EXPECT_EQ(d.model.text(bit_box(kHigh, 5)), "SPIEN");
        EXPECT_FALSE(d.model.checked(bit_box(kLock, 0)));  // LB1
        // The first field is CKSEL, the low four bits of lfuse: 0x62 gives 0010. Its 16 items
        // cover every value of four bits, which lets the other tests use the item number as the
        // field's value.
        EXPECT_EQ(d.model.text(field_list(0)), "0010  internal RC 8 MHz");
        EXPECT_EQ(d.model.control(field_list(0)).items.size(), 16u);
        EXPECT_TRUE(d.model.enabled(kWrite));
        EXPECT_EQ(d.model.text(kStatus), "OK");
        d.press(kClose);
    });
    ASSERT_EQ(f.app.ui.dialogs.size(), 1u);
    EXPECT_EQ(f.app.ui.dialogs[0].resource_id, kFusesDialogId);
    EXPECT_TRUE(f.app.ui.dialogs[0].owned);
    EXPECT_FALSE(f.app.ui.dialogs[0].left_open);
    EXPECT_TRUE(f.app.boxes().empty());
    // Opening, reading and closing must not send a single fuse or lock write.
    EXPECT_TRUE(f.writes().empty());
}

TEST(FusesDialog, TheBoxesTheFieldsAndTheHexBoxFollowOneAnother)
{
    FusesDialog f("ATmega328P");
    f.run([](ScriptedDialog& d) {
        // Unticking sets the bit to 1: 0x62 becomes 0xE2, and the hex box follows at once.
        d.press(bit_box(kLow, 7));  // CKDIV8 unprogrammed
        EXPECT_EQ(d.model.text(hex_box(kLow)), "E2");
        // Item 0 clears the low four bits and leaves the rest: 0xE2 becomes 0xE0. Bit 1 was the 1
        // among them, so its box is now ticked.
        choose(d, field_list(0), 0);  // CKSEL: external clock
        EXPECT_EQ(d.model.text(hex_box(kLow)), "E0");
        EXPECT_TRUE(d.model.checked(bit_box(kLow, 1)));
        // Taken as 0x06, the lone digit would tick bit 7. The box staying clear shows that the
        // last complete value, 0xE0, still stands.
        type_hex(d, kLow, "6");  // half typed: nothing follows yet
        EXPECT_FALSE(d.model.checked(bit_box(kLow, 7)));
        type_hex(d, kLow, "7f");
        EXPECT_EQ(d.model.text(hex_box(kLow)), "7f");  // what was typed stays as typed
        EXPECT_TRUE(d.model.checked(bit_box(kLow, 7)));
        EXPECT_FALSE(d.model.checked(bit_box(kLow, 6)));
        EXPECT_EQ(d.model.text(field_list(0)), "1111  low-power crystal");
        // 0x7F has 11 in bits 5 and 4, the second field, hence item 3; the low four bits 1111 pick
        // the crystal in the first.
        EXPECT_EQ(d.model.combo_cur_sel(field_list(1)), 3);  // SUT
        d.press(kClose);
    });
    EXPECT_TRUE(f.writes().empty());
}

TEST(FusesDialog, WriteWritesOnlyTheChangedByteAndReadsItBack)
{
    FusesDialog f("ATmega328P");
    f.run([](ScriptedDialog& d) {
        d.press(bit_box(kLow, 7));   // CKDIV8 unprogrammed: 0xE2
        // EESAVE is bit 3: 0xD9 with that bit cleared is 0xD1.
        d.press(bit_box(kHigh, 3));  // EESAVE programmed: 0xD1
        d.press(kWrite);
        EXPECT_EQ(d.model.text(kStatus), "OK");
        d.press(kClose);
    });
    EXPECT_EQ(f.app.chip().fuse_low(), 0xE2);
    EXPECT_EQ(f.app.chip().fuse_high(), 0xD1);
    EXPECT_EQ(f.app.chip().fuse_ext(), 0xFF);
    // The comparison is exact, so it also proves that the unchanged extended and lock bytes were
    // not sent, and that lfuse goes out before hfuse.
    EXPECT_EQ(f.writes(), (std::vector<std::string>{"AC A0 00 E2", "AC A8 00 D1"}));
    EXPECT_TRUE(f.app.boxes().empty());
    EXPECT_EQ(f.app.state.outcome.kind, OutcomeKind::Ok);
}

TEST(FusesDialog, NothingChangedWritesNothing)
{
    FusesDialog f("ATtiny85");
    f.run([](ScriptedDialog& d) {
        // Two presses bring the byte back to its first value. What counts is whether the value
        // differs from the chip's, not whether a box was touched.
        d.press(bit_box(kLow, 7));
        d.press(bit_box(kLow, 7));  // and back
        d.press(kWrite);
        d.press(kClose);
    });
    EXPECT_TRUE(f.writes().empty());
    ASSERT_EQ(f.app.boxes().size(), 1u);
    EXPECT_EQ(f.app.last_box()->text, "The chip holds these values already: nothing was written.");
}

// Each refusal of the guard a user may overrule is a question naming the
// consequence, Cancel its default; Cancel leaves the chip as it was.
TEST(FusesDialog, TheGuardAsksAndCancelWritesNothing)
{
    // One change that the guard questions, with the byte it leads to. The cell must be kLow or
    // kHigh, because the test saves and compares just those two bytes.
    struct Case {
        const char* part;
        std::function<void(ScriptedDialog&)> change;
        const char* question;
        unsigned cell;
        uint8_t written;
    };
    // Each expected byte is the part's starting value with the named bits cleared: for the
    // ATmega328P 0xD9 without bit 6 is 0x99, and 0x62 with CKSEL at 0 is 0x60.
    const Case cases[] = {
        {"ATtiny85", [](ScriptedDialog& d) { d.press(bit_box(kHigh, 7)); },
         "hfuse=0x5F programs RSTDISBL: the chip will then need a high-voltage programmer.\n\n"
         "Write it all the same?",
         kHigh, 0x5F},
        {"ATmega328P", [](ScriptedDialog& d) { d.press(bit_box(kHigh, 6)); },
         "hfuse=0x99 programs DWEN: the chip will then need a high-voltage programmer.\n\nWrite it all the same?",
         kHigh, 0x99},
        {"ATmega328P", [](ScriptedDialog& d) { choose(d, field_list(0), 0); },
         "lfuse=0x60 sets CKSEL to external clock: the chip will answer only with a clock on XTAL1 / CLKI; "
         "--rescue-clock can give it one.\n\nWrite it all the same?",
         kLow, 0x60},
    };
    for (const Case& c : cases) {
        for (MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::Ok}) {
            SCOPED_TRACE(std::string(c.part) + (answer == MsgAnswer::Ok ? " OK" : " Cancel"));
            // A fresh bench for each answer, so that a byte written after OK cannot carry over
            // into the next case.
            FusesDialog f(c.part);
            const uint8_t before[] = {f.app.chip().fuse_low(), f.app.chip().fuse_high()};
            // The answer has to be waiting before the dialog runs, since the question comes up
            // inside the press of Write.
            f.app.ui.answer(answer);
            f.run([&](ScriptedDialog& d) {
                c.change(d);
                d.press(kWrite);
                d.press(kClose);
            });
            ASSERT_EQ(f.app.boxes().size(), 1u);
            EXPECT_EQ(f.app.last_box()->text, c.question);
            EXPECT_EQ(f.app.last_box()->caption, "Warning!");
            EXPECT_EQ(f.app.last_box()->buttons, MsgButtons::OkCancelSafe);
            EXPECT_TRUE(f.app.last_box()->owned);
            const uint8_t now = c.cell == kLow ? f.app.chip().fuse_low() : f.app.chip().fuse_high();
            if (answer == MsgAnswer::Cancel) {
                EXPECT_EQ(now, before[c.cell]);
                EXPECT_TRUE(f.writes().empty());
                // Declining the question is recorded as Cancelled, distinct from a failed write.
                EXPECT_EQ(f.app.state.outcome.kind, OutcomeKind::Cancelled);
            } else {
                EXPECT_EQ(now, c.written);
                EXPECT_EQ(f.app.state.outcome.kind, OutcomeKind::Ok);
            }
        }
    }
}

TEST(FusesDialog, UnprogrammingSpienIsRefusedWithoutAQuestion)
{
    FusesDialog f("ATmega328P");
    f.run([](ScriptedDialog& d) {
        // SPIEN is bit 5: 0xD9 with it set is 0xF9.
        d.press(bit_box(kHigh, 5));
        d.press(bit_box(kLow, 7));  // a harmless change beside it is not written either
        d.press(kWrite);
        d.press(kClose);
    });
    ASSERT_EQ(f.app.boxes().size(), 1u);
    EXPECT_EQ(f.app.last_box()->text, "Refused: hfuse=0xF9 unprograms SPIEN: SPIEN cannot be changed in serial "
                                      "programming.\nNothing was written.");
    // An OK button alone: unlike the guard's questions, this refusal cannot be overruled.
    EXPECT_EQ(f.app.last_box()->buttons, MsgButtons::Ok);
    // Since lfuse is written before hfuse, an empty list shows that all bytes are checked before
    // the first one is sent.
    EXPECT_TRUE(f.writes().empty());
    EXPECT_EQ(f.app.chip().fuse_high(), 0xD9);
}

TEST(FusesDialog, ReadsThatDisagreeEndTheWritesOfTheDialog)
{
    FusesDialog f("ATmega328P");
    // Both start as true, so the later checks for false can pass only if the script ran and stored
    // what it saw.
    bool write_enabled = true, write_enabled_later = true;
    f.run([&](ScriptedDialog& d) {
        EXPECT_TRUE(d.model.enabled(kWrite));
        // The fault corrupts the answers on MISO, so the three reads that Read compares do not
        // agree.
        f.app.chip().faults().miso_flip_every = 5;
        d.press(kRead);
        write_enabled = d.model.enabled(kWrite);
        // The line is sound again, but this dialog does not trust it.
        f.app.chip().faults().miso_flip_every = 0;
        d.press(kRead);
        write_enabled_later = d.model.enabled(kWrite);
        // A changed byte is put up for writing even though the button is disabled; the chip must
        // still keep its 0x62.
        d.press(bit_box(kLow, 7));
        d.press(kWrite);
        d.press(kClose);
    });
    EXPECT_FALSE(write_enabled);
    EXPECT_FALSE(write_enabled_later);
    // The first box is the one examined; the later presses may add others, so the number is left
    // open.
    ASSERT_FALSE(f.app.boxes().empty());
    const std::string& text = f.app.boxes()[0].text;
    EXPECT_EQ(text.rfind("The three reads of ", 0), 0u) << text;
    EXPECT_NE(text.find(" disagree: "), std::string::npos) << text;
    EXPECT_NE(text.find("this dialog writes nothing to the chip any more"), std::string::npos) << text;
    EXPECT_TRUE(f.writes().empty());
    EXPECT_EQ(f.app.chip().fuse_low(), 0x62);
}

// Lock bits only program: Chip Erase alone unprograms them, so a lock byte
// with a bit cleared again reads back otherwise, and the write fails.
TEST(FusesDialog, AByteThatReadsBackOtherwiseIsAFailure)
{
    FusesDialog f("ATmega328P");
    bool lb1_after = false;
    f.run([&](ScriptedDialog& d) {
        // Programs LB1: the lock byte goes from 0xFF to 0xFE, which reads back as written.
        d.press(bit_box(kLock, 0));
        d.press(kWrite);
        EXPECT_EQ(d.model.text(kStatus), "OK");
        // Unticking LB1 asks for 0xFF, but the chip keeps the 0 it has and reads back 0xFE. The
        // hex box then returns to the chip's value instead of the one asked for.
        d.press(bit_box(kLock, 0));
        d.press(kWrite);
        lb1_after = d.model.checked(bit_box(kLock, 0));
        EXPECT_EQ(d.model.text(hex_box(kLock)), "FE");
        d.press(kClose);
    });
    // The ATmega328P has six lock bits, so the top two are masked off: 0xFE becomes 0x3E.
    EXPECT_EQ(f.app.chip().lock_bits() & 0x3F, 0x3E);
    ASSERT_EQ(f.app.boxes().size(), 1u);
    EXPECT_EQ(f.app.last_box()->text, "Lock reads back 0xFE after 0xFF was written: the write failed.");
    EXPECT_EQ(f.app.last_box()->caption, "Error");
    EXPECT_TRUE(lb1_after);  // the box shows what the chip holds
    EXPECT_EQ(f.app.state.outcome.kind, OutcomeKind::Failed);
}

TEST(FusesDialog, BadInputAndAChipChangedSinceReadWriteNothing)
{
    FusesDialog f("ATmega328P");
    f.run([&](ScriptedDialog& d) {
        // G is no hex digit, so this Write ends with a message that names the box.
        type_hex(d, kHigh, "G1");
        d.press(kWrite);
        type_hex(d, kHigh, "D1");
        // Changes the chip behind the dialog's back. Write must compare the chip with the bytes
        // read earlier before sending anything, and a difference in efuse stops the write of hfuse
        // too.
        f.app.chip().set_fuse_ext(0xFD);
        d.press(kWrite);
        d.press(kClose);
    });
    ASSERT_EQ(f.app.boxes().size(), 2u);
    EXPECT_EQ(f.app.boxes()[0].text, "The hfuse box must hold two hex digits (00..FF): nothing was written.");
    EXPECT_EQ(f.app.boxes()[1].text.rfind("The fuses of the chip are no longer those read: nothing was written.", 0),
              0u);
    EXPECT_TRUE(f.writes().empty());
    EXPECT_EQ(f.app.chip().fuse_high(), 0xD9);
}

TEST(FusesDialog, AChangeThatSlowsTheChipIsWrittenWithAWord)
{
    FusesDialog f("ATmega328P");
    f.run([](ScriptedDialog& d) {
        // CKSEL 0011 turns 0x62 into 0x63. Bit 7 stays 0, so the 128 kHz are divided by 8, which
        // gives the 16 kHz of the message.
        choose(d, field_list(0), 3);  // internal 128 kHz, CKDIV8 still programmed
        d.press(kWrite);
        d.press(kClose);
    });
    EXPECT_EQ(f.app.chip().fuse_low(), 0x63);
    // The one box is a notice, not a question: the byte is written without asking for consent.
    ASSERT_EQ(f.app.boxes().size(), 1u);
    EXPECT_EQ(f.app.last_box()->text,
              "lfuse=0x63 makes the chip run at 16 kHz: the programmer will have to run slower.\n");
}

TEST(FusesDialog, APartWithoutFuseTablesOpensNoDialog)
{
    // This part connects, but has no entry in the fuse tables, so the command must end with a
    // message before any dialog opens.
    FusesDialog f("AT90S2313");
    ASSERT_NO_FATAL_FAILURE(f.run_expecting_connection_error());
    EXPECT_EQ(f.app.last_box()->text,
              "No fuse bits are known for AT90S2313 (only for the page-mode parts of the device list).");
}

TEST(FusesDialog, AFailedConnectionOpensNoDialog)
{
    FusesDialog f("ATmega8");
    // With MISO held low the chip's echo of Programming Enable cannot arrive, so no connection
    // comes about.
    f.app.chip().faults().miso = sim::MisoFault::StuckLow;
    ASSERT_NO_FATAL_FAILURE(f.run_expecting_connection_error());
}

// The dialog of every part: each bit it has a box, no id twice, and room on
// a screen of 1024 x 768 (where a dialog unit of MS Sans Serif 8 takes up to
// 1.8 pixels each way, and the caption 30).
TEST(FusesDialogResource, EveryPartGetsABoxPerBitAndFitsTheScreen)
{
    for (const fuses::PartFuses& part : fuses::part_fuse_tables()) {
        SCOPED_TRACE(std::string(part.part));
        const DialogResource d = fuses_dialog_resource(part);
        std::set<int> ids;
        for (const ControlResource& c : d.controls) {
            // Controls without an id of their own share kNoControlId, so they are left out of the
            // check for duplicates.
            if (c.id != kNoControlId) {
                EXPECT_TRUE(ids.insert(c.id).second) << "id " << c.id << " twice";
            }
            EXPECT_LE(c.x + c.w, d.w);
            // The height of a drop-down list includes its opened part, which may reach beyond the
            // dialog; the closed box counts as 12 units.
            EXPECT_LE(c.y + (c.kind == ControlKind::DropDownList ? 12 : c.h), d.h);
        }
        // Ids are looked up by the table's own byte and bit numbers, so a bit added to a table
        // without a box in the dialog fails here by name.
        for (const fuses::FuseBit& b : part.bits)
            EXPECT_TRUE(ids.count(bit_box(b.byte, b.bit))) << b.name;
        // At 1.8 pixels a unit the limits come to 568 units across and, with the caption taken
        // off, 410 down.
        EXPECT_LE(d.w * 1.8, 1024);
        EXPECT_LE(d.h * 1.8 + 30, 768);
    }
}
