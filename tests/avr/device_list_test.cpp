/*
 * Checks how the text of the device list becomes the entries of the device box and the sizes of
 * the current chip. A typical fixture test writes a list into a fresh folder, runs
 * device_list_startup to fill the box, then looks a chip up by signature or by chosen name; both
 * ways end in lookup_device, which leaves its results in AppState. That state lives through the
 * whole test, so what one lookup leaves is visible to the next, and several expectations depend on
 * it. Other tests hold the shipped list against the bench's catalogue and the help page.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "avr/device_list.h"
#include "platform/clock.h"
#include "support/headless_ui.h"
#include "platform/os.h"
#include "bench/target/avr_parts.h"
#include "platform/text_file.h"
#include "support/bench_app.h"
#include "support/folder_app.h"
#include "support/temp_dir.h"
#include "tavrik/app/app_state.h"
#include "tavrik/app/tavrik_app.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;

namespace {

// A main window over a fresh start directory that holds the device list.
class DeviceList : public ::testing::Test, protected test::FolderApp {
protected:
    // The reference s is bound by its member initializer before this body runs, so it can be used
    // here although it is declared last.
    DeviceList() { s.MainWindow->set_checked(id::kAutodetection, true); }

    // Has to run before device_list_startup, which fills the box from this file.
    void write_list(const std::string& bytes) { test::write_file(dir.file(kDeviceListFile), bytes); }

    std::vector<std::string> box() const { return s.MainWindow->control(id::kDeviceBox).items; }
    std::string box_text() const { return s.MainWindow->text(id::kDeviceBox); }

    // The target answered with these signature bytes; Autodetection is on.
    int detect(const std::string& id_text)
    {
        // Set on each call, because an earlier choose() leaves the box unticked and the lookup
        // would then go by name.
        s.MainWindow->set_checked(id::kAutodetection, true);
        // Callers pass the six hex digits with a trailing blank, as in "1E9307 ".
        s.DeviceIdText = id_text;
        // Returns 0 when a line matched and 1 when none did or the list could not be opened.
        return lookup_device(s);
    }

    // The user unticks Autodetection and picks an entry of the device box.
    int choose(int index)
    {
        s.MainWindow->set_checked(id::kAutodetection, false);
        // An index of -1 stands for no entry picked; the lookup then returns 1.
        s.MainWindow->combo_set_cur_sel(id::kDeviceBox, index);
        return lookup_device(s);
    }

    AppState& s = state;
};

// Collects lines until read_list_line returns something other than 0, so whatever follows the
// point where reading ended is missing from the result. The file name is relative: the caller must
// hold a TempDir, which makes itself the current directory. The same AvrState may be passed again
// for the next input.
std::vector<std::string> read_all_lines(AvrState& s, const std::string& bytes)
{
    test::write_file("lines.txt", bytes);
    TextFile f("lines.txt", TextFile::Mode::Read);
    std::vector<std::string> lines;
    while (read_list_line(s, f) == 0) {
        // At most 98 characters of a line are kept, in elements 0 to 97, so these two stay zero
        // even for the longest line and the text is always terminated.
        EXPECT_EQ(s.LineBuffer[98], '\0');
        EXPECT_EQ(s.LineBuffer[99], '\0');
        lines.emplace_back(s.LineBuffer.data());
    }
    return lines;
}

} // namespace

TEST(ReadListLine, LineEndsAndWhatEndsTheReading)
{
    test::TempDir dir;
    AvrState s;
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // 98 characters to keep, then 14 that look like a device entry, then 188 more: 300 in all. If
    // the tail came back as a line of its own, a comment could turn into a device.
    const std::string long_comment = std::string(97, '-') + "x" + "ATmega8\t1E9307" + std::string(188, '-');
    // Inputs with a NUL inside are built with an explicit length, since a plain literal would stop
    // at the NUL. The literals after 0xFF and 0x1A are split because a hex escape takes in every
    // hex digit that follows, so "\xFFc" would be read as one number.
    const Case cases[] = {
        {"CR LF, lone CR and LF", "a\r\nb\rc\n", {"a", "b", "c"}},
        {"empty lines count", "\n\r\n\n", {"", "", ""}},
        {"last line without a line break", "a\nb", {"a"}},
        {"NUL inside a line ends it", std::string("ab\0cd\n", 6), {"ab", "cd"}},
        {"NUL first ends the list", std::string("a\n\0b\nc\n", 7), {"a"}},
        {"0xFF ends the list", "a\nb\xFF" "c\nd\n", {"a"}},
        {"0x1A ends the list", "a\n\x1A" "b\n", {"a"}},
        {"a 300-character line keeps its first 98", long_comment + "\nnext\n",
         {std::string(97, '-') + "x", "next"}},
        {"the rest of a long line still needs its end", long_comment, {}},
    };
    // One AvrState serves all the cases, so a line buffer or end condition left over from one
    // input would show up in the next.
    for (const auto& c : cases)
        EXPECT_EQ(read_all_lines(s, c.bytes), c.lines) << c.what;
}

TEST(ReadListLine, ClearsTheBufferBeforeEachLine)
{
    test::TempDir dir;
    AvrState s;
    // Filler that no line contains, so a byte that was not cleared is visible.
    s.LineBuffer.fill('#');
    test::write_file("lines.txt", "long line\nab\n");
    TextFile f("lines.txt", TextFile::Mode::Read);
    ASSERT_EQ(read_list_line(s, f), 0);
    ASSERT_EQ(read_list_line(s, f), 0);
    // The first line, "long line", has nine characters and "ab" only two. Without clearing, "ng
    // line" would still stand behind them.
    EXPECT_EQ(std::string(s.LineBuffer.data(), 10), std::string("ab\0\0\0\0\0\0\0\0", 10));
    EXPECT_EQ(read_list_line(s, f), -1);
}

TEST_F(DeviceList, TheShippedListFillsTheBoxAndDescribesTheParts)
{
    std::filesystem::copy_file(test::source_dir() / "data" / kDeviceListFile, dir.file(kDeviceListFile));
    device_list_startup(s);
    // No message and a window still open together mean that the list was opened; the checks below
    // make no sense otherwise.
    ASSERT_TRUE(ui.boxes.empty());
    ASSERT_FALSE(s.MainWindow->ended());
    const auto names = box();
    // Only a lower bound; the exact number of device lines is compared with the bench's catalogue
    // in TheHelpPageNamesEveryListedChip.
    ASSERT_GE(names.size(), 25u);
    EXPECT_EQ(box_text(), names[0]);

    struct Part {
        const char* id;
        const char* name;
        int32_t flash_words;
        bool page_mode;
        int32_t page_words;
        int32_t page_shift;
        int32_t eeprom;
    };
    // Flash is counted in 16-bit words, EEPROM in bytes: the 8 KB of an ATmega8 are 4096 words.
    // The page shift is the base-2 logarithm of the page size in words, so 32 words go with 5.
    const Part parts[] = {
        {"1E9307 ", "ATmega8/8A", 4096, true, 32, 5, 512},
        {"1E9101 ", "AT90S2313", 1024, false, 0, 0, 128},
        {"1E9007 ", "ATtiny13", 512, true, 16, 4, 64},
        {"1E950F ", "ATmega328P/clone", 16384, true, 64, 6, 1024},
        // The ATmega128 whole, and a part above 128 KB.
        {"1E9702 ", "ATmega128/128A", 65536, true, 128, 7, 4096},
        {"1E9801 ", "ATmega2560", 131072, true, 128, 7, 4096},
    };
    for (const auto& p : parts) {
        // A byte-mode line leaves PageWords alone. Without this reset the AT90S2313 would show the
        // 32 words of the ATmega8 looked up before it, not 0.
        s.PageWords = 0;
        ASSERT_EQ(detect(p.id), 0) << p.name;
        EXPECT_EQ(box_text(), p.name);
        EXPECT_TRUE(s.DeviceFound);
        EXPECT_EQ(s.FlashWords, p.flash_words) << p.name;
        EXPECT_EQ(s.PageMode, p.page_mode) << p.name;
        EXPECT_EQ(s.PageWords, p.page_words) << p.name;
        EXPECT_EQ(s.PageShift, p.page_shift) << p.name;
        EXPECT_EQ(s.EepromBytes, p.eeprom) << p.name;
    }

    // Every entry of the box finds its own line again when chosen by hand,
    // with sizes in reach and a page shift that fits its page size.
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        s.PageWords = 0;
        ASSERT_EQ(choose(i), 0) << names[i];
        EXPECT_GT(s.FlashWords, 0) << names[i];
        EXPECT_LE(s.FlashWords, 131072) << names[i];
        EXPECT_GT(s.EepromBytes, 0) << names[i];
        // With PageWords cleared first, a byte-mode part leaves 0 there and the right side is
        // false. A paged part has to satisfy, for example, 64 == 1 << 6.
        EXPECT_EQ(s.PageMode, s.PageWords > 0 && (s.PageWords == (1 << s.PageShift))) << names[i];
    }
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(DeviceList, TheBoxListsDeviceLinesOnlySortedAndNamedUpToTheirTab)
{
    // A line counts only if it begins with a capital AT and has a line end. That drops the
    // comment, the lower-case at90s2313, the ATmega16 behind a blank, the empty line and the
    // unterminated ATlast.
    write_list("; comment mentioning ATmega8\n"
               "ATtiny12\t1E9005\t1024\t0\t0\t0\tB:0\t64\n"
               "at90s2313\t1E9101\t2048\t0\t0\t0\tB:0\t128\n"
               " ATmega16\t1E9403\t16k\t64\t0\t1\tP:6\t512\n"
               "\n"
               "AT90S1200\t\t1E9001\t1024\t0\t0\t0\tB:0\t64\n"
               "ATmega8;1E9307\t8k\t32\t0\t1\tP:5\t512\n"
               "ATdup\t1E9999\t1024\t0\t0\t0\tB:0\t64\n"
               "ATdup\t1E9998\t2048\t0\t0\t0\tB:0\t128\n"
               "ATlast\t1E9997\t1024\t0\t0\t0\tB:0\t64");
    device_list_startup(s);
    // Duplicates are both kept, and a semicolon does not end the shown name, so that entry runs on
    // to its first tab.
    EXPECT_EQ(box(), (std::vector<std::string>{"AT90S1200", "ATdup", "ATdup", "ATmega8;1E9307", "ATtiny12"}));
    EXPECT_EQ(s.MainWindow->combo_cur_sel(id::kDeviceBox), 0);
    EXPECT_EQ(box_text(), "AT90S1200");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(DeviceList, DetectionMatchesTheCodeExactlyAndTheFirstLineWins)
{
    // ATlower, ATshort and ATlast are near misses: lower-case digits, a signature one digit short,
    // and a last line without its line end. ATfirst and ATsecond share one signature.
    write_list("ATlower\t1e93aa\t1024\t0\t0\t0\tB:0\t64\n"
               "ATshort\t1E93B\t1024\t0\t0\t0\tB:0\t64\n"
               "ATfirst\t1E93C0\t2k\t0\t0\t0\tB:0\t1K\n"
               "ATsecond\t1E93C0\t4096\t0\t0\t0\tB:0\t256\n"
               "ATlast\t1E93D0\t1024\t0\t0\t0\tB:0\t64");
    device_list_startup(s);

    // Sizes that no line yields, so a lookup that wrote them without a match would be noticed.
    s.FlashWords = 111;
    s.EepromBytes = 222;
    s.DeviceFound = true;
    // "1E93B  " fills the missing digit of ATshort with a blank and still must not match. A miss
    // clears DeviceFound but leaves the sizes of the previous device in place.
    for (const char* id : {"1E93AA ", "1E93B0 ", "1E93B  ", "1E93D0 ", ""}) {
        EXPECT_EQ(detect(id), 1) << id;
        EXPECT_FALSE(s.DeviceFound) << id;
        EXPECT_EQ(s.FlashWords, 111) << id;
        EXPECT_EQ(s.EepromBytes, 222) << id;
    }

    // Were the later line to win, the flash would be 4096 / 2 = 2048 words and the EEPROM 256
    // bytes.
    ASSERT_EQ(detect("1E93C0 "), 0);
    EXPECT_EQ(box_text(), "ATfirst");
    EXPECT_EQ(s.SelectedDeviceIndex, s.MainWindow->combo_cur_sel(id::kDeviceBox));
    EXPECT_EQ(s.FlashWords, 1024);  // 2k bytes
    EXPECT_EQ(s.EepromBytes, 1024); // 1K
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(DeviceList, SizesAndPageGeometryFromTheFields)
{
    // The fields are name, signature, flash bytes, page words, one not checked here, page mode, a
    // shift behind a colon, and EEPROM bytes. Order matters for ATnine and ATinherit, which have
    // to stay neighbours for the inherited shift.
    write_list("ATk\t1E9001\t2k\t0\t0\t0\tB:0\t512\n"
               "ATplain\t1E9002\t2048\t0\t0\t0\tB:0\t512\n"
               "ATscaled\t1E9003\t 8K\t 32\t0\t1\tP:5\t4k\n"
               "ATbyte\t1E9004\t1024\t64\t0\t0\tB:3\t64\n"
               "ATpage\t1E9005\t8192\t32\t0\t1\tx:5\t512\n"
               "ATshift\t1E9006\t8192\t64\t0\t2\tP:6\t512\n"
               "ATnine\t1E900A\t8192\t64\t0\t1\tQ:9\t512\n"
               "ATinherit\t1E9007\t8192\t64\t0\t1\tnone\t512\n"
               "ATsemi\t1E9008;16384;64;0;1;P:12;1024\n"
               "ATempty\t1E9009\t\t\t\t0\t\t\n");
    device_list_startup(s);
    struct Case {
        const char* id;
        int32_t flash_words;
        bool page_mode;
        int32_t page_words;
        int32_t page_shift;
        int32_t eeprom;
    };
    // PageWords is preset to 99 before each lookup: byte-mode lines leave it.
    const Case cases[] = {
        {"1E9001 ", 1024, false, 99, 0, 512},
        {"1E9002 ", 1024, false, 99, 0, 512},
        {"1E9003 ", 4096, true, 32, 5, 4096},
        {"1E9004 ", 512, false, 99, 3, 64},
        {"1E9005 ", 4096, true, 32, 5, 512},
        {"1E9006 ", 4096, true, 64, 6, 512},
        // No ':' in its own field: the shift of the line examined just before
        // it (ATnine, not a match) stays.
        {"1E9007 ", 4096, true, 64, 9, 512},
        {"1E9008 ", 8192, true, 64, 12, 1024},
    };
    for (const auto& c : cases) {
        s.PageWords = 99;
        ASSERT_EQ(detect(c.id), 0) << c.id;
        EXPECT_EQ(s.FlashWords, c.flash_words) << c.id;
        EXPECT_EQ(s.PageMode, c.page_mode) << c.id;
        EXPECT_EQ(s.PageWords, c.page_words) << c.id;
        EXPECT_EQ(s.PageShift, c.page_shift) << c.id;
        EXPECT_EQ(s.EepromBytes, c.eeprom) << c.id;
    }

    // Empty size fields keep the sizes found before, unchanged however
    // often the device is looked up.
    ASSERT_EQ(detect("1E9002 "), 0);
    // Repeated because the kept flash size is already in words: halving it again on each lookup
    // would give 512, then 256, then 128.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(detect("1E9009 "), 0);
        EXPECT_EQ(s.FlashWords, 1024);
        EXPECT_EQ(s.EepromBytes, 512);
        EXPECT_FALSE(s.PageMode);
    }
}

TEST_F(DeviceList, ADetectedDeviceIsShownUnderItsOwnName)
{
    // ATmega8 sorts first; a plain prefix search from the second entry would
    // land on ATmega8515.
    write_list("ATmega8515\t1E9306\t8192\t32\t0\t1\tP:5\t512\n"
               "ATmega8\t\t1E9307\t8192\t32\t0\t1\tP:5\t512\n");
    device_list_startup(s);
    ASSERT_EQ(box(), (std::vector<std::string>{"ATmega8", "ATmega8515"}));
    // Moves the selection off the right entry, so the lookup itself has to bring it back to 0.
    s.MainWindow->combo_set_cur_sel(id::kDeviceBox, 1);
    ASSERT_EQ(detect("1E9307 "), 0);
    EXPECT_EQ(box_text(), "ATmega8");
    EXPECT_EQ(s.SelectedDeviceIndex, 0);
    ASSERT_EQ(detect("1E9306 "), 0);
    EXPECT_EQ(box_text(), "ATmega8515");
    EXPECT_EQ(s.SelectedDeviceIndex, 1);
}

TEST_F(DeviceList, ChoosingByHandMatchesTheNameAndNeverSetsDeviceFound)
{
    // The duplicate names differ in size, 512 against 2048 words, which tells the line that was
    // used.
    write_list("ATdup\t1E9999\t1024\t0\t0\t0\tB:0\t64\n"
               "ATdup\t1E9998\t4096\t0\t0\t0\tB:0\t256\n"
               "ATmega8;1E9307\t8k\t32\t0\t1\tP:5\t512\n"
               "ATother\t1E9001\t2048\t0\t0\t0\tB:0\t128\n");
    device_list_startup(s);
    ASSERT_EQ(box(), (std::vector<std::string>{"ATdup", "ATdup", "ATmega8;1E9307", "ATother"}));

    // This is the signature of ATother, so a lookup that still went by signature would give 1024
    // words and not 512.
    s.DeviceIdText = "1E9001 ";  // the signature plays no part now
    for (int index : {0, 1}) {
        ASSERT_EQ(choose(index), 0);
        EXPECT_EQ(s.FlashWords, 512);  // the first ATdup line, whichever entry
        // The selection stays on the entry picked, even though the sizes come from the line of the
        // other one.
        EXPECT_EQ(s.SelectedDeviceIndex, index);
        EXPECT_FALSE(s.DeviceFound);
    }
    ASSERT_EQ(choose(3), 0);
    EXPECT_EQ(s.FlashWords, 1024);
    EXPECT_EQ(s.EepromBytes, 128);

    // A name ended by ';' is shown with the rest of its line and never matches.
    EXPECT_EQ(choose(2), 1);
    EXPECT_EQ(s.FlashWords, 1024);
    EXPECT_EQ(choose(-1), 1);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(DeviceList, LookupReadsTheListOfTheStartDirectory)
{
    write_list("ATmega8\t\t1E9307\t8192\t32\t0\t1\tP:5\t512\n");
    device_list_startup(s);
    // Declared after the start, so the start directory is already settled when the current one
    // changes.
    test::TempDir elsewhere;  // now the current directory, without a list
    EXPECT_EQ(detect("1E9307 "), 0);
    // The lookup goes back to the start directory and stays there, which later relative paths in
    // the process will notice.
    EXPECT_EQ(std::filesystem::current_path(), dir.path());
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(DeviceList, AListThatCannotBeOpenedForUpdateEndsTheStart)
{
    for (bool read_only : {false, true}) {
        SCOPED_TRACE(read_only ? "read-only" : "missing");
        // A window that has ended stays ended, so each round needs a new one. Replacing it
        // destroys the old dialog, and MainWindow must be pointed at the new one before anything
        // uses it.
        s.window = std::make_unique<DialogModel>(main_window_resource());
        s.MainWindow = s.window.get();
        ui.boxes.clear();
        // In the first round there is no file yet; remove then just returns false.
        std::filesystem::remove(dir.file(kDeviceListFile));
        if (read_only) {
            write_list("ATmega8\t\t1E9307\t8192\t32\t0\t1\tP:5\t512\n");
            // The list can still be read but not written, which is enough to fail an opening for
            // update.
            std::filesystem::permissions(dir.file(kDeviceListFile), std::filesystem::perms::owner_read |
                                                                        std::filesystem::perms::group_read);
        }
        device_list_startup(s);
        // Exactly one message: had the start gone on to fill the box, the missing list would have
        // been reported a second time.
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, "Open Error 'tavrik.ini !'");
        EXPECT_EQ(ui.boxes[0].caption, "Error!");
        EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::Ok);
        EXPECT_FALSE(ui.boxes[0].owned);
        EXPECT_TRUE(s.MainWindow->ended());
        EXPECT_EQ(s.MainWindow->end_result(), 1);
        // Holds for the read-only list too, although its line could have been read.
        EXPECT_TRUE(box().empty());
        // Write permission is given back because Windows can refuse to delete a read-only file.
        if (read_only)
            std::filesystem::permissions(dir.file(kDeviceListFile), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
    }
}

TEST_F(DeviceList, AListThatDisappearsLaterIsReported)
{
    // Called directly, without device_list_startup, whose own check would end the program before
    // the box is filled. No list was written, so the opening fails here.
    fill_device_list(s);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Open Error tavrik.ini !");
    EXPECT_EQ(ui.boxes[0].caption, "Error!");
    EXPECT_FALSE(ui.boxes[0].owned);
    EXPECT_TRUE(box().empty());
    EXPECT_FALSE(s.MainWindow->ended());  // filling the box alone goes on

    s.FlashWords = 333;
    s.DeviceFound = true;
    // Unlike filling the box, a lookup without its list ends the main window with result 1, and
    // the sizes stay as they were.
    EXPECT_EQ(detect("1E9307 "), 1);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, "Open Error tavrik.ini !");
    EXPECT_EQ(ui.boxes[1].caption, "Error!");
    EXPECT_TRUE(s.MainWindow->ended());
    EXPECT_EQ(s.MainWindow->end_result(), 1);
    EXPECT_EQ(s.FlashWords, 333);
}

// The shipped list against the bench's own datasheet catalogue: Check on
// every catalogued part names it and makes its true sizes current.
TEST(ShippedDeviceList, CheckIdentifiesEveryPartOnTheBench)
{
    for (const auto& part : sim::avr_parts()) {
        const std::string name(part.name);
        SCOPED_TRACE(name);
        test::BenchApp app(name);
        ASSERT_TRUE(app.start());
        app.press(id::kCheck);
        EXPECT_TRUE(app.boxes().empty()) << (app.boxes().empty() ? "" : app.boxes().back().text);
        // Stops the test here, since back() on an empty container is undefined.
        ASSERT_FALSE(app.activity().empty());
        EXPECT_EQ(app.activity().back(), "OK");
        // The part's line, which may name others of its signature (ATmega8/8A).
        EXPECT_TRUE(names_part(app.window().text(id::kDeviceBox), name)) << app.window().text(id::kDeviceBox);
        const AppState& s = app.state;
        EXPECT_TRUE(s.DeviceFound);
        // The catalogue counts bytes and the state counts words, so 8192 becomes 4096.
        EXPECT_EQ(s.FlashWords, static_cast<int32_t>(part.flash_bytes / 2));
        EXPECT_EQ(s.EepromBytes, static_cast<int32_t>(part.eeprom_bytes));
        EXPECT_EQ(s.PageMode, part.page_mode());
        // Byte-mode lines leave PageWords untouched, so there is nothing to compare for them.
        if (part.page_mode()) {
            EXPECT_EQ(s.PageWords, part.page_words);
            EXPECT_EQ(1 << s.PageShift, part.page_words);
        }
    }
}

// The help page's list of supported chips names every device line of the
// shipped list as a word of its own (ATmega8 inside ATmega8515 does not count).
TEST(ShippedDeviceList, TheHelpPageNamesEveryListedChip)
{
    const std::string list = test::read_file(test::source_dir() / "data" / kDeviceListFile);
    const std::string help = test::read_file(test::source_dir() / "data" / "tavrik-hlp.htm");
    // If the page has no such id, find returns npos and substr throws, which fails the test
    // instead of searching the wrong text.
    const std::string chips = help.substr(help.find("id=\"chips\""));
    // The cast is needed because isalnum is undefined for negative values, which a plain char
    // above 0x7F can have.
    const auto is_name_char = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    std::size_t names = 0;
    for (std::size_t pos = 0; pos < list.size();) {
        const std::size_t end = list.find('\n', pos);
        // On a last line without a line break end is npos; the huge count is then cut to what
        // remains, and the next statement ends the loop.
        const std::string line = list.substr(pos, end - pos);
        pos = end == std::string::npos ? list.size() : end + 1;
        if (line.rfind("AT", 0) != 0)
            continue;
        ++names;
        // Each part a line names (ATmega8 and ATmega8A for ATmega8/8A).
        for (const std::string& name : part_names(line.substr(0, line.find('\t')))) {
            bool found = false;
            // Tries every occurrence until one stands alone. "ATmega8" inside "ATmega8515" is
            // followed by a 5 and is passed over; the tests against 0 and the size keep the
            // neighbour lookups within the text.
            for (std::size_t at = chips.find(name); at != std::string::npos && !found;
                 at = chips.find(name, at + 1))
                found = (at == 0 || !is_name_char(chips[at - 1])) &&
                        (at + name.size() >= chips.size() || !is_name_char(chips[at + name.size()]));
            EXPECT_TRUE(found) << name << " is not among the help page's supported chips";
        }
    }
    EXPECT_EQ(names, sim::avr_parts().size()) << "one device line per part of the bench";
}

TEST(ShippedDeviceList, WithoutTheListTheProgramEndsAndStillStoresItsSettings)
{
    test::BenchApp app;
    // Has to come before start(), which opens the list.
    std::filesystem::remove(app.dir.file(kDeviceListFile));
    ASSERT_TRUE(app.start());
    ASSERT_EQ(app.boxes().size(), 1u);
    EXPECT_EQ(app.boxes()[0].text, "Open Error 'tavrik.ini !'");
    EXPECT_EQ(app.boxes()[0].caption, "Error!");
    EXPECT_FALSE(app.boxes()[0].owned);
    EXPECT_TRUE(main_window_ended(app.state));
    // The settings are compared only after this call, which runs although the start has failed.
    end_program(app.state);
    EXPECT_EQ(app.settings_bytes(), std::string("0378\0\0\0\0", 8));
}

// A size beyond what the addresses reach (FLASH 256 KB, EEPROM 64 KB) is a
// typo: it is capped with a warning, once, instead of starting a read of hours.
TEST_F(DeviceList, SizesBeyondSixteenBitAddressingAreCappedWithAWarning)
{
    // 999999k is 1023998976 bytes and 99999k is 102398976, the numbers the warnings quote. ATfit
    // lies exactly on both limits, which are still allowed.
    write_list("ATbig\t1E9999\t999999k\t0\t0\t0\tB:0\t99999k\n"
               "ATfit\t1E9998\t256k\t0\t0\t0\tB:0\t64k\n");
    device_list_startup(s);
    ASSERT_EQ(detect("1E9999 "), 0);
    // The cap applies to bytes before halving: 262144 / 2 = 131072 words.
    EXPECT_EQ(s.FlashWords, 131072);
    EXPECT_EQ(s.EepromBytes, 65536);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "tavrik.ini: the FLASH size of ATbig (1023998976 bytes) is beyond the 256 KB "
                                "the programming instructions reach; 256 KB are used.");
    EXPECT_EQ(ui.boxes[0].caption, "Warning:");
    EXPECT_EQ(ui.boxes[1].text, "tavrik.ini: the EEPROM size of ATbig (102398976 bytes) is beyond the 64 KB "
                                "the programming instructions reach; 64 KB are used.");
    // The next connection to the same chip does not ask again; the sizes that fit pass unchanged.
    ASSERT_EQ(detect("1E9999 "), 0);
    EXPECT_EQ(ui.boxes.size(), 2u);
    ASSERT_EQ(detect("1E9998 "), 0);
    EXPECT_EQ(s.FlashWords, 131072);
    EXPECT_EQ(s.EepromBytes, 65536);
    EXPECT_EQ(ui.boxes.size(), 2u);
}
