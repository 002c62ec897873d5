// The FuseBits command and its dialog "Serial Programming Instructions" as a
// user meets them on the bench: RCEN by part, lock bits, raw instructions.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/bench_app.h"
#include "tools/tool_dialog_bench.h"
#include "tavrik/resources/main_window.h"
#include "tavrik/resources/tool_dialogs.h"

using namespace tavrik;
using namespace tavrik::fuse_id;

namespace {

// The programmer started on the bench with `part`, every instruction traced.
struct FuseBits : test::ToolDialogBench {
    explicit FuseBits(const std::string& part) : ToolDialogBench(part, id::kFuseBits) {}
    // The instructions the chip saw since the last call.
    std::vector<std::string> instructions()
    {
        auto all = test::instructions_seen(app.bench);
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
        seen = all.size();
        return fresh;
    }
    bool sent(const std::string& bytes)
    {
        auto list = instructions();
        return std::any_of(list.begin(), list.end(),
                           [&](const std::string& i) { return i.rfind(bytes, 0) == 0; });
    }
    std::size_t seen = 0;
};

} // namespace

TEST(FuseBitsDialog, OpensWithTheReadLockBitsPresetAndEndsWithDone)
{
    FuseBits f("AT90S8515");
    std::vector<std::string> bytes;
    bool lock_button = false, rcen_box = true, write_rcen = true;
    f.run([&](ScriptedDialog& d) {
        for (int box : {kByte1, kByte2, kByte3, kByte4})
            bytes.push_back(d.model.text(box));
        lock_button = d.model.enabled(kWriteLockBits);
        rcen_box = d.model.enabled(kRcen);
        write_rcen = d.model.enabled(kWriteRcen);
        EXPECT_FALSE(d.model.control(kReadLockBits).visible);
        d.press(kDone);
    });
    EXPECT_EQ(bytes, (std::vector<std::string>{"58", "00", "00", "00"}));
    EXPECT_TRUE(lock_button);
    EXPECT_FALSE(rcen_box);
    EXPECT_FALSE(write_rcen);
    ASSERT_EQ(f.app.ui.dialogs.size(), 1u);
    EXPECT_EQ(f.app.ui.dialogs[0].resource_id, kFuseBitsDialogId);
    EXPECT_TRUE(f.app.ui.dialogs[0].owned);
    EXPECT_EQ(f.app.ui.dialogs[0].result, 1);
    EXPECT_FALSE(f.app.ui.dialogs[0].left_open);
    EXPECT_EQ(f.app.window().text(id::kActivityLine), "  ");
    EXPECT_TRUE(f.app.boxes().empty());
}

TEST(FuseBitsDialog, AFailedConnectionOpensNoDialog)
{
    FuseBits f("ATmega8");
    f.app.chip().faults().miso = sim::MisoFault::StuckLow;
    ASSERT_NO_FATAL_FAILURE(f.run_expecting_connection_error());
    EXPECT_TRUE(f.app.last_box()->owned);
    EXPECT_EQ(f.app.last_box()->text.rfind("No Connection!\n\n", 0), 0u);
}

// RCEN is offered by signature: family 91 with part 03 or 06 only; the
// lock-bit button follows the fixed list of classic parts.
TEST(FuseBitsDialog, RcenAndLockBitsByPart)
{
    struct Case {
        const char* part;
        bool rcen;
        bool lock_bits;
    };
    for (const Case c : {Case{"AT90S2343", true, false}, Case{"ATtiny22", true, false},
                         Case{"AT90S2313", false, true}, Case{"ATmega8", false, false}}) {
        SCOPED_TRACE(c.part);
        FuseBits f(c.part);
        if (c.rcen)
            f.app.chip().set_rcen_programmed(true);
        bool lock_button = false, rcen_ticked = false, write_rcen = false;
        std::string status;
        f.run([&](ScriptedDialog& d) {
            lock_button = d.model.enabled(kWriteLockBits);
            d.press(kReadRcen);
            rcen_ticked = d.model.checked(kRcen);
            write_rcen = d.model.enabled(kWriteRcen);
            status = d.model.text(kStatus);
            EXPECT_FALSE(d.model.enabled(kStatus));
            d.press(kDone);
        });
        EXPECT_EQ(lock_button, c.lock_bits);
        EXPECT_EQ(rcen_ticked, c.rcen);
        EXPECT_EQ(write_rcen, c.rcen);
        if (c.rcen) {
            EXPECT_EQ(status, "OK");
            EXPECT_TRUE(f.sent("58 00 58 00"));
            EXPECT_TRUE(f.app.boxes().empty());
        } else {
            EXPECT_EQ(status, " ");
            EXPECT_FALSE(f.sent("58 00 58 00"));
            ASSERT_EQ(f.app.boxes().size(), 1u);
            EXPECT_EQ(f.app.last_box()->text, "Function not available!");
            EXPECT_EQ(f.app.last_box()->caption, "");
            EXPECT_FALSE(f.app.last_box()->owned);
        }
    }
}

TEST(FuseBitsDialog, ReadLockBitsShowsWhatWasSentAndReceivedInLowerCase)
{
    FuseBits f("ATtiny22");
    f.run([](ScriptedDialog& d) {
        d.press(kReadRcen);
        d.press(kDone);
    });
    const auto shown = f.app.activity();
    ASSERT_NE(std::find(shown.begin(), shown.end(), "out: 5800"), shown.end());
    auto in = std::find_if(shown.begin(), shown.end(),
                           [](const std::string& t) { return t.rfind("in: ", 0) == 0; });
    ASSERT_NE(in, shown.end());
    // The whole 32 bits: the echo 58 00 of the second word and the lock byte.
    EXPECT_EQ(in->substr(4, 4), "5800");
    EXPECT_EQ(in->find_first_of("ABCDEF"), std::string::npos);
}

TEST(FuseBitsDialog, WriteRcenWritesTheTickedStateAndReadsItBack)
{
    FuseBits f("AT90S2343");
    const bool before = f.app.chip().rcen_programmed();
    bool shipped = !before;
    std::vector<bool> chip_after;
    f.run([&](ScriptedDialog& d) {
        d.press(kReadRcen);
        shipped = d.model.checked(kRcen);
        for (int i = 0; i < 2; ++i) {
            d.press(kRcen);
            d.press(kWriteRcen);
            chip_after.push_back(f.app.chip().rcen_programmed());
            EXPECT_EQ(d.model.checked(kRcen), chip_after.back());
            EXPECT_EQ(d.model.text(kStatus), "OK");
        }
        d.press(kDone);
    });
    EXPECT_EQ(shipped, before);
    EXPECT_EQ(chip_after, (std::vector<bool>{!shipped, shipped}));
    EXPECT_TRUE(f.sent("AC BE AC BE"));
    EXPECT_TRUE(f.app.boxes().empty());
}

TEST(FuseBitsDialog, BothLockBitsSendAcF9AndTheChipIsLockedAfterwards)
{
    FuseBits f("AT90S2313");
    f.run([&](ScriptedDialog& d) {
        d.press(kLb1);
        d.press(kLb2);
        d.press(kWriteLockBits);
        EXPECT_EQ(d.model.text(kStatus), "OK");
        d.press(kDone);
    });
    EXPECT_TRUE(f.sent("AC F9 AC F9"));
    EXPECT_TRUE(f.app.chip().lock1_programmed());
    EXPECT_TRUE(f.app.chip().lock2_programmed());

    f.app.press(id::kCheck);
    ASSERT_FALSE(f.app.boxes().empty());
    EXPECT_EQ(f.app.last_box()->text.rfind("Device locked!\n\n", 0), 0u);

    // Erase all unlocks it again.
    f.app.ui.boxes.clear();
    f.app.press(id::kEraseAll);
    EXPECT_TRUE(f.app.boxes().size() == 1u && f.app.last_box()->caption == "Warning!");
    EXPECT_FALSE(f.app.chip().lock1_programmed());
}

TEST(FuseBitsDialog, NoLockBitTickedSendsAcFfAndLocksNothing)
{
    FuseBits f("AT90S8515");
    f.run([](ScriptedDialog& d) {
        d.press(kWriteLockBits);
        d.press(kDone);
    });
    EXPECT_TRUE(f.sent("AC FF AC FF"));
    EXPECT_FALSE(f.app.chip().lock1_programmed());
    EXPECT_FALSE(f.app.chip().lock2_programmed());
}

// The button follows the part in the socket when the dialog opened; the chip
// may have been changed since. A mega takes the classic word AC FD (LB1
// ticked) as its own lock instruction with byte 4 = FD: LB2 alone. Only a
// listed classic part gets the word.
TEST(FuseBitsDialog, WriteLockBitsWritesNothingToAChipPutInSinceTheDialogOpened)
{
    FuseBits f("AT90S2313");
    std::string status;
    f.run([&](ScriptedDialog& d) {
        f.app.bench.insert_target("ATmega8");
        f.app.bench.connect_parallel(0x378);
        d.press(kLb1);
        d.press(kWriteLockBits);
        status = d.model.text(kStatus);
        d.press(kDone);
    });
    EXPECT_EQ(f.app.chip().lock_bits(), 0xFF);
    EXPECT_NE(status, "OK");
    ASSERT_EQ(f.app.boxes().size(), 1u);
    EXPECT_EQ(f.app.last_box()->caption, "Error");
    EXPECT_EQ(f.app.last_box()->text,
              "Write Lock Bits writes the lock bits of the classic parts only; the chip now in "
              "the socket reads as 1E9307.\nNo lock bit was written.\n");
}

// Send/Rec. puts the third and fourth bytes the chip answered into boxes 3
// and 4; boxes 1 and 2 keep what was sent.
TEST(FuseBitsDialog, SendReceiveShowsTheChipsAnswer)
{
    FuseBits f("ATtiny22");
    std::vector<std::string> preset, signature;
    f.run([&](ScriptedDialog& d) {
        d.press(kSendReceive);
        for (int box : {kByte1, kByte2, kByte3, kByte4})
            preset.push_back(d.model.text(box));
        EXPECT_EQ(d.model.text(kStatus), "OK");
        d.model.set_text(kByte1, "30");
        d.model.set_text(kByte3, "01");
        d.press(kSendReceive);
        for (int box : {kByte1, kByte2, kByte3, kByte4})
            signature.push_back(d.model.text(box));
        d.press(kDone);
    });
    // The last of each: the connections read the signature too.
    auto seen = test::instructions_seen(f.app.bench);
    std::vector<std::string> raw;
    for (const char* sent : {"58 00 00 00", "30 00 01 00"}) {
        auto last = std::find_if(seen.rbegin(), seen.rend(),
                                 [&](const std::string& i) { return i.rfind(sent, 0) == 0; });
        ASSERT_NE(last, seen.rend());
        raw.push_back(*last);
    }
    // "B1 B2 B3 B4 > R1 R2 R3 R4": boxes 3 and 4 show R3 and R4.
    EXPECT_EQ(preset, (std::vector<std::string>{"58", "00", raw[0].substr(20, 2),
                                                raw[0].substr(23, 2)}));
    EXPECT_EQ(signature, (std::vector<std::string>{"30", "00", "00", "91"}));
    EXPECT_EQ(raw[1].substr(20, 5), "00 91");
}

// Only the first two characters of a box count; a box that does not begin
// with two hex digits sends nothing and is named.
TEST(FuseBitsDialog, ByteBoxesAreTakenByTheirFirstTwoDigits)
{
    FuseBits f("ATmega8");
    f.run([&](ScriptedDialog& d) {
        d.model.set_text(kByte1, "300");
        d.model.set_text(kByte3, "010");
        d.press(kSendReceive);
        EXPECT_EQ(d.model.text(kByte4), "93");
        f.instructions();
        for (const char* bad : {"5", "", "G0", " 5"}) {
            d.model.set_text(kByte2, bad);
            d.press(kSendReceive);
        }
        d.press(kDone);
    });
    EXPECT_TRUE(f.instructions().empty());
    ASSERT_EQ(f.app.boxes().size(), 4u);
    for (const auto& box : f.app.boxes()) {
        EXPECT_EQ(box.text, "Byte 2 must begin with two hex digits (00..FF)!");
        EXPECT_TRUE(box.owned);
    }
}

TEST(FuseBitsDialog, AFailedConnectionInsideTheDialogIsShownOverTheDialog)
{
    FuseBits f("AT90S2343");
    f.run([&](ScriptedDialog& d) {
        f.app.chip().faults().miso = sim::MisoFault::StuckHigh;
        d.press(kWriteLockBits);
        EXPECT_EQ(d.model.text(kStatus), " ");
        EXPECT_FALSE(d.model.enabled(kStatus));
        d.press(kDone);
    });
    ASSERT_EQ(f.app.boxes().size(), 1u);
    EXPECT_EQ(f.app.last_box()->caption, "Error");
    EXPECT_TRUE(f.app.last_box()->owned);
    EXPECT_EQ(f.app.last_box()->text.rfind("No Connection!\n\n", 0), 0u);
    EXPECT_FALSE(f.sent("AC FF AC FF"));
}

TEST(FuseBitsDialog, EscapeAndTheCloseBoxEndItLikeDone)
{
    FuseBits f("ATmega8");
    f.run([](ScriptedDialog&) {});  // left open: the headless layer sends Cancel
    ASSERT_EQ(f.app.ui.dialogs.size(), 1u);
    EXPECT_EQ(f.app.ui.dialogs[0].result, 1);
    EXPECT_EQ(f.app.window().text(id::kActivityLine), "  ");
}

TEST(FuseBitsDialog, HelpOpensThePageOrSaysItIsMissing)
{
    FuseBits f("ATmega8");
    f.run([](ScriptedDialog& d) { d.press(kHelp); });
    ASSERT_EQ(f.app.boxes().size(), 1u);
    EXPECT_EQ(f.app.last_box()->text, "tavrik-hlp.htm not found!");
    EXPECT_EQ(f.app.last_box()->caption, "Error");
    EXPECT_TRUE(f.app.ui.shell_opens.empty());

    test::write_file(f.app.dir.file("tavrik-hlp.htm"), "<html></html>\n");
    f.run([](ScriptedDialog& d) { d.press(kHelp); });
    ASSERT_EQ(f.app.ui.shell_opens.size(), 1u);
    EXPECT_EQ(f.app.ui.shell_opens[0], f.app.dir.file("tavrik-hlp.htm").string());
}

TEST(FuseBitsDialog, AnRcenThatDoesNotReadBackAsWrittenSaysError)
{
    FuseBits f("ATtiny22");
    f.app.chip().set_rcen_programmed(false);
    bool ticked = true;
    f.run([&](ScriptedDialog& d) {
        d.press(kReadRcen);
        d.press(kRcen);  // ticked: to be programmed
        // The chip leaves the socket after the two connections Write RCEN makes.
        f.app.chip().faults().pulled_off_after_instructions = f.app.chip().instructions_seen() + 8;
        d.press(kWriteRcen);
        ticked = d.model.checked(kRcen);
        // The status stays empty after the error: no "OK" follows it.
        EXPECT_EQ(d.model.text(kStatus), " ");
        d.press(kDone);
    });
    EXPECT_FALSE(ticked);
    EXPECT_FALSE(f.app.chip().rcen_programmed());
    ASSERT_EQ(f.app.boxes().size(), 1u);
    EXPECT_EQ(f.app.last_box()->text, "ERRRRROOOOR!");
    EXPECT_EQ(f.app.last_box()->caption, "ERROR");
    EXPECT_FALSE(f.app.last_box()->owned);
}
