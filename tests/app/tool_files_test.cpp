// HEX files as other tools write them (avr-gcc/avr-objcopy and srecord's
// srec_cat), written, verified and refused through the window's buttons.
// What the chip holds afterwards is compared byte for byte with the image
// srec_cat makes of the same file (gaps filled with FF).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "runs/dump_text.h"
#include "runs/readback.h"
#include "support/bench_app.h"
#include "support/box_checks.h"
#include "support/hex_records.h"
#include "imagefile/elf/elf_sections.h"
#include "tavrik/app/tavrik_app.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;

namespace {

std::filesystem::path tool_file(const std::string& name)
{
    return std::filesystem::path(TAVRIK_TOOL_FILES) / name;
}

#define SKIP_WITHOUT_TOOLS()                                                                   \
    if (std::string(TAVRIK_TOOL_FILES).empty())                                                \
    GTEST_SKIP() << "avr-gcc and srec_cat are needed to make these files"

// The chip's files as the bench keeps them.
struct ChipFiles {
    std::vector<unsigned char> flash;
    std::vector<unsigned char> eeprom;
    bool operator==(const ChipFiles&) const = default;
};

ChipFiles chip_files(test::BenchApp& app)
{
    const auto folder = app.dir.file("chip");
    EXPECT_EQ(app.bench.save_target(folder.string()), "");
    return {test::read_bytes(folder / "flash.bin"), test::read_bytes(folder / "eeprom.bin")};
}

// Copies a tool-made file into the start folder under `name` and opens it.
void open_tool_file(test::BenchApp& app, const std::string& file, const std::string& name)
{
    std::filesystem::copy_file(tool_file(file), app.dir.file(name),
                               std::filesystem::copy_options::overwrite_existing);
    app.ui.choose_file(app.dir.file(name).string());
    app.press(id::kFileOpen);
}

// Presses `button` and tells whether the command ended in "OK" with no box
// shown but the `questions` it asks first.
::testing::AssertionResult ends_ok(test::BenchApp& app, int button, std::size_t questions = 0)
{
    const std::size_t boxes = app.boxes().size() + questions;
    app.press(button);
    if (app.boxes().size() != boxes)
        return ::testing::AssertionFailure() << app.last_box()->caption << ": " << app.last_box()->text;
    if (app.activity().back() != "OK")
        return ::testing::AssertionFailure() << "the activity line ended with " << app.activity().back();
    return ::testing::AssertionSuccess();
}

// A chip that holds something else already, so that any write or erase shows.
void fill_with_leftovers(sim::AvrTarget& chip)
{
    for (std::size_t i = 0; i < chip.flash().size(); ++i)
        chip.flash()[i] = static_cast<uint8_t>(i * 13 + 5);
    for (std::size_t i = 0; i < chip.eeprom().size(); ++i)
        chip.eeprom()[i] = static_cast<uint8_t>(i * 3 + 1);
}

// Presses Read and returns the dump it saved, with no box shown.
std::string read_back(test::BenchApp& app)
{
    const std::size_t boxes = app.boxes().size();
    app.press(id::kRead);
    EXPECT_EQ(app.boxes().size(), boxes);
    EXPECT_EQ(app.activity().back(), "Readback.txt saved");
    return test::read_file(app.dir.file(kReadbackFile));
}

// The FLASH words of a chip image, low byte first.
std::vector<uint16_t> words_of(const std::vector<unsigned char>& image)
{
    std::vector<uint16_t> words(image.size() / 2);
    for (std::size_t w = 0; w < words.size(); ++w)
        words[w] = static_cast<uint16_t>(image[2 * w] | (image[2 * w + 1] << 8));
    return words;
}

// The number of the line of `text` that is `record` (from 1), 0 when absent.
int line_of(const std::string& text, const std::string& record)
{
    int line = 1;
    for (std::size_t pos = 0; pos < text.size(); ++line) {
        const std::size_t end = text.find('\n', pos);
        std::string l = text.substr(pos, end - pos);
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        if (l == record)
            return line;
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    return 0;
}

} // namespace

TEST(ToolFiles, FlashFilesOfTheToolsAreWrittenAndVerifiedByteExact)
{
    SKIP_WITHOUT_TOOLS();
    struct Case {
        const char* file;
        const char* image;
        const char* what;
    } cases[] = {
        {"boot.hex", "boot.bin", "avr-objcopy bootloader with a start-address record (03)"},
        {"merged.hex", "merged.bin", "srec_cat merge of application and bootloader (04, 05)"},
        {"blink-srec.hex", "blink-srec.bin", "srec_cat rewrite of the example (04 first)"},
        {"long.hex", "long.bin", "srec_cat records of 255 bytes"},
    };
    for (const char* part : {"ATmega8", "AT90S8515"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(part) + ", " + c.what);
            test::BenchApp app(part);
            fill_with_leftovers(app.chip());
            ASSERT_TRUE(app.start());
            open_tool_file(app, c.file, "firmware.hex");
            EXPECT_TRUE(ends_ok(app, id::kWrite));
            EXPECT_EQ(chip_files(app).flash, test::read_bytes(tool_file(c.image)));
            EXPECT_TRUE(ends_ok(app, id::kVerify));
        }
    }
}

TEST(ToolFiles, AFileAddressingBeyond64KIsRefusedNamingTheRecordWithTheChipUnchanged)
{
    SKIP_WITHOUT_TOOLS();
    // avr-objcopy writes a program at 0x1E000 with a segment record (02);
    // srec_cat writes the same program twice, the second 64 KB higher, with
    // upper-address records (04): the first part alone would fit.
    struct Case {
        const char* file;
        const char* record;
    } cases[] = {{"far-segment.hex", ":020000021000EC"}, {"far-linear.hex", ":020000040001F9"}};
    for (const char* part : {"ATmega8", "AT90S8515", "ATmega644P"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(part) + ", " + c.file);
            const std::string text = test::read_file(tool_file(c.file));
            const int line = line_of(text, c.record);
            ASSERT_GT(line, 0);
            const std::string expected = "The file addresses memory beyond 64 KB:\nrecord " + std::to_string(line) +
                                         ", " + std::string(c.record).substr(0, 13) + "\n";

            test::BenchApp app(part);
            fill_with_leftovers(app.chip());
            const ChipFiles before = chip_files(app);
            ASSERT_TRUE(app.start());
            app.bench.enable_trace(true);
            open_tool_file(app, c.file, "far.hex");
            for (int button : {id::kWrite, id::kVerify}) {
                app.press(button);
                ASSERT_TRUE(test::box_says(app.last_box(), expected, "Error"));
                EXPECT_NE(app.activity().back(), "OK");
            }
            // Refused before anything was written: with autodetection the chip
            // in the socket is asked what it is (any listed part, the largest
            // above 64 KB, may answer), and only then the file is judged.
            for (const std::string& i : test::instructions_seen(app.bench))
                EXPECT_TRUE(i.rfind("AC 53", 0) == 0 || i.rfind("30 00", 0) == 0)
                    << "only the connection's instructions: " << i;
            EXPECT_TRUE(chip_files(app) == before);
        }
    }
}

TEST(ToolFiles, AnEepCompanionBeyond64KIsRefusedBeforeTheFlashIsTouched)
{
    SKIP_WITHOUT_TOOLS();
    test::BenchApp app("ATmega8");
    fill_with_leftovers(app.chip());
    const ChipFiles before = chip_files(app);
    std::filesystem::copy_file(tool_file("far-linear.hex"), app.dir.file("firmware.eep"));
    ASSERT_TRUE(app.start());
    app.bench.enable_trace(true);
    open_tool_file(app, "app.hex", "firmware.hex");
    app.press(id::kProgramEepAfterHex);
    app.press(id::kWrite);
    ASSERT_TRUE(app.last_box());
    EXPECT_EQ(app.last_box()->text.rfind("The file addresses memory beyond 64 KB:\nrecord ", 0), 0u)
        << app.last_box()->text;
    EXPECT_TRUE(test::instructions_seen(app.bench).empty());
    EXPECT_TRUE(chip_files(app) == before);
    EXPECT_EQ(app.state.CurrentFilePath, app.dir.file("firmware.hex").string());
}

TEST(ToolFiles, AFileBeyondTheConnectedPartIsRefusedBeforeTheChipIsErased)
{
    SKIP_WITHOUT_TOOLS();
    // Firmware built for a bigger part, an EEPROM image or companion larger
    // than the part's EEPROM, and a dump of a bigger part: the write would
    // stop at the first byte beyond the part with the chip erased and partly
    // written. It is refused, with the run's own text, before any write.
    struct Case {
        const char* part;
        const char* file;       // tool file, copied as `name`
        const char* name;
        const char* companion;  // tool file copied as firmware.eep, written with the option
        bool erase;             // "Erase bef. Write"
        const char* text;
    } cases[] = {
        {"ATmega8", "mega644p.hex", "firmware.hex", nullptr, true,
         "Out of memory: 1000\n\nThe file holds data beyond the FLASH of this chip (8192 bytes): nothing was written.\n"},
        {"ATtiny13", "tiny85.hex", "firmware.hex", nullptr, false,
         "Out of memory: 0200\n\nThe file holds data beyond the FLASH of this chip (1024 bytes): nothing was written.\n"},
        {"ATtiny13", "values-a.eep", "data.eep", nullptr, true,
         "Out of memory: 0040\n\nThe file holds data beyond the EEPROM of this chip (64 bytes): nothing was written.\n"},
        {"AT90S2313", "app.hex", "firmware.hex", "values-a.eep", true,
         "Out of memory: 0080\n\nThe file holds data beyond the EEPROM of this chip (128 bytes): nothing was written.\n"},
        {"ATmega8", nullptr, "Readback.txt", nullptr, true,
         "Out of memory: 1000\n\nThe file holds data beyond the FLASH of this chip (8192 bytes): nothing was written.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.part) + ", " + (c.file ? c.file : c.name));
        test::BenchApp app(c.part);
        fill_with_leftovers(app.chip());
        const ChipFiles before = chip_files(app);
        if (c.companion)
            std::filesystem::copy_file(tool_file(c.companion), app.dir.file("firmware.eep"));
        ASSERT_TRUE(app.start());
        if (!c.erase)
            app.press(id::kEraseBeforeWrite);
        if (c.file) {
            open_tool_file(app, c.file, c.name);
        } else {
            // Read from an ATmega16: 16 KB of FLASH.
            test::write_file(app.dir.file(c.name),
                             test::dump_text(std::vector<uint16_t>(8192, 0x1234), std::vector<uint8_t>(512, 0x56)));
            app.ui.choose_file(app.dir.file(c.name).string());
            app.press(id::kFileOpen);
        }
        if (c.companion)
            app.press(id::kProgramEepAfterHex);
        app.press(id::kWrite);
        ASSERT_TRUE(test::box_says(app.last_box(), c.text, "Error"));
        EXPECT_NE(app.activity().back(), "OK");
        EXPECT_TRUE(chip_files(app) == before);
    }
}

TEST(ToolFiles, AFileARunCannotReadThroughIsRefusedBeforeTheChipIsTouched)
{
    SKIP_WITHOUT_TOOLS();
    // avr-objcopy's file of the application, spoilt as files get spoilt on
    // the way: the run reads records character by character and would stop
    // at the spoilt line with the chip erased and the records before it
    // written (an empty file: erased and "OK"). Such a file is refused with
    // the run's text before that.
    const std::string file = test::read_file(tool_file("app.hex"));
    const std::size_t third_line = file.find('\n', file.find('\n') + 1) + 1;
    ASSERT_LT(third_line, file.size() / 2);
    struct Case {
        const char* what;
        std::string text;
        bool checksum_question;  // the pre-check's question, answered OK
    } cases[] = {
        {"an empty line between records", file.substr(0, third_line) + "\r\n" + file.substr(third_line), false},
        {"a line ending CR CR LF", file.substr(0, third_line - 2) + "\r\r\n" + file.substr(third_line), false},
        {"blanks after a record", file.substr(0, third_line - 2) + "  \r\n" + file.substr(third_line), true},
        {"a record cut short", file.substr(0, third_line - 6) + "\r\n" + file.substr(third_line), true},
        {"an empty file (a build that failed)", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::BenchApp app("ATmega8");
        fill_with_leftovers(app.chip());
        const ChipFiles before = chip_files(app);
        test::write_file(app.dir.file("firmware.hex"), c.text);
        ASSERT_TRUE(app.start());
        app.bench.enable_trace(true);
        app.ui.choose_file(app.dir.file("firmware.hex").string());
        app.press(id::kFileOpen);
        for (int button : {id::kWrite, id::kVerify}) {
            if (c.checksum_question)
                app.ui.answer(MsgAnswer::Ok);
            app.press(button);
            ASSERT_TRUE(test::box_says(app.last_box(), "No Intel Int.8/MDS-Format\n", "Error"));
            EXPECT_NE(app.activity().back(), "OK");
        }
        EXPECT_TRUE(test::instructions_seen(app.bench).empty());
        EXPECT_TRUE(chip_files(app) == before);
    }

    // An empty line after the end record is never read.
    test::BenchApp app("ATmega8");
    test::write_file(app.dir.file("firmware.hex"), file + "\r\n");
    ASSERT_TRUE(app.start());
    app.ui.choose_file(app.dir.file("firmware.hex").string());
    app.press(id::kFileOpen);
    EXPECT_TRUE(ends_ok(app, id::kWrite));
}

TEST(ToolFiles, FilesJoinedWithCatAreRefusedNamingTheEndRecordTheRunStopsAt)
{
    SKIP_WITHOUT_TOOLS();
    // `cat a.hex b.hex` keeps a's end record in front of b's records: the run
    // stops at it, and b would be neither written nor verified while the
    // command said "OK". Such a file (or companion) is refused before the
    // chip is touched, naming a's end record. What tools and editors leave
    // after an end record that holds no data still writes.
    const std::string app_hex = test::read_file(tool_file("app.hex"));
    const std::string boot_hex = test::read_file(tool_file("boot.hex"));
    const std::string blink_hex = test::read_file(tool_file("blink-srec.hex"));
    const std::string eep = test::read_file(tool_file("values-a-64-0.eep")) +
                            test::read_file(tool_file("values-a-64-1.eep"));
    const int app_end = line_of(app_hex, ":00000001FF");
    const int boot_end = line_of(boot_hex, ":00000001FF");
    const int eep_end = line_of(eep, ":00000001FF");
    ASSERT_GT(app_end, 0);
    ASSERT_GT(boot_end, 0);
    ASSERT_GT(eep_end, 0);
    struct Case {
        const char* what;
        std::string text;  // the FLASH file, or the companion beside app.hex
        bool companion;
        int end_record;           // refused naming this record; 0: written
        const char* image = "";   // what the chip holds after the write
        bool checksum_question = false;  // the pre-check's, answered OK
        bool after_stop = false;  // refused naming the last record read before a ^Z
    } cases[] = {
        {"cat app.hex boot.hex (avr-objcopy)", app_hex + boot_hex, false, app_end},
        {"cat boot.hex blink-srec.hex (srec_cat second)", boot_hex + blink_hex, false, boot_end},
        {"an .eep companion joined from two srec_cat files", eep, true, eep_end},
        {"the end record twice, then a ^Z", boot_hex + ":00000001FF\r\n\x1A", false, 0, "boot.bin"},
        {"cat of a DOS file ending in ^Z and another", boot_hex + "\x1A" + blink_hex, false, boot_end},
        {"a file without its end record, a ^Z, another file",
         boot_hex.substr(0, boot_hex.find(":00000001FF")) + "\x1A" + blink_hex, false, boot_end - 1, "", false,
         true},
        {"an empty line, NUL and FF padding, a note with times",
         blink_hex + "\n" + std::string(8, '\0') + std::string(8, '\xFF') + "\nbuilt 12:30:45\n", false, 0,
         "blink-srec.bin"},
        {"a note right after the end record", blink_hex + "; merged: 0A10\n", false, 0, "blink-srec.bin", true},
        {"an address record and an end record after the end", blink_hex + ":020000040000FA\n:00000001FF\n", false,
         0, "blink-srec.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::BenchApp app("ATmega8");
        fill_with_leftovers(app.chip());
        const ChipFiles before = chip_files(app);
        test::write_file(app.dir.file("firmware.hex"), c.companion ? app_hex : c.text);
        if (c.companion)
            test::write_file(app.dir.file("firmware.eep"), c.text);
        ASSERT_TRUE(app.start());
        app.ui.choose_file(app.dir.file("firmware.hex").string());
        app.press(id::kFileOpen);
        if (c.companion)
            app.press(id::kProgramEepAfterHex);
        if (c.end_record == 0) {
            for (int button : {id::kWrite, id::kVerify}) {
                if (c.checksum_question)
                    app.ui.answer(MsgAnswer::Ok);
                EXPECT_TRUE(ends_ok(app, button, c.checksum_question ? 1 : 0));
            }
            EXPECT_EQ(chip_files(app).flash, test::read_bytes(tool_file(c.image)));
            continue;
        }
        app.bench.enable_trace(true);
        // The window's Verify compares the FLASH file only.
        for (int button : c.companion ? std::vector<int>{id::kWrite} : std::vector<int>{id::kWrite, id::kVerify}) {
            app.press(button);
            ASSERT_TRUE(app.last_box());
            EXPECT_EQ(app.last_box()->caption, "Error");
            const std::string record = std::to_string(c.end_record);
            EXPECT_EQ(app.last_box()->text,
                      c.after_stop ? "The file goes on after a ^Z or 0xFF byte, which ends its reading:\nrecord " +
                                         record +
                                         " is the last one read, and data records follow that would be neither "
                                         "written nor verified.\n"
                                   : "The file goes on after its end record:\nrecord " + record +
                                         " ends the records, and data records follow it that would be "
                                         "neither written nor verified.\n");
            EXPECT_NE(app.activity().back(), "OK");
        }
        EXPECT_TRUE(test::instructions_seen(app.bench).empty());
        EXPECT_TRUE(chip_files(app) == before);
    }
}

TEST(ToolFiles, AFlashFileGivingAByteTwoValuesIsRefusedBeforeTheChipIsTouched)
{
    SKIP_WITHOUT_TOOLS();
    // avr-objcopy's application with a record added after it that patches
    // two bytes of its vector table, as a careless merge of text files does
    // (srec_cat refuses to merge such files). FLASH cannot take the second
    // value without an erase: the write would fail after the erase.
    std::string file = test::read_file(tool_file("app.hex"));
    const std::string end = ":00000001FF";
    ASSERT_EQ(file.rfind(end), file.size() - end.size() - 2);
    file.erase(file.size() - end.size() - 2);
    const std::vector<uint8_t> image = test::read_bytes(tool_file("merged.bin"));
    const std::vector<uint8_t> same = {image[8], image[9]};
    const std::vector<uint8_t> other = {static_cast<uint8_t>(image[8] ^ 0x5A), image[9]};
    const int record = static_cast<int>(std::count(file.begin(), file.end(), '\n')) + 1;
    for (const char* part : {"ATmega8", "AT90S8515"}) {
        SCOPED_TRACE(part);
        test::BenchApp app(part);
        fill_with_leftovers(app.chip());
        const ChipFiles before = chip_files(app);
        test::write_file(app.dir.file("firmware.hex"), file + test::hex_image(0x0008, other));
        ASSERT_TRUE(app.start());
        app.bench.enable_trace(true);
        app.ui.choose_file(app.dir.file("firmware.hex").string());
        app.press(id::kFileOpen);
        for (int button : {id::kWrite, id::kVerify}) {
            app.press(button);
            ASSERT_TRUE(test::box_says(app.last_box(),
                                       "The file gives one byte two different values:\nrecord " +
                                           std::to_string(record) + ", byte address 0008\n",
                                       "Error"));
        }
        EXPECT_TRUE(test::instructions_seen(app.bench).empty());
        EXPECT_TRUE(chip_files(app) == before);

        // The same values repeated are written.
        test::write_file(app.dir.file("firmware.hex"), file + test::hex_image(0x0008, same));
        EXPECT_TRUE(ends_ok(app, id::kWrite));
    }
}

TEST(ToolFiles, EveryEepromByteValueIsWrittenOverwrittenAndErasedOnEachByteModeFamily)
{
    SKIP_WITHOUT_TOOLS();
    // One part of each way of answering a read of a byte being written, at
    // the bench's slowest write times: 80 then 7F (AT90S4414, 20 ms), 00
    // then FF (AT90S1200, 9 ms; AT90S4434, 20 ms), FF throughout (ATtiny12,
    // 20 ms). A 64-byte EEPROM takes the 256 values in four images.
    struct Case {
        const char* part;
        std::vector<std::string> images;  // written in this order, each over the one before
    };
    const std::vector<std::string> big = {"values-a", "values-b"};
    const std::vector<std::string> small = {"values-a-64-0", "values-a-64-1", "values-a-64-2", "values-a-64-3",
                                            "values-b-64-0"};
    const Case cases[] = {{"AT90S4414", big}, {"AT90S4434", big}, {"AT90S1200", small}, {"ATtiny12", small}};
    for (const auto& c : cases) {
        test::BenchApp app(c.part);
        fill_with_leftovers(app.chip());
        ASSERT_TRUE(app.start());
        const std::size_t size = app.chip().eeprom().size();
        for (const auto& image : c.images) {
            SCOPED_TRACE(std::string(c.part) + ", " + image);
            open_tool_file(app, image + ".eep", "data.eep");
            EXPECT_TRUE(ends_ok(app, id::kWrite));
            const std::string bin = size == 64 ? image + ".bin" : image + "-256.bin";
            EXPECT_EQ(chip_files(app).eeprom, test::read_bytes(tool_file(bin)));
            EXPECT_TRUE(ends_ok(app, id::kVerify));
        }
        SCOPED_TRACE(std::string(c.part) + ", Bulk Erase Data");
        app.ui.answer(MsgAnswer::Ok);
        EXPECT_TRUE(ends_ok(app, id::kBulkEraseData, 1));
        EXPECT_EQ(chip_files(app).eeprom, std::vector<unsigned char>(size, 0xFF));
        EXPECT_EQ(app.chip().ignored_writes(), 0u);
    }
}

TEST(ToolFiles, AChipFourTimesSlowerThanItsDatasheetIsWrittenAndErasedAllTheSame)
{
    SKIP_WITHOUT_TOOLS();
    // Every write and erase of the chip takes four times its datasheet time
    // (a low supply voltage, an aged part), longer than the wait after a byte
    // equal to a busy answer: the chip is still busy when the next byte
    // comes and ignores it. The byte is written again until it reads back;
    // a page write is waited for until a byte of the page reads back.
    struct Case {
        const char* part;
        const char* flash;  // nullptr: none
        std::vector<std::string> images;
    };
    const Case cases[] = {
        {"AT90S8515", "merged.hex", {"values-a", "values-b"}},  // 80 then 7F while busy
        {"ATmega8", "merged.hex", {"values-a", "values-b"}},    // FF while busy
        {"AT90S1200", nullptr, {"values-a-64-0", "values-b-64-0"}},  // 00 then FF
        {"ATmega163", "merged.hex", {"values-a"}},  // pages of 64 ms, beyond the 40 ms wait
    };
    for (const auto& c : cases) {
        test::BenchApp app(c.part);
        fill_with_leftovers(app.chip());
        app.chip().faults().busy_time_factor = 4.0;
        ASSERT_TRUE(app.start());
        const std::size_t size = app.chip().eeprom().size();
        if (c.flash) {
            SCOPED_TRACE(std::string(c.part) + ", " + c.flash);
            open_tool_file(app, c.flash, "firmware.hex");
            EXPECT_TRUE(ends_ok(app, id::kWrite));
            std::vector<unsigned char> expected = test::read_bytes(tool_file("merged.bin"));
            expected.resize(app.chip().flash().size(), 0xFF);
            EXPECT_EQ(chip_files(app).flash, expected);
        }
        for (const auto& image : c.images) {
            SCOPED_TRACE(std::string(c.part) + ", " + image);
            open_tool_file(app, image + ".eep", "data.eep");
            EXPECT_TRUE(ends_ok(app, id::kWrite));
            const std::string bin = size == 64 ? image + ".bin" : image + "-256.bin";
            std::vector<unsigned char> expected = test::read_bytes(tool_file(bin));
            expected.resize(size, 0xFF);
            EXPECT_EQ(chip_files(app).eeprom, expected);
            EXPECT_TRUE(ends_ok(app, id::kVerify));
        }
        SCOPED_TRACE(std::string(c.part) + ", Bulk Erase Data");
        app.ui.answer(MsgAnswer::Ok);
        EXPECT_TRUE(ends_ok(app, id::kBulkEraseData, 1));
        EXPECT_EQ(chip_files(app).eeprom, std::vector<unsigned char>(size, 0xFF));
    }

    // The FLASH of a 20 ms part, byte by byte: each 7F (the busy answer) is
    // followed by a byte that comes while the chip still writes it.
    SCOPED_TRACE("AT90S4414, FLASH bytes after 7F");
    test::BenchApp app("AT90S4414");
    app.chip().faults().busy_time_factor = 4.0;
    const std::vector<uint8_t> bytes = {0x7F, 0x12, 0x7F, 0x34, 0x56, 0x7F, 0x7F, 0x11};
    test::write_file(app.dir.file("firmware.hex"), test::hex_image(0, bytes));
    ASSERT_TRUE(app.start());
    app.ui.choose_file(app.dir.file("firmware.hex").string());
    app.press(id::kFileOpen);
    EXPECT_TRUE(ends_ok(app, id::kWrite));
    EXPECT_EQ(std::vector<uint8_t>(app.chip().flash().begin(), app.chip().flash().begin() + 8), bytes);

    // A dump holds the whole FLASH, with pages of 0xFF only between the
    // application and the boot loader: the page after such a gap comes to a
    // slow ATmega163 that would still be busy with a written gap page.
    SCOPED_TRACE("ATmega163, the dump of merged.hex");
    test::BenchApp mega("ATmega163");
    std::vector<unsigned char> image = test::read_bytes(tool_file("merged.bin"));
    image.resize(mega.chip().flash().size(), 0xFF);
    std::copy(image.begin(), image.end(), mega.chip().flash().begin());
    ASSERT_TRUE(mega.start());
    mega.press(id::kRead);
    ASSERT_EQ(mega.activity().back(), "Readback.txt saved");
    mega.bench.insert_target("ATmega163");
    mega.bench.connect_parallel(0x378);
    mega.chip().faults().busy_time_factor = 4.0;
    mega.ui.choose_file(mega.dir.file("Readback.txt").string());
    mega.press(id::kFileOpen);
    EXPECT_TRUE(ends_ok(mega, id::kWrite));
    EXPECT_EQ(chip_files(mega).flash, image);
}

TEST(ToolFiles, FirmwareOfTodaysPartsIsWrittenVerifiedAndReadBackByteExact)
{
    SKIP_WITHOUT_TOOLS();
    // avr-gcc builds for the ATtiny85 and for the ATmega644P (more than 60 KB
    // from the bottom, and a table in the last 256 bytes, so the ATmega644P
    // image ends on byte 0xFFFF, the last the 16-bit addresses reach).
    struct Case {
        const char* part;
        const char* image;
        std::size_t least_bytes;  // of the image that are not FF
    };
    for (const Case& c : {Case{"ATtiny85", "tiny85", 4096}, Case{"ATmega644P", "mega644p", 60 * 1024}}) {
        SCOPED_TRACE(c.part);
        const std::vector<unsigned char> image = test::read_bytes(tool_file(std::string(c.image) + ".bin"));
        ASSERT_EQ(image.size(), sim::find_avr_part(c.part)->flash_bytes);
        ASSERT_GE(static_cast<std::size_t>(std::count_if(image.begin(), image.end(),
                                                          [](unsigned char b) { return b != 0xFF; })),
                  c.least_bytes);
        ASSERT_NE(image.back(), 0xFF) << "the image uses the last byte of the FLASH";

        test::BenchApp app(c.part);
        fill_with_leftovers(app.chip());
        ASSERT_TRUE(app.start());
        open_tool_file(app, std::string(c.image) + ".hex", "firmware.hex");
        EXPECT_TRUE(ends_ok(app, id::kWrite));
        EXPECT_EQ(chip_files(app).flash, image);
        EXPECT_EQ(app.chip().ignored_writes(), 0u);
        EXPECT_TRUE(ends_ok(app, id::kVerify));

        // Read: the dump holds every word of the image, high byte first.
        const std::string dump = read_back(app);
        const std::vector<uint16_t> words = words_of(image);
        const std::string flash_section = dump.substr(0, dump.find("\r\n\r\n\r\nEEPROM"));
        EXPECT_EQ(flash_section.substr(flash_section.rfind('\n') + 1).substr(0, 5),
                  c.part == std::string("ATmega644P") ? "7FF8:" : "0FF8:");
        EXPECT_TRUE(dump == test::dump_text(words, app.chip().eeprom()))
            << "Readback.txt differs from the image; its last FLASH line: "
            << flash_section.substr(flash_section.rfind('\n') + 1);
    }
}

TEST(ToolFiles, SRecordsAndRawBinariesOfTheToolsAreWrittenAndVerifiedByteExact)
{
    SKIP_WITHOUT_TOOLS();
    struct Case {
        const char* file;
        const char* name;  // as the user keeps it
        const char* image;
        const char* what;
    } cases[] = {
        {"merged.s19", "firmware.s19", "merged.bin", "srec_cat S1 records, S5 count, S9 end"},
        {"merged.s28", "firmware.s28", "merged.bin", "srec_cat S2 records, S8 end"},
        {"merged.s37", "firmware.hex", "merged.bin", "srec_cat S3 records, S7 end, under a .hex name"},
        {"blink-objcopy.srec", "firmware.srec", "blink-srec.bin", "avr-objcopy -O srec"},
        {"blink-objcopy.bin", "firmware.bin", "blink-srec.bin", "avr-objcopy -O binary"},
        {"blink-cat.bin", "firmware.bin", "blink-srec.bin", "srec_cat -binary"},
        {"merged.bin", "firmware.bin", "merged.bin", "srec_cat's image of the whole FLASH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::BenchApp app("ATmega8");
        fill_with_leftovers(app.chip());
        ASSERT_TRUE(app.start());
        open_tool_file(app, c.file, c.name);
        EXPECT_TRUE(ends_ok(app, id::kWrite));
        EXPECT_EQ(chip_files(app).flash, test::read_bytes(tool_file(c.image)));
        EXPECT_TRUE(ends_ok(app, id::kVerify));
    }
}

TEST(ToolFiles, ASpoiltSRecordFileAndAFileOfNoKnownKindAreRefusedBeforeTheChipIsTouched)
{
    SKIP_WITHOUT_TOOLS();
    std::string srec = test::read_file(tool_file("merged.s19"));
    const std::size_t third_line = srec.find('\n', srec.find('\n') + 1) + 1;
    const std::size_t checksum = srec.find('\n', third_line) - 2;
    const std::string third = srec.substr(third_line, checksum + 1 - third_line);
    srec[checksum] = srec[checksum] == '0' ? '1' : '0';
    std::string spoilt_third = third;
    spoilt_third.back() = srec[checksum];
    struct Case {
        std::string name;
        std::string text;
        std::string refusal_part;
    };
    std::vector<Case> cases = {
        {"firmware.s19", srec, "line 3, checksum wrong:\n" + spoilt_third.substr(0, 60)},
        {"notes.hex", "Version 1.2 of the board\r\n", "it looks like text that holds no records"},
    };
    // A build without libelf says how to convert the file.
    if (!elf_reading_available())
        cases.push_back({"firmware.elf", test::read_file(tool_file("app.elf")), "avr-objcopy -O ihex"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::BenchApp app("ATmega8");
        fill_with_leftovers(app.chip());
        const ChipFiles before = chip_files(app);
        test::write_file(app.dir.file(c.name), c.text);
        ASSERT_TRUE(app.start());
        app.bench.enable_trace(true);
        app.ui.choose_file(app.dir.file(c.name).string());
        app.press(id::kFileOpen);
        for (int button : {id::kWrite, id::kVerify}) {
            app.press(button);
            ASSERT_TRUE(app.last_box());
            EXPECT_EQ(app.last_box()->caption, "Error");
            EXPECT_NE(app.last_box()->text.find(c.refusal_part), std::string::npos) << app.last_box()->text;
            EXPECT_NE(app.activity().back(), "OK");
        }
        EXPECT_TRUE(test::instructions_seen(app.bench).empty());
        EXPECT_TRUE(chip_files(app) == before);
    }
}

TEST(ToolFiles, AnAvrGccElfFileWritesItsFlashAndWithTheOptionItsEeprom)
{
    SKIP_WITHOUT_TOOLS();
    if (!elf_reading_available())
        GTEST_SKIP() << "built without libelf";
    std::vector<unsigned char> flash = test::read_bytes(tool_file("sections-flash.bin"));
    const std::vector<unsigned char> eeprom = test::read_bytes(tool_file("sections-eeprom.bin"));
    ASSERT_EQ(eeprom, (std::vector<unsigned char>{0x11, 0x22, 0x33, 0x44}));

    test::BenchApp app("ATmega8");
    fill_with_leftovers(app.chip());
    ASSERT_TRUE(app.start());
    app.press(id::kProgramEepAfterHex);
    open_tool_file(app, "sections-atmega8.elf", "firmware.elf");
    EXPECT_TRUE(ends_ok(app, id::kWrite));
    const ChipFiles chip = chip_files(app);
    flash.resize(chip.flash.size(), 0xFF);
    EXPECT_EQ(chip.flash, flash);
    EXPECT_TRUE(std::equal(eeprom.begin(), eeprom.end(), chip.eeprom.begin()));
    EXPECT_TRUE(ends_ok(app, id::kVerify));
}

TEST(ToolFiles, AnElfFileOfAnotherPartOrWithoutFlashIsRefusedBeforeTheChipIsTouched)
{
    SKIP_WITHOUT_TOOLS();
    if (!elf_reading_available())
        GTEST_SKIP() << "built without libelf";
    struct Case {
        const char* file;
        const char* refusal;
    } cases[] = {
        {"sections-atmega16.elf", "The ELF file is built for the signature 1E 94 03, the chip answers 1E 93 07.\n"},
        {"sections.o", "The ELF file holds no loadable FLASH section (.text, .data): an object file or a core "
                       "dump cannot be written.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        test::BenchApp app("ATmega8");
        fill_with_leftovers(app.chip());
        const ChipFiles before = chip_files(app);
        ASSERT_TRUE(app.start());
        open_tool_file(app, c.file, "firmware.elf");
        for (int button : {id::kWrite, id::kVerify}) {
            app.bench.enable_trace(true);
            app.press(button);
            ASSERT_TRUE(app.last_box());
            EXPECT_EQ(app.last_box()->caption, "Error");
            EXPECT_TRUE(app.last_box()->text.starts_with(c.refusal)) << app.last_box()->text;
        }
        EXPECT_TRUE(chip_files(app) == before);
    }
}

namespace {

// The FLASH instructions of a traced run (read, load, write page) and the
// Load Extended Address Byte instructions, in order.
std::vector<std::string> flash_instructions(test::BenchApp& app)
{
    std::vector<std::string> out;
    for (const std::string& i : test::instructions_seen(app.bench)) {
        const std::string b1 = i.substr(0, 2);
        if (b1 == "20" || b1 == "28" || b1 == "40" || b1 == "48" || b1 == "4C" || b1 == "4D")
            out.push_back(i.substr(0, 11));
    }
    return out;
}

// An image beyond 64 KB: the part, the tool's file and srec_cat's image of it.
struct BigImage {
    const char* tool;  // that wrote the file, the case's name
    const char* part;
    const char* file;
    const char* image;
};

class ToolFilesBeyond64K : public testing::TestWithParam<BigImage> {};

std::string tool_name(const testing::TestParamInfo<BigImage>& info) { return info.param.tool; }

} // namespace

TEST_P(ToolFilesBeyond64K, AreWrittenVerifiedAndReadBackByteExact)
{
    SKIP_WITHOUT_TOOLS();
    const BigImage& c = GetParam();
    const std::string part = c.part, file = c.file;
    SCOPED_TRACE(part + ", " + file);
    const std::vector<unsigned char> image = test::read_bytes(tool_file(c.image));
    test::BenchApp app(part);
    fill_with_leftovers(app.chip());
    ASSERT_TRUE(app.start());
    // With autodetection, the part found by Check is the one a file is for.
    EXPECT_TRUE(ends_ok(app, id::kCheck));
    open_tool_file(app, file, "firmware.hex");
    EXPECT_TRUE(ends_ok(app, id::kWrite));
    EXPECT_TRUE(chip_files(app).flash == image);
    EXPECT_EQ(app.chip().ignored_writes(), 0u);
    EXPECT_TRUE(ends_ok(app, id::kVerify));

    // Read: the dump holds every word, the upper half of 256 KB headed
    // with five digits; written back, it leaves the chip as it was.
    const std::string dump = read_back(app);
    const std::vector<uint16_t> words = words_of(image);
    EXPECT_TRUE(dump == test::dump_text(words, app.chip().eeprom()));
    const std::string flash_section = dump.substr(0, dump.find("\r\n\r\n\r\nEEPROM"));
    EXPECT_EQ(flash_section.substr(flash_section.rfind('\n') + 1).substr(0, 6),
              image.size() > 0x20000 ? "1FFF8:" : "FFF8: ");
    fill_with_leftovers(app.chip());
    app.ui.choose_file(app.dir.file(kReadbackFile).string());
    app.press(id::kFileOpen);
    EXPECT_TRUE(ends_ok(app, id::kWrite));
    EXPECT_TRUE(chip_files(app).flash == image);
    EXPECT_TRUE(ends_ok(app, id::kVerify));
}

// Each image is an instantiation of its own: ctest runs a suite as one test,
// and so the four, the longest cases, run beside each other and the rest.
#define BIG_IMAGE(part, tool, file, image)                                                         \
    INSTANTIATE_TEST_SUITE_P(part, ToolFilesBeyond64K,                                             \
                             testing::Values(BigImage{#tool, #part, file, image}), tool_name)
BIG_IMAGE(ATmega128, srec_cat, "big128-linear.hex", "big128.bin");
BIG_IMAGE(ATmega1284P, avr_objcopy, "big128-segment.hex", "big128.bin");
BIG_IMAGE(ATmega2560, srec_cat, "big256-linear.hex", "big256.bin");
BIG_IMAGE(ATmega2561, avr_objcopy, "big256-segment.hex", "big256.bin");

// A file for the upper half of an ATmega2560 alone: the chip's own log shows
// Load Extended Address Byte 1 before any FLASH instruction of the write and
// of its verify, and the lower half stays erased.
TEST(ToolFiles, TheUpperHalfAloneOfAnAtmega2560LandsThereAfterTheExtendedAddress)
{
    SKIP_WITHOUT_TOOLS();
    const std::vector<unsigned char> image = test::read_bytes(tool_file("big256.bin"));
    test::BenchApp app("ATmega2560");
    fill_with_leftovers(app.chip());
    ASSERT_TRUE(app.start());
    EXPECT_TRUE(ends_ok(app, id::kCheck));
    open_tool_file(app, "upper-half.hex", "upper.hex");
    app.bench.enable_trace(true);
    EXPECT_TRUE(ends_ok(app, id::kWrite));
    const ChipFiles after = chip_files(app);
    EXPECT_TRUE(std::all_of(after.flash.begin(), after.flash.begin() + 0x20000, [](unsigned char b) { return b == 0xFF; }));
    EXPECT_TRUE(std::equal(after.flash.begin() + 0x20000, after.flash.end(), image.begin() + 0x20000));
    const std::vector<std::string> flash = flash_instructions(app);
    ASSERT_FALSE(flash.empty());
    EXPECT_EQ(flash.front(), "4D 00 01 00");
    EXPECT_EQ(std::count(flash.begin(), flash.end(), "4D 00 01 00"), 1) << "kept from the write to its verify";
    EXPECT_EQ(std::count(flash.begin(), flash.end(), "4D 00 00 00"), 0);

    // The activity line and the messages show word addresses above FFFF in full.
    const std::vector<std::string> shown = app.activity();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Contr-Adr: 1FFF0"), shown.end());
    app.chip().flash()[0x34001] ^= 0x01;
    app.ui.answer(MsgAnswer::Cancel);
    app.press(id::kVerify);
    ASSERT_TRUE(app.last_box());
    EXPECT_EQ(app.last_box()->text.rfind("Verify failed at Adr: 1A000\n", 0), 0u) << app.last_box()->text;
}

// The bootloader of the Arduino Mega lands at 0x3E000 (an avr-objcopy file
// with segment records), and is verified there.
TEST(ToolFiles, TheArduinoMegaBootloaderLandsAt3E000)
{
    SKIP_WITHOUT_TOOLS();
    if (!std::filesystem::exists(tool_file("mega-boot.bin")))
        GTEST_SKIP() << "Debian's arduino-core-avr is needed for the Arduino Mega's bootloader";
    const std::vector<unsigned char> image = test::read_bytes(tool_file("mega-boot.bin"));
    ASSERT_EQ(image.size(), 0x40000u);
    ASSERT_TRUE(std::all_of(image.begin(), image.begin() + 0x3E000, [](unsigned char b) { return b == 0xFF; }));
    test::BenchApp app("ATmega2560");
    fill_with_leftovers(app.chip());
    ASSERT_TRUE(app.start());
    EXPECT_TRUE(ends_ok(app, id::kCheck));
    open_tool_file(app, "mega-boot.hex", "stk500boot_v2_mega2560.hex");
    EXPECT_TRUE(ends_ok(app, id::kWrite));
    EXPECT_TRUE(chip_files(app).flash == image);
    EXPECT_EQ(app.chip().flash()[0x3E000], 0x0D) << "its first instruction, a jump";
    EXPECT_TRUE(ends_ok(app, id::kVerify));
}

// Data beyond the chip are refused right after connecting, naming the record
// they are in, before anything is erased or written: a 256 KB image on the
// parts of 128 KB, and a file running 128 bytes past an ATmega2560.
TEST(ToolFiles, AFileRunningPastABigPartIsRefusedNamingTheRecordWithTheChipUnchanged)
{
    SKIP_WITHOUT_TOOLS();
    struct Case {
        const char* part;
        const char* file;
        const char* text;  // the start of the refusal
        const char* record;  // the record named, as it stands in the file
    } cases[] = {
        {"ATmega128", "big256-linear.hex", "Out of memory: 10000\n\nThe file holds data beyond the FLASH of this chip "
                                           "(131072 bytes): nothing was written.\nThe first such byte is in record ",
         ":20000000"},
        {"ATmega1284", "big256-segment.hex", "Out of memory: 10000\n\nThe file holds data beyond the FLASH of this "
                                             "chip (131072 bytes): nothing was written.\nThe first such byte is in "
                                             "record ",
         ":10000000"},
        {"ATmega2560", "past-chip.hex", "Out of memory: 20000\n\nThe file holds data beyond the FLASH of this chip "
                                        "(262144 bytes): nothing was written.\nThe first such byte is in record ",
         ":20000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.part) + ", " + c.file);
        test::BenchApp app(c.part);
        fill_with_leftovers(app.chip());
        const ChipFiles before = chip_files(app);
        ASSERT_TRUE(app.start());
        // With autodetection, the part found by Check is the one a file is for.
        EXPECT_TRUE(ends_ok(app, id::kCheck));
        open_tool_file(app, c.file, "firmware.hex");
        app.bench.enable_trace(true);
        app.press(id::kWrite);
        ASSERT_TRUE(app.last_box());
        const std::string& text = app.last_box()->text;
        EXPECT_EQ(text.rfind(c.text, 0), 0u) << text;
        EXPECT_NE(text.find(std::string(", ") + c.record), std::string::npos) << text;
        for (const std::string& i : test::instructions_seen(app.bench))
            EXPECT_TRUE(i.rfind("AC 53", 0) == 0 || i.rfind("30 00", 0) == 0 || i.rfind("4D", 0) == 0 ||
                        i.rfind("58 00", 0) == 0)
                << "only the connection's instructions: " << i;
        EXPECT_TRUE(chip_files(app) == before);
    }
}

TEST(ToolFiles, WithTheFuseOptionAnElfFilesFusesAndLockByteAreWrittenAfterTheMemories)
{
    SKIP_WITHOUT_TOOLS();
    if (!elf_reading_available())
        GTEST_SKIP() << "built without libelf";
    for (bool fuses : {false, true}) {
        SCOPED_TRACE(fuses ? "fuses on" : "fuses off");
        test::BenchApp app("ATmega8");
        ASSERT_TRUE(app.start());
        const uint8_t low = app.chip().fuse_low(), high = app.chip().fuse_high();
        if (fuses)
            app.press(id::kProgramFusesFromFile);
        open_tool_file(app, "sections-atmega8.elf", "firmware.elf");
        EXPECT_TRUE(ends_ok(app, id::kWrite));
        // FUSES = {.low = 0xE4, .high = 0xD9}, LOCKBITS = 0xFC (LB1 and LB2 programmed).
        EXPECT_EQ(app.chip().fuse_low(), fuses ? 0xE4 : low);
        EXPECT_EQ(app.chip().fuse_high(), fuses ? 0xD9 : high);
        EXPECT_EQ(app.chip().lock1_programmed() && app.chip().lock2_programmed(), fuses);
    }
}
