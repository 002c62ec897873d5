// Read, Write, Verify, Bulk Erase Data, the .eep companion and the
// command-line mode, driven as a user would.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "support/bench_app.h"
#include "support/box_checks.h"
#include "support/hex_records.h"
#include "tavrik/app/settings_file.h"
#include "tavrik/app/tavrik_app.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;

namespace {

std::vector<uint8_t> pattern(std::size_t n, uint8_t seed) { return test::byte_pattern(n, seed); }

// Lists one folder level by name. A set compares equal whatever order the directory is walked in,
// so two snapshots can be compared directly.
std::set<std::string> files_in(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Selects `name` through File > Open.
void open_file(test::BenchApp& app, const std::string& name)
{
    // The choice is queued before the press, because the press runs the file dialog to its end and
    // takes the answer from the queue.
    app.ui.choose_file(app.dir.file(name).string());
    app.press(id::kFileOpen);
}

} // namespace

TEST(Write, PageModeDeviceIsWrittenThenVerified)
{
    test::BenchApp app;
    // 300 is no multiple of a page size: with pages of 64 bytes, four are full and the fifth gets
    // 44 bytes. The write must therefore handle a partly filled last page.
    auto data = pattern(300, 3);
    test::write_file(app.dir.file("prog.hex"), test::hex_image(0, data));
    ASSERT_TRUE(app.start());
    open_file(app, "prog.hex");
    app.press(id::kWrite);
    EXPECT_TRUE(app.boxes().empty());
    auto shown = app.activity();
    // Gives the index of the first showing of a text, or the size of the list when it was not
    // shown. A missing "writing....." thus fails the comparison, but a missing "OK" would pass it,
    // which is why the last text is checked as well.
    auto pos = [&](const std::string& t) { return std::find(shown.begin(), shown.end(), t) - shown.begin(); };
    EXPECT_LT(pos("writing....."), pos("verifying....."));
    EXPECT_LT(pos("verifying....."), pos("OK"));
    EXPECT_EQ(shown.back(), "OK");
    for (std::size_t i = 0; i < data.size(); ++i)
        ASSERT_EQ(app.chip().flash()[i], data[i]) << i;
    // The first byte after the data must still be erased, so the rest of the last page was not
    // filled with something else.
    EXPECT_EQ(app.chip().flash()[300], 0xFF);
    EXPECT_EQ(app.ui.beeps, 1);
    EXPECT_FALSE(app.window().enabled(id::kCurrentFile));
}

TEST(Write, RefusesWithoutAFileAndAsksAboutABadChecksum)
{
    test::BenchApp app;
    ASSERT_TRUE(app.start());
    app.press(id::kWrite);
    ASSERT_TRUE(test::box_says(app.last_box(), "No File selected!", "ERROR!"));

    std::string hex = test::hex_image(0, {1, 2, 3, 4});
    // With the four bytes in one record the sum is 04+01+02+03+04 = 0E, so the checksum is F2.
    // Flipping the lowest bit of its last character turns '2' into '3': still a hex digit, but the
    // wrong sum.
    hex[hex.find('\n') - 1] ^= 1;  // spoil the first checksum
    test::write_file(app.dir.file("bad.hex"), hex);
    open_file(app, "bad.hex");
    app.bench.enable_trace(true);
    app.ui.answer(MsgAnswer::Cancel);
    app.press(id::kWrite);
    EXPECT_EQ(app.last_box()->text, "Checksum wrong, continue!");
    EXPECT_EQ(app.last_box()->caption, "Warning!");
    // The question comes before the chip is contacted: after Cancel not a single instruction has
    // been sent.
    EXPECT_TRUE(test::instructions_seen(app.bench).empty());

    // OK accepts the record as it stands. Its data bytes were not spoilt, so the write and its
    // verify pass succeed.
    app.ui.answer(MsgAnswer::Ok);
    app.press(id::kWrite);
    EXPECT_EQ(app.activity().back(), "OK");
    EXPECT_EQ(app.chip().flash()[3], 4);
}

TEST(Write, EepromFileWithEraseUsesTheEepromEraseAndNoCompanion)
{
    test::BenchApp app;
    // Two markers that an erase would turn into 0xFF. The FLASH byte must survive, which rules out
    // a chip erase; EEPROM byte 100 lies outside the three bytes of the file and must become 0xFF,
    // which shows that the EEPROM was erased beyond the file's own addresses.
    app.chip().flash()[0] = 0x00;
    app.chip().eeprom()[100] = 0x00;
    test::write_file(app.dir.file("data.eep"), test::hex_image(0, {0xA1, 0xA2, 0xA3}));
    ASSERT_TRUE(app.start());
    open_file(app, "data.eep");
    ASSERT_TRUE(app.state.EepromFile);
    app.press(id::kWrite);
    EXPECT_EQ(app.activity().back(), "OK");
    EXPECT_EQ(app.chip().eeprom()[1], 0xA2);
    EXPECT_EQ(app.chip().eeprom()[100], 0xFF);
    EXPECT_EQ(app.chip().flash()[0], 0x00);  // no chip erase
}

TEST(Write, TheEepCompanionFollowsTheOption)
{
    // Each round has its own bench and program, since the option is a toggle and the chip must
    // start without the 0x33.
    for (bool option : {false, true}) {
        test::BenchApp app;
        test::write_file(app.dir.file("x.hex"), test::hex_image(0, {0x11, 0x22}));
        test::write_file(app.dir.file("x.eep"), test::hex_image(4, {0x33}));
        ASSERT_TRUE(app.start());
        open_file(app, "x.hex");
        if (option)
            app.press(id::kProgramEepAfterHex);
        EXPECT_EQ(app.window().menu_checked(id::kProgramEepAfterHex), option);
        app.press(id::kWrite);
        EXPECT_EQ(app.activity().back(), "OK");
        EXPECT_EQ(app.chip().flash()[1], 0x22);
        EXPECT_EQ(app.chip().eeprom()[4], option ? 0x33 : 0xFF);
        // With the companion the run ends with a single beep, not one for each memory; without it
        // this short write gives none.
        EXPECT_EQ(app.ui.beeps, option ? 1 : 0);
        // Writing the companion must not leave x.eep as the current file, or the next Write would
        // program the EEPROM file in place of the program.
        EXPECT_EQ(app.state.CurrentFilePath, app.dir.file("x.hex").string());
        EXPECT_FALSE(app.state.EepromFile);
    }
}

// The companion is checked against the size of the EEPROM before the .hex is written. Its address
// 0x1000 is 4096, while 512 bytes end at 0x1FF, and the box names the offending address in hex.
// The chip must not be left with a new program and old data.
TEST(Write, AFailingCompanionIsReportedAndTheCurrentFileStays)
{
    test::BenchApp app;
    test::write_file(app.dir.file("x.hex"), test::hex_image(0, {0x11}));
    test::write_file(app.dir.file("x.eep"), test::hex_image(0x1000, {0x33}));  // beyond 512 bytes
    ASSERT_TRUE(app.start());
    open_file(app, "x.hex");
    app.press(id::kProgramEepAfterHex);
    app.press(id::kWrite);
    ASSERT_TRUE(
        test::box_says(app.last_box(),
                       "Out of memory: 1000\n\nThe file holds data beyond the EEPROM of this chip "
                       "(512 bytes): nothing was written.\n",
                       "Error"));
    EXPECT_EQ(app.chip().flash()[0], 0xFF);  // refused before the FLASH was written
    // The refusal comes while the companion is being handled, so the selection of x.hex has to
    // hold on this path too.
    EXPECT_EQ(app.state.CurrentFilePath, app.dir.file("x.hex").string());
    EXPECT_FALSE(app.state.EepromFile);
}

TEST(Verify, MismatchCancelledEndsBlankWithoutSound)
{
    test::BenchApp app;
    // FLASH addresses in the boxes count words, those in the file bytes: byte 0x24 is the low byte
    // of word 0x12, hence "Adr: 0012". The chip is erased, so it reads FF.
    test::write_file(app.dir.file("p.hex"), test::hex_image(0x24, {0x0C}));
    ASSERT_TRUE(app.start());
    open_file(app, "p.hex");
    app.ui.answer(MsgAnswer::Cancel);
    app.press(id::kVerify);
    ASSERT_TRUE(test::box_says(app.last_box(),
                               "Verify failed at Adr: 0012\n\n     File:    0C\n     Read: FF\n",
                               "Error"));
    EXPECT_EQ(app.last_box()->buttons, MsgButtons::OkCancel);
    EXPECT_EQ(app.activity().back(), "");
    EXPECT_EQ(app.ui.beeps, 0);
    // The flag Verify runs with is still set after the run was cancelled; the command does not put
    // it back at its end.
    EXPECT_TRUE(app.state.VerifyOnly);
}

TEST(Verify, AMatchingChipShowsOk)
{
    test::BenchApp app;
    // The same byte at the same address as in the mismatch test, now present on the chip, so the
    // chip's content alone decides the other outcome.
    app.chip().flash()[0x24] = 0x0C;
    test::write_file(app.dir.file("p.hex"), test::hex_image(0x24, {0x0C}));
    ASSERT_TRUE(app.start());
    open_file(app, "p.hex");
    app.press(id::kVerify);
    EXPECT_TRUE(app.boxes().empty());
    EXPECT_EQ(app.activity().back(), "OK");
    EXPECT_EQ(app.ui.beeps, 1);
}

// In lock mode 3 the chip's 0xFF answers would fail every byte of the file
// one box at a time, and let its 0xFF bytes pass: Verify says it cannot
// verify. Mode 2 verifies as ever.
TEST(Verify, ALockedPageModeChipIsNotVerified)
{
    // A programmed bit is 0: 0xFC has LB1 and LB2 programmed (mode 3), 0xFE has LB1 alone (mode
    // 2).
    for (int lock_byte : {0xFC, 0xFE}) {
        SCOPED_TRACE(lock_byte);
        test::BenchApp app;
        app.chip().flash()[0x24] = 0x0C;
        // This byte would match the 0xFF a locked chip answers, while the 0x0C before it would
        // not. The file holds both, so it covers the false pass and the false mismatch.
        app.chip().flash()[0x25] = 0xFF;
        app.chip().set_lock_bits(static_cast<uint8_t>(lock_byte));
        test::write_file(app.dir.file("p.hex"), test::hex_image(0x24, {0x0C, 0xFF}));
        ASSERT_TRUE(app.start());
        open_file(app, "p.hex");
        // With OK given to whatever is asked, a Verify that went on byte by byte would run to its
        // end and show further boxes. The count of one below tells the refusal from that.
        app.ui.default_answer = MsgAnswer::Ok;
        app.press(id::kVerify);
        if (lock_byte == 0xFE) {
            EXPECT_TRUE(app.boxes().empty());
            EXPECT_EQ(app.activity().back(), "OK");
            continue;
        }
        ASSERT_EQ(app.boxes().size(), 1u);
        EXPECT_EQ(app.last_box()->caption, "Error");
        EXPECT_EQ(app.last_box()->text,
                  "The chip is locked (lock bits LB1 and LB2 programmed): its FLASH and EEPROM "
                  "cannot be read.\nNothing was verified.\n"
                  "Erase all clears the lock bits together with the memories.\n");
        EXPECT_NE(app.activity().back(), "OK");
        EXPECT_EQ(app.ui.beeps, 0);
    }
}

TEST(Read, WritesTheDumpAndCanBeWrittenBack)
{
    test::BenchApp app("AT90S2313");
    app.chip().flash()[0] = 0x0C;
    app.chip().flash()[1] = 0x94;
    ASSERT_TRUE(app.start());
    app.press(id::kRead);
    EXPECT_EQ(app.activity().back(), "Readback.txt saved");
    EXPECT_EQ(app.ui.beeps, 1);
    std::string dump = test::read_file(app.dir.file("Readback.txt"));
    // Searching backwards from position 0 tests how the dump begins. Words are printed high byte
    // first, so the bytes 0C 94 appear as 940C; the next word is erased and shows FFFF.
    EXPECT_EQ(dump.rfind("FLASH-Memory:\r\n\r\n0000: 940C FFFF", 0), 0u);

    // The dump written into a fresh chip reproduces the FLASH; hex.tmp is gone afterwards.
    app.bench.insert_target("AT90S2313");
    app.bench.connect_parallel(0x378);
    // The dump is chosen like a program file. Write turns it back into a FLASH image, with hex.tmp
    // as its temporary file.
    open_file(app, "Readback.txt");
    app.press(id::kWrite);
    EXPECT_EQ(app.activity().back(), "OK");
    EXPECT_EQ(app.chip().flash()[0], 0x0C);
    EXPECT_EQ(app.chip().flash()[1], 0x94);
    EXPECT_FALSE(std::filesystem::exists(app.dir.file("hex.tmp")));
}

// A chip with FLASH and EEPROM content, read into Readback.txt, then a
// fresh chip whose EEPROM holds other bytes in its place.
struct DumpedChip {
    test::BenchApp app{"ATmega8"};
    std::vector<uint8_t> flash;
    std::vector<uint8_t> eeprom;

    // Leaves the test with the program started, the old chip's memories kept in `flash` and
    // `eeprom`, the fresh chip connected and the dump chosen as current file. The order matters:
    // the copies must be taken before fresh_chip() puts another chip in the socket.
    DumpedChip()
    {
        const auto code = pattern(300, 9);
        std::copy(code.begin(), code.end(), app.chip().flash().begin());
        const auto data = pattern(app.chip().eeprom().size(), 5);
        std::copy(data.begin(), data.end(), app.chip().eeprom().begin());
        // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor.
        // A failure here is recorded with EXPECT and the set-up runs on.
        EXPECT_TRUE(app.start());
        app.press(id::kRead);
        EXPECT_EQ(app.activity().back(), "Readback.txt saved");
        flash = app.chip().flash();
        eeprom = app.chip().eeprom();
        fresh_chip();
        open_file(app, "Readback.txt");
    }
    void fresh_chip()
    {
        app.bench.insert_target("ATmega8");
        app.bench.connect_parallel(0x378);
        // 0x3C is not the erased 0xFF, so an EEPROM left alone, one erased and one restored from
        // the dump can be told apart.
        std::fill(app.chip().eeprom().begin(), app.chip().eeprom().end(), 0x3C);
    }
    // Changes the dump on disk after the constructor has chosen it. That works because Write and
    // Verify read the file when they are pressed, not when it is opened.
    void edit_dump(const std::function<void(std::string&)>& edit)
    {
        std::string dump = test::read_file(app.dir.file("Readback.txt"));
        edit(dump);
        test::write_file(app.dir.file("Readback.txt"), dump);
    }
};

TEST(Read, WithTheEepromOptionTheDumpRestoresTheEepromToo)
{
    DumpedChip d;
    d.app.press(id::kProgramEepAfterHex);
    d.app.press(id::kWrite);
    EXPECT_TRUE(d.app.boxes().empty());
    EXPECT_EQ(d.app.activity().back(), "OK");
    // The whole memories are compared: the erased FLASH beyond the 300 pattern bytes has to come
    // back as well.
    EXPECT_EQ(d.app.chip().flash(), d.flash);
    EXPECT_EQ(d.app.chip().eeprom(), d.eeprom);
    EXPECT_FALSE(std::filesystem::exists(d.app.dir.file("hex.tmp")));
    EXPECT_FALSE(std::filesystem::exists(d.app.dir.file("eep.tmp")));

    // Checks the restored chip against the same dump before a byte is changed, so that the failure
    // below can be put down to that one byte.
    d.app.press(id::kVerify);
    EXPECT_TRUE(d.app.boxes().empty());
    EXPECT_EQ(d.app.activity().back(), "OK");

    // Verify compares the EEPROM as well: one byte changed on the chip is found.
    d.app.chip().eeprom()[0x1F3] ^= 0x40;
    d.app.ui.answer(MsgAnswer::Cancel);
    d.app.press(id::kVerify);
    ASSERT_TRUE(d.app.last_box());
    // EEPROM addresses count bytes, so 0x1F3 is shown as it is and not halved as a FLASH address
    // would be.
    EXPECT_NE(d.app.last_box()->text.find("01F3"), std::string::npos) << d.app.last_box()->text;
    EXPECT_NE(d.app.activity().back(), "OK");
    EXPECT_FALSE(std::filesystem::exists(d.app.dir.file("eep.tmp")));
}

// What was checked is what is written: the dump's image is written from
// memory, and a file put in the place of hex.tmp while the command runs (by
// a thread that swaps one in again and again) is never read.
TEST(Read, AFileSwappedInAtHexTmpDuringAWriteOfTheDumpIsNeverProgrammed)
{
    DumpedChip d;
    // Zeros differ both from the dump's pattern and from erased FLASH, so a single byte taken from
    // the swapped file would show in the comparisons below.
    test::write_file(d.app.dir.file("other.hex"), test::hex_image(0, std::vector<uint8_t>(64, 0x00)));
    std::atomic<bool> done{false};
    std::thread swapper([&] {
        const auto other = d.app.dir.file("other.hex");
        const auto swapped = d.app.dir.file("swapped.tmp");
        const auto hex_tmp = d.app.dir.file("hex.tmp");
        // Copying to a side name and then renaming puts a complete file at hex.tmp in one step, so
        // a reader would find a valid image there. Errors go into `ec` and are ignored, since the
        // command creates and removes the same name meanwhile and a failed round is simply tried
        // again.
        while (!done) {
            std::error_code ec;
            std::filesystem::copy_file(other, swapped, std::filesystem::copy_options::overwrite_existing, ec);
            std::filesystem::rename(swapped, hex_tmp, ec);
        }
    });
    d.app.press(id::kWrite);
    // The thread uses `d` by reference and must end before the checks. A failed ASSERT leaves the
    // test at once, and destroying a std::thread that was not joined ends the whole program.
    done = true;
    swapper.join();
    // Either the write went through with the dump's FLASH, or hex.tmp could
    // not be made at one of the times it is made and the run failed: before
    // the chip was touched (it stays erased) or after its FLASH was written
    // from memory. Never the swapped file.
    if (d.app.activity().back() == "OK") {
        EXPECT_EQ(d.app.chip().flash(), d.flash);
    } else {
        // A failed run is accepted for one reason, the temporary file that could not be made, and
        // with two states of the FLASH: the dump's or wholly erased. A mixture of the two fails.
        ASSERT_TRUE(d.app.last_box());
        EXPECT_EQ(d.app.last_box()->text.rfind("Cannot open output file.", 0), 0u) << d.app.last_box()->text;
        const std::vector<uint8_t> erased(d.app.chip().flash().size(), 0xFF);
        EXPECT_TRUE(d.app.chip().flash() == d.flash || d.app.chip().flash() == erased);
    }
}

TEST(Read, AChipThatStopsAnsweringDuringAWriteOfTheDumpLeavesNoHexTmp)
{
    DumpedChip d;
    // The limit is an absolute count, so the instructions already seen are added. 2000 more reach
    // into the FLASH work, which the address in the box confirms.
    d.app.chip().faults().pulled_off_after_instructions = d.app.chip().instructions_seen() + 2000;
    d.app.press(id::kWrite);
    ASSERT_TRUE(d.app.last_box());
    EXPECT_EQ(d.app.last_box()->text.rfind("No answer from the chip at FLASH Adr:", 0), 0u)
        << d.app.last_box()->text;
    EXPECT_NE(d.app.activity().back(), "OK");
    // The temporary file has to go on the failing path too, not just after a finished write.
    EXPECT_FALSE(std::filesystem::exists(d.app.dir.file("hex.tmp")));
}

TEST(Read, WithoutTheEepromOptionTheDumpWritesItsFlashOnly)
{
    DumpedChip d;
    d.app.press(id::kWrite);
    EXPECT_EQ(d.app.activity().back(), "OK");
    EXPECT_EQ(d.app.chip().flash(), d.flash);
    // The chip erase leaves the EEPROM erased where the bench's part erases it.
    EXPECT_NE(d.app.chip().eeprom(), d.eeprom);
    // The EEPROM already differs from the dump, and this changes it once more. Verify must still
    // say OK, because without the option it compares the FLASH alone.
    d.app.chip().eeprom()[0] ^= 1;
    d.app.press(id::kVerify);
    EXPECT_EQ(d.app.activity().back(), "OK");
}

// The line headed `heading` after `section` removed, as in an editor.
void delete_line(std::string& dump, const char* section, const char* heading)
{
    // The search starts at the section's title, since FLASH and EEPROM both have a line headed
    // 0008:. Adding 2 steps over the line break before the heading, so `line` is the heading's
    // first character. The heading must exist and another line must follow it.
    const std::size_t line = dump.find(std::string("\r\n") + heading, dump.find(section)) + 2;
    // The line goes together with its own line break: when it starts at 40 and its break is at 60,
    // the count is 60 + 2 - 40 = 22 characters, and the next heading moves up to 40.
    dump.erase(line, dump.find("\r\n", line) + 2 - line);
}

TEST(Read, AnEditedOrCutDumpIsRefusedBeforeTheChipIsTouched)
{
    // A line deleted in an editor: the words after it would be written 8
    // places low, and Verify would agree. A copy cut short would leave the
    // memory after the cut erased. The EEPROM section is read with the
    // EEPROM option only.
    struct Case {
        const char* what;
        bool eeprom_option;
        // Damages the dump's text in place. The FLASH cut keeps 30 characters: 2 of line break, 6
        // of heading and 22 of words, which is four words with their spaces and half of the fifth.
        // The spoilt EEPROM byte is at offset 7 from its heading, the second digit of the first
        // byte, and 'G' is no hex digit.
        std::function<void(std::string&)> edit;
        const char* text;
    } cases[] = {
        {"a FLASH line deleted", false, [](std::string& dump) { delete_line(dump, "FLASH", "0008: "); },
         "Wrong input file!\nThe FLASH line headed 0010: stands where 0008: belongs.\n"},
        {"cut within the FLASH", false, [](std::string& dump) { dump.resize(dump.find("\r\n0100: ") + 30); },
         "Wrong input file!\nThe dump ends within its FLASH lines.\n"},
        {"an EEPROM line deleted", true, [](std::string& dump) { delete_line(dump, "EEPROM", "0008: "); },
         "Wrong input file!\nThe EEPROM line headed 0010: stands where 0008: belongs.\n"},
        {"cut within an EEPROM byte", true, [](std::string& dump) { dump.resize(dump.size() - 1); },
         "Wrong input file!\n"},
        {"cut before the EEPROM", true, [](std::string& dump) { dump.resize(dump.find("EEPROM-Memory:")); },
         "Wrong input file!\nNo EEPROM-Memory: section follows the FLASH lines.\n"},
        {"an EEPROM byte spoilt", true,
         [](std::string& dump) { dump[dump.find("0100: ", dump.find("EEPROM")) + 7] = 'G'; },
         "Wrong input file!\n"},
        {"text after the EEPROM lines", true, [](std::string& dump) { dump += "\r\nchecked 2027\r\n"; },
         "Wrong input file!\nThe EEPROM lines are followed by checked 2027.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DumpedChip d;
        d.edit_dump(c.edit);
        // The cases with a damaged EEPROM section need the option, because the section is not
        // looked at without it. The FLASH cases must be refused with the option off.
        if (c.eeprom_option)
            d.app.press(id::kProgramEepAfterHex);
        d.app.bench.enable_trace(true);
        // Verify must refuse what Write refuses. Otherwise it would confirm a chip against a dump
        // whose words have moved.
        for (int button : {id::kWrite, id::kVerify}) {
            d.app.press(button);
            ASSERT_TRUE(test::box_says(d.app.last_box(), c.text, "Error"));
            EXPECT_NE(d.app.activity().back(), "OK");
        }
        // The dump is judged before the connection is made: the two commands together have sent no
        // instruction.
        EXPECT_TRUE(test::instructions_seen(d.app.bench).empty());
        EXPECT_FALSE(std::filesystem::exists(d.app.dir.file("hex.tmp")));
        EXPECT_FALSE(std::filesystem::exists(d.app.dir.file("eep.tmp")));
        // A dump with damaged FLASH lines stays unusable whatever the option says, so the last
        // step is for the EEPROM cases.
        if (!c.eeprom_option)
            continue;
        // With the option off the EEPROM section is not read: the FLASH alone is written, as before.
        d.app.press(id::kProgramEepAfterHex);
        // The FLASH lines of these dumps are whole, so the same file that was refused twice is now
        // written and matches the old chip.
        d.app.press(id::kWrite);
        EXPECT_EQ(d.app.activity().back(), "OK");
        EXPECT_EQ(d.app.chip().flash(), d.flash);
    }
}

TEST(Read, ADumpWhoseEepromExceedsThePartIsRefusedBeforeTheErase)
{
    DumpedChip d;
    // The added line is well formed and follows on from 01F8, so the dump itself reads correctly.
    // Its bytes have the addresses 512 to 519, while a part with 512 bytes ends at 511: the size
    // of the chip alone gives the reason to refuse.
    d.edit_dump([](std::string& dump) { dump += "\r\n0200: 01 02 03 04 05 06 07 08"; });
    d.app.press(id::kProgramEepAfterHex);
    const std::vector<uint8_t> before = d.app.chip().flash();
    // The two copies catch different errors. The fresh chip's FLASH is blank, so its copy shows
    // whether something was written; the EEPROM holds 0x3C, so its copy shows an erase as well.
    const std::vector<uint8_t> eeprom_before = d.app.chip().eeprom();
    d.app.press(id::kWrite);
    ASSERT_TRUE(d.app.last_box());
    EXPECT_NE(d.app.last_box()->text.find("beyond the EEPROM of this chip (512 bytes): nothing was written"),
              std::string::npos) << d.app.last_box()->text;
    EXPECT_EQ(d.app.chip().flash(), before);
    EXPECT_EQ(d.app.chip().eeprom(), eeprom_before);
    EXPECT_FALSE(std::filesystem::exists(d.app.dir.file("eep.tmp")));
}

// A copy cut right at the end of an EEPROM line looks whole; the part it
// was read from, known by its FLASH size, tells that bytes are missing.
TEST(Read, ADumpCutAtTheEndOfAnEepromLineIsRefusedBeforeTheErase)
{
    DumpedChip d;
    // The cut falls on the line break before the EEPROM's 0100 heading. Addresses 0000 to 00FF
    // remain, 256 of 512 bytes, and the last line is complete, so its form gives no hint of the
    // loss.
    d.edit_dump([](std::string& dump) { dump.resize(dump.find("\r\n0100: ", dump.find("EEPROM"))); });
    d.app.press(id::kProgramEepAfterHex);
    const std::vector<uint8_t> before = d.app.chip().flash();
    const std::vector<uint8_t> eeprom_before = d.app.chip().eeprom();
    // Both commands give the same reason and differ in the closing sentence, which has to name
    // what was left undone.
    for (int button : {id::kWrite, id::kVerify}) {
        d.app.press(button);
        ASSERT_TRUE(d.app.last_box());
        EXPECT_EQ(d.app.last_box()->text,
                  std::string("Wrong input file!\nThe dump's EEPROM lines end at 0100, short of the 512 bytes of "
                              "EEPROM a chip of its FLASH size has: the copy is cut short.\n") +
                      (button == id::kWrite ? "Nothing was written.\n" : "Nothing was verified.\n"));
        EXPECT_NE(d.app.activity().back(), "OK");
    }
    EXPECT_EQ(d.app.chip().flash(), before);
    EXPECT_EQ(d.app.chip().eeprom(), eeprom_before);
    EXPECT_FALSE(std::filesystem::exists(d.app.dir.file("eep.tmp")));
}

TEST(Read, ADumpThatCannotBeCreatedIsReported)
{
    test::BenchApp app;
    // A read-only dump is not replaced (a folder in its place: file_faults_test).
    test::write_file(app.dir.file("Readback.txt"), "kept");
    // Takes away the right to write, so the old dump can be read but must not be replaced.
    std::filesystem::permissions(app.dir.file("Readback.txt"), std::filesystem::perms::owner_read |
                                                                   std::filesystem::perms::group_read);
    ASSERT_TRUE(app.start());
    app.press(id::kRead);
    ASSERT_TRUE(app.last_box());
    EXPECT_EQ(app.last_box()->text, "Cannot open input file.\n");
    EXPECT_EQ(test::read_file(app.dir.file("Readback.txt")), "kept");
    // The whole list is searched, since "Readback.txt saved" would be just as wrong if another
    // text had followed it.
    const auto shown = app.activity();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Readback.txt saved"), 0);
}

// A page-mode part in lock mode 3 answers every read, echo and all, with
// 0xFF (or, as the datasheets leave it open, with the byte just received):
// Read says so before reading and keeps the dump of before. Lock mode 2 and
// the classic parts read as ever; a classic part locked in mode 3 is found
// at the connection ("Device locked!").
TEST(Read, ALockedPageModeChipKeepsTheOldDumpAndSaysSo)
{
    const std::string both =
        "The chip is locked (lock bits LB1 and LB2 programmed): its FLASH and EEPROM cannot be "
        "read.\nReadback.txt was not replaced.\n"
        "Erase all clears the lock bits together with the memories.\n";
    struct Case {
        const char* what;
        const char* part;
        // Programmed bits are 0. 0xFC is 1111 1100, LB1 and LB2; 0xFD is 1111 1101, LB2 alone;
        // 0xFE is 1111 1110, LB1 alone. 0xC0 clears the four bits above as well, and the box must
        // still be the one for LB1 and LB2.
        uint8_t lock_byte;        // 58 00 answer; classic parts: bit 0 LB1, bit 1 LB2 as well
        bool echo;                // locked reads answer the byte just received
        bool content;             // the chip holds a pattern, else it is erased
        std::string box;          // empty: the dump is saved
    } cases[] = {
        {"ATmega8, mode 3", "ATmega8", 0xFC, false, true, both},
        {"ATmega8, mode 3, reads echoed", "ATmega8", 0xFC, true, true, both},
        {"ATtiny2313, mode 3", "ATtiny2313", 0xFC, false, true, both},
        {"ATmega8, boot lock bits too", "ATmega8", 0xC0, false, true, both},
        // LB2 alone has no mode in the datasheets: an answer of nothing but
        // 0xFF is taken for the lock's.
        {"ATmega8, LB2 alone, all 0xFF", "ATmega8", 0xFD, false, false,
         "The chip is locked (lock bit LB2 programmed): it answered every read with 0xFF.\n"
         "Readback.txt was not replaced.\n"
         "Erase all clears the lock bits together with the memories.\n"},
        {"ATmega8, LB2 alone, content", "ATmega8", 0xFD, false, true, ""},
        {"ATmega8, mode 2", "ATmega8", 0xFE, false, true, ""},
        {"ATmega8, unlocked", "ATmega8", 0xFF, false, true, ""},
        {"AT90S8515, mode 2", "AT90S8515", 0xFE, false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::BenchApp app(c.part);
        const auto data = pattern(64, 0x21);
        // Without content the chip stays erased and gives 0xFF everywhere, the case in which an
        // LB2 lock cannot be told from blank memory.
        if (c.content)
            for (std::size_t i = 0; i < data.size(); ++i)
                app.chip().flash()[i] = data[i];
        app.chip().set_lock_bits(c.lock_byte);
        app.chip().locked_read_answer =
            c.echo ? sim::LockedReadAnswer::Echo : sim::LockedReadAnswer::AllOnes;
        const std::string old_dump = "FLASH-Memory:\r\n\r\n0000: 940C\r\n";
        test::write_file(app.dir.file("Readback.txt"), old_dump);
        ASSERT_TRUE(app.start());
        // Both snapshots are taken after the start, so what the start itself sends or creates is
        // not charged to Read.
        const uint64_t before = app.chip().instructions_seen();
        const auto files_before = files_in(app.dir.path());
        app.press(id::kRead);
        const auto shown = app.activity();
        const bool saved = std::count(shown.begin(), shown.end(), "Readback.txt saved") == 1;
        const std::string dump = test::read_file(app.dir.file("Readback.txt"));
        if (c.box.empty()) {
            EXPECT_TRUE(app.boxes().empty());
            EXPECT_TRUE(saved);
            // The first pattern bytes are 21 28 2F 36. Printed as words with the high byte first,
            // they give 2821 362F. This shows that real content was read and not the lock's 0xFF.
            EXPECT_EQ(dump.rfind("FLASH-Memory:\r\n\r\n0000: 2821 362F", 0), 0u) << dump.substr(0, 40);
            continue;
        }
        ASSERT_TRUE(test::box_says(app.last_box(), c.box, "Error"));
        EXPECT_FALSE(saved);
        EXPECT_EQ(dump, old_dump);
        // Comparing the names in the folder also finds a temporary file whose name the test does
        // not know.
        EXPECT_EQ(files_in(app.dir.path()), files_before) << "no temporary dump is left";
        // Reading the FLASH of one of these parts takes far more than 100 instructions, so a small
        // count shows that the lock bits were read first. The erased chip with LB2 alone is left
        // out: it must be read through before its answers are known to be nothing but 0xFF.
        if (c.content) {  // mode 3 is told before the memories are read
            EXPECT_LT(app.chip().instructions_seen() - before, 100u);
        }
    }
}

TEST(BulkErase, ClearsTheEepromOnly)
{
    test::BenchApp app;
    // The same value at the same address in both memories: the EEPROM's must go and the FLASH's
    // must stay.
    app.chip().eeprom()[7] = 0x42;
    app.chip().flash()[7] = 0x42;
    ASSERT_TRUE(app.start());
    app.press(id::kBulkEraseData);
    EXPECT_EQ(app.boxes()[0].text, "This Command Deletes Data Memory!");
    EXPECT_EQ(app.chip().eeprom()[7], 0xFF);
    EXPECT_EQ(app.chip().flash()[7], 0x42);
    EXPECT_EQ(app.activity().back(), "OK");
}

// In lock mode 3 a page-mode chip echoes every read: its EEPROM would seem
// erased while nothing was written. It is refused as Read refuses it.
TEST(BulkErase, RefusesAPageModeChipInLockMode3AndLeavesItsEeprom)
{
    test::BenchApp app;
    app.chip().eeprom()[7] = 0x42;
    app.chip().set_lock_bits(0xFC);
    ASSERT_TRUE(app.start());
    app.press(id::kBulkEraseData);
    // The first box is the warning that the command deletes data memory, answered by default so
    // that the command goes on; the second is the refusal.
    ASSERT_EQ(app.boxes().size(), 2u);
    EXPECT_EQ(app.boxes()[1].text, "The chip is locked (lock bits LB1 and LB2 programmed): its FLASH and EEPROM "
                                   "cannot be read.\nThe EEPROM was not erased.\nErase all clears the lock bits "
                                   "together with the memories.\n");
    EXPECT_NE(app.activity().back(), "OK");
    // The outcome is kept in the state as well as shown, so a caller can tell a locked chip from
    // other failures without reading the box.
    EXPECT_EQ(app.state.outcome.kind, OutcomeKind::Locked);
    EXPECT_EQ(app.chip().eeprom()[7], 0x42);
}

TEST(CommandLine, ASuccessfulWriteEndsTheProgramAndStoresTheSettings)
{
    test::BenchApp app;
    test::write_file(app.dir.file("fw.hex"), test::hex_image(0, {0x12, 0x34}));
    ASSERT_TRUE(app.start(app.dir.file("fw.hex").string()));
    EXPECT_TRUE(app.boxes().empty());
    EXPECT_EQ(app.chip().flash()[1], 0x34);
    // Given a file at the start, the program writes it and ends its window by itself, without a
    // box to wait for.
    EXPECT_TRUE(main_window_ended(app.state));
    // The settings are read after end_program(), which stores them. The path stands at offset 32,
    // and the size is checked first because substr() throws when its start lies beyond the end.
    end_program(app.state);
    std::string cfg = app.settings_bytes();
    std::string path = app.dir.file("fw.hex").string();
    ASSERT_GE(cfg.size(), 32 + path.size());
    EXPECT_EQ(cfg.substr(32, path.size()), path);
}

TEST(CommandLine, AFileWithoutKnownExtensionLeavesTheWindowOpenSilently)
{
    test::BenchApp app;
    test::write_file(app.dir.file("fw.zip"), "xx");
    ASSERT_TRUE(app.start(app.dir.file("fw.zip").string()));
    EXPECT_FALSE(main_window_ended(app.state));
    // Unlike a bad choice in File Open, which shows an error box, an unusable name on the command
    // line is passed over in silence and no file is selected.
    EXPECT_FALSE(app.state.FileSelected);
    EXPECT_TRUE(app.boxes().empty());
}

TEST(CommandLine, AFailedWriteKeepsTheProgramOpenUntilAWriteSucceeds)
{
    test::BenchApp app;
    app.chip().faults().miso = sim::MisoFault::StuckLow;
    test::write_file(app.dir.file("fw.hex"), test::hex_image(0, {0x12}));
    ASSERT_TRUE(app.start(app.dir.file("fw.hex").string()));
    EXPECT_FALSE(main_window_ended(app.state));
    EXPECT_EQ(app.last_box()->caption, "Error");
    app.chip().faults().miso = sim::MisoFault::None;
    // The command-line mode outlives the failure: once the wire is whole, a Write from the button
    // ends the window as the first one would have.
    app.press(id::kWrite);
    EXPECT_TRUE(main_window_ended(app.state));
}

TEST(FileSelection, TheLastFileIsOfferedAtTheNextStart)
{
    for (bool accept : {true, false}) {
        test::BenchApp app;
        test::write_file(app.dir.file("my prog.hex"), test::hex_image(0, {1}));
        {
            test::BenchApp first;  // a first run in another folder is not involved
        }
        ASSERT_TRUE(app.start());
        open_file(app, "my prog.hex");
        // Ends the first run so that its choice is in the settings file before the second run
        // reads it.
        end_program(app.state);

        // A second run of the program on the same bench, with its own state and UI. The answer is
        // queued before init_main_window(), which asks the question while it sets up the window.
        tavrik::AppState next;
        HeadlessUi ui2;
        ui2.answer(accept ? MsgAnswer::Ok : MsgAnswer::Cancel);
        Platform p2 = app.bench.platform(ui2);
        ASSERT_TRUE(process_start(next, p2));
        init_main_window(next, std::nullopt);
        ASSERT_EQ(ui2.boxes.size(), 1u);
        EXPECT_EQ(ui2.boxes[0].text, "Open 'my' ?");
        EXPECT_EQ(ui2.boxes[0].caption, "Tavrik");
        EXPECT_EQ(next.FileSelected, accept);
        // The answer is stored at once, before the second run ends: byte 29 of the settings is '1'
        // for a file that is selected and '0' after it was declined.
        EXPECT_EQ(app.settings_bytes()[29], accept ? '1' : '0');
    }
}

TEST(FileSelection, AnUnusableChoiceKeepsTheCurrentFile)
{
    test::BenchApp app;
    test::write_file(app.dir.file("a.hex"), test::hex_image(0, {1}));
    test::write_file(app.dir.file("notes.doc"), "x");
    ASSERT_TRUE(app.start());
    open_file(app, "a.hex");
    ASSERT_TRUE(app.state.FileSelected);
    // The file exists, but its extension is not one the program takes. The choice is reported and
    // a.hex stays selected; a missing file, tried next, must not replace it either.
    open_file(app, "notes.doc");
    ASSERT_TRUE(app.last_box());
    EXPECT_EQ(app.last_box()->caption, "Error");
    EXPECT_EQ(app.state.CurrentFileName, "a.hex");
    EXPECT_TRUE(app.state.FileSelected);
    open_file(app, "missing.hex");
    EXPECT_EQ(app.state.CurrentFileName, "a.hex");
    // The dialog was opened three times, also for the two choices that failed, and the third time
    // it still starts in the folder of a.hex.
    ASSERT_EQ(app.ui.file_requests.size(), 3u);
    EXPECT_EQ(app.ui.file_requests[2].initial_dir, app.dir.str());
    EXPECT_EQ(app.ui.file_requests[0].title, "Open a File");
    EXPECT_EQ(app.ui.file_requests[0].filter_label, "All programmable files");
}

TEST(FileSelection, TheExtensionIsFoundInTheFileNameAndThePathCutAfterIt)
{
    test::BenchApp app;
    // The folder's name contains ".hex". A search through the whole path would stop there, take
    // the file for a FLASH image and cut the path within the folder name.
    std::filesystem::create_directory(app.dir.file("a.hexfiles"));
    test::write_file(app.dir.file("a.hexfiles") / "b.eep", "x");
    test::write_file(app.dir.file("b.hex.bak"), "x");
    ASSERT_TRUE(app.start());
    app.ui.choose_file((app.dir.file("a.hexfiles") / "b.eep").string());
    app.press(id::kFileOpen);
    EXPECT_TRUE(app.state.EepromFile);
    EXPECT_EQ(app.state.CurrentFileName, "b.eep");
    open_file(app, "b.hex.bak");
    // The path is cut right after the extension found, so ".bak" is dropped from both path and
    // name.
    EXPECT_EQ(app.state.CurrentFilePath, app.dir.file("b.hex").string());
    EXPECT_EQ(app.state.CurrentFileName, "b.hex");
    EXPECT_FALSE(app.state.EepromFile);
}

TEST(FileSelection, APathTooLongForTavrikCfgLeavesTheStoredChoiceAlone)
{
    test::BenchApp app;
    test::write_file(app.dir.file("a.hex"), test::hex_image(0, {1, 2}));
    // A file whose full path (253 characters) is longer than tavrik.cfg
    // keeps, yet within what File > Open takes.
    const std::size_t folder_name = 253 - app.dir.path().string().size() - 2 - 5;
    // The length is made up of the test folder, two separators, the long folder and the five
    // characters of b.hex. With a test folder of 40 characters the long one gets 206: 40 + 1 + 206
    // + 1 + 5 = 253.
    auto deep = app.dir.path() / std::string(folder_name, 'd');
    std::filesystem::create_directories(deep);
    const auto long_file = deep / "b.hex";
    ASSERT_EQ(long_file.string().size(), 253u);
    ASSERT_GT(long_file.string().size(), kMaxStoredPathLength);
    test::write_file(long_file, test::hex_image(0, {3, 4}));
    ASSERT_TRUE(app.start());
    open_file(app, "a.hex");
    // The next start's question about a.hex was declined.
    std::string cfg = test::read_file(app.dir.file("tavrik.cfg"));
    // File Open has already stored the choice, without the program ending. The size is checked
    // before byte 29 is touched, the mark that says whether the stored file is selected.
    ASSERT_GT(cfg.size(), 29u);
    cfg[29] = '0';
    test::write_file(app.dir.file("tavrik.cfg"), cfg);

    app.ui.choose_file(long_file.string());
    app.press(id::kFileOpen);
    ASSERT_TRUE(app.last_box());
    EXPECT_EQ(app.last_box()->text, "Path too long to keep in 'tavrik.cfg' (at most 250 characters)!");
    // The file is used for this run, but a.hex is not marked selected in its place.
    EXPECT_TRUE(app.state.FileSelected);
    EXPECT_EQ(app.state.CurrentFilePath, long_file.string());
    // The settings must be unchanged to the last byte. Setting the mark to '1' without storing the
    // new path would select a.hex, which the user had declined.
    EXPECT_EQ(test::read_file(app.dir.file("tavrik.cfg")), cfg);
}

TEST(Verify, MismatchesLetPassWithOkAreNotReportedAsSuccess)
{
    test::BenchApp app;
    // Byte 0x10 is the low byte of word 8 and 0x11 its high byte. Neither value is 0xFF, so on the
    // erased chip both differ and give two boxes; the summary makes the third.
    test::write_file(app.dir.file("p.hex"), test::hex_image(0x10, {0x0C, 0x94}));
    ASSERT_TRUE(app.start());
    open_file(app, "p.hex");
    app.ui.default_answer = MsgAnswer::Ok;
    app.press(id::kVerify);
    // Both mismatches were shown, then how many bytes differ.
    ASSERT_EQ(app.boxes().size(), 3u);
    EXPECT_EQ(app.boxes()[1].caption, "Error");
    EXPECT_EQ(app.boxes()[2].caption, "Verify");
    EXPECT_EQ(app.boxes()[2].text.rfind("2 bytes differ", 0), 0u) << app.boxes()[2].text;
    // OK in a mismatch box means "go on", not "accept": the run still ends without "OK" and
    // without a beep.
    EXPECT_NE(app.activity().back(), "OK");
    EXPECT_EQ(app.ui.beeps, 0);
}

TEST(Write, AVerifyMismatchLetPassFailsTheWrite)
{
    test::BenchApp app;
    // A cell that never programs: the verify pass of the page-mode write finds it.
    app.chip().faults().stuck_cell = sim::StuckCell{sim::AvrMemory::Flash, 0x21, 0xFF};
    // The file wants 00 in both bytes of word 0x10. Byte 0x20 takes it, byte 0x21 stays at FF, so
    // one mismatch is reported.
    test::write_file(app.dir.file("p.hex"), test::hex_image(0x20, {0x00, 0x00}));
    ASSERT_TRUE(app.start());
    open_file(app, "p.hex");
    app.ui.default_answer = MsgAnswer::Ok;
    app.press(id::kWrite);
    // The mismatch is the last box of a Write; the count of differing bytes that ends a Verify
    // does not follow it.
    ASSERT_TRUE(test::box_says(app.last_box(),
                               "Verify failed at Adr: 0010\n\n     File:    00\n     Read: FF\n",
                               "Error"));
    EXPECT_NE(app.activity().back(), "OK");
}

TEST(Write, TheToolchainBuiltExampleProgramsTheChipByteExact)
{
    test::BenchApp app;
    const auto blink = test::source_dir() / "examples" / "blink";
    // Both files are copied into one folder under the same base name, which is how the companion
    // of blink.hex is found.
    for (const char* name : {"blink.hex", "blink.eep"})
        std::filesystem::copy_file(blink / name, app.dir.file(name));
    const auto image = test::read_bytes(blink / "blink.bin");
    // Guards against an empty or cut reference image, with which the comparison below would show
    // little.
    ASSERT_GT(image.size(), 1000u);
    ASSERT_TRUE(app.start());
    open_file(app, "blink.hex");
    app.press(id::kProgramEepAfterHex);
    app.press(id::kWrite);
    EXPECT_EQ(app.activity().back(), "OK");
    const auto& flash = app.chip().flash();
    // Runs over the whole FLASH, not just the image: what lies beyond the program must be erased.
    for (std::size_t i = 0; i < flash.size(); ++i)
        ASSERT_EQ(flash[i], i < image.size() ? image[i] : 0xFF) << "FLASH byte " << i;
    const auto eeprom_data = test::hex_bytes(test::read_file(blink / "blink.eep"));
    // With no data in the .eep the expected EEPROM would be blank, and the test would pass without
    // the companion having been written.
    ASSERT_FALSE(eeprom_data.empty());
    // The addresses in the file need not be contiguous, so its bytes are laid over an erased
    // EEPROM. The comparison then also covers the bytes the file does not mention.
    std::vector<uint8_t> expected(app.chip().eeprom().size(), 0xFF);
    for (auto [address, value] : eeprom_data)
        expected[address] = value;
    EXPECT_EQ(app.chip().eeprom(), expected);
}
