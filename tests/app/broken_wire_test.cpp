// A broken MISO wire, the commonest adapter fault: every command that needs
// the chip fails to connect, and none of them may change what the chip holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/bench_app.h"
#include "support/hex_records.h"
#include "tavrik/app/tavrik_app.h"
#include "tavrik/resources/main_window.h"
#include "tavrik/resources/tool_dialogs.h"

using namespace tavrik;

namespace {

std::vector<unsigned char> chip_file(test::BenchApp& app, const std::string& name)
{
    const auto folder = app.dir.file("chip");
    EXPECT_EQ(app.bench.save_target(folder.string()), "");
    return test::read_bytes(folder / name);
}

// Fills the chip's memories with a pattern; its FLASH and EEPROM files as saved.
std::pair<std::vector<unsigned char>, std::vector<unsigned char>> fill_chip(test::BenchApp& app)
{
    sim::AvrTarget& chip = app.chip();
    for (std::size_t i = 0; i < chip.flash().size(); ++i)
        chip.flash()[i] = static_cast<uint8_t>(i * 7 + 3);
    for (std::size_t i = 0; i < chip.eeprom().size(); ++i)
        chip.eeprom()[i] = static_cast<uint8_t>(i * 5 + 1);
    return {chip_file(app, "flash.bin"), chip_file(app, "eeprom.bin")};
}

// Chooses `file` of the start folder with File Open, as a user opens a
// file before a command; nothing when `file` is null.
void open_file_if_named(test::BenchApp& app, const char* file)
{
    if (!file)
        return;
    app.ui.choose_file(app.dir.file(file).string());
    app.press(id::kFileOpen);
}

struct Command {
    const char* name;
    int id;
    const char* file;    // opened first, or null
    const char* box;     // how the box the command ends with begins; null: none
};

constexpr const char* kNoConnection = "No Connection!\n\n";

} // namespace

TEST(BrokenWire, NoCommandChangesTheChipWithMisoStuckLowOrHigh)
{
    const Command commands[] = {
        {"Check", id::kCheck, nullptr, kNoConnection},
        {"Reset/Run", id::kResetRun, nullptr, nullptr},  // pulses RESET only
        {"Erase all", id::kEraseAll, nullptr, kNoConnection},
        {"Read Signature", id::kReadSignature, nullptr, "Vendor Code: "},
        {"Read", id::kRead, nullptr, kNoConnection},
        {"Write of a .hex with its .eep", id::kWrite, "prog.hex", kNoConnection},
        {"Write of an .eep", id::kWrite, "prog.eep", kNoConnection},
        {"Verify", id::kVerify, "prog.hex", kNoConnection},
        {"Bulk Erase Data", id::kBulkEraseData, nullptr, kNoConnection},
    };
    for (const char* part : {"AT90S2313", "ATmega8"}) {
        for (auto fault : {sim::MisoFault::StuckLow, sim::MisoFault::StuckHigh}) {
            test::BenchApp app(part);
            sim::AvrTarget& chip = app.chip();
            const auto [flash, eeprom] = fill_chip(app);
            std::vector<uint8_t> data(64);
            for (std::size_t i = 0; i < data.size(); ++i)
                data[i] = static_cast<uint8_t>(0xC0 + i);
            test::write_file(app.dir.file("prog.hex"), test::hex_image(0, data));
            test::write_file(app.dir.file("prog.eep"), test::hex_image(0, data));
            chip.faults().miso = fault;
            ASSERT_TRUE(app.start());
            app.press(id::kProgramEepAfterHex);
            app.ui.default_answer = MsgAnswer::Ok;  // every question answered OK
            for (const auto& c : commands) {
                const std::string what = std::string(part) +
                                         (fault == sim::MisoFault::StuckLow ? ", MISO low, " : ", MISO high, ") +
                                         c.name;
                open_file_if_named(app, c.file);
                const std::size_t boxes = app.boxes().size();
                app.press(c.id);
                if (c.box) {
                    ASSERT_GT(app.boxes().size(), boxes) << what;
                    EXPECT_EQ(app.last_box()->text.rfind(c.box, 0), 0u) << what << ": " << app.last_box()->text;
                } else {
                    EXPECT_EQ(app.boxes().size(), boxes) << what;
                }
                EXPECT_TRUE(chip_file(app, "flash.bin") == flash) << what;
                EXPECT_TRUE(chip_file(app, "eeprom.bin") == eeprom) << what;
            }
            EXPECT_EQ(chip.lock_bits(), 0xFF);
        }
    }
}

// With Autodetection off the connection is taken without an answer. A chip
// whose MISO wire is broken then hears every instruction and answers none:
// the commands that change it refuse before they send anything, since
// nothing would show whether the chip took it.
TEST(BrokenWire, WithAutodetectionOffNothingIsSentIntoSilence)
{
    struct Case {
        const char* what;
        int id;
        const char* file;  // opened first, or null
        bool lock_bits;    // the FuseBits dialog's Write Lock Bits, LB1 ticked
    } cases[] = {
        {"Erase all", id::kEraseAll, nullptr, false},
        {"Write of a .hex", id::kWrite, "prog.hex", false},
        {"Write of an .eep", id::kWrite, "prog.eep", false},
        {"Write Lock Bits", id::kFuseBits, nullptr, true},
    };
    for (auto fault : {sim::MisoFault::StuckLow, sim::MisoFault::StuckHigh}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (fault == sim::MisoFault::StuckLow ? ", MISO low" : ", MISO high"));
            test::BenchApp app("ATmega8");
            sim::AvrTarget& chip = app.chip();
            const auto [flash, eeprom] = fill_chip(app);
            test::write_file(app.dir.file("prog.hex"), test::hex_image(0, std::vector<uint8_t>(64, 0x12)));
            test::write_file(app.dir.file("prog.eep"), test::hex_image(0, std::vector<uint8_t>(8, 0x34)));
            ASSERT_TRUE(app.start());
            app.ui.default_answer = MsgAnswer::Ok;
            open_file_if_named(app, c.file);
            app.press(id::kAutodetection);
            chip.faults().miso = fault;
            const std::size_t boxes = app.boxes().size();
            if (c.lock_bits) {
                app.press(c.id, [](ScriptedDialog& d) {
                    d.press(fuse_id::kLb1);
                    d.press(fuse_id::kWriteLockBits);
                    EXPECT_NE(d.model.text(fuse_id::kStatus), "OK");
                    d.press(fuse_id::kDone);
                });
            } else {
                app.press(c.id);
            }
            ASSERT_GT(app.boxes().size(), boxes);
            EXPECT_EQ(app.last_box()->text.rfind("No Connection!\n\n", 0), 0u) << app.last_box()->text;
            const auto shown = app.activity();
            EXPECT_EQ(std::count(shown.begin(), shown.end(), "OK"), 0);
            EXPECT_TRUE(chip_file(app, "flash.bin") == flash);
            EXPECT_TRUE(chip_file(app, "eeprom.bin") == eeprom);
            EXPECT_EQ(chip.lock_bits(), 0xFF);
        }
    }
}

// A chip that leaves the socket during a command, or is not there while
// Autodetection is off (the connection is then taken without an answer),
// gives 0xFF or 0x00 on every read: an erased byte to a reader that does not
// look at the chip's echo. No command may then say "OK" or "saved", and a
// Read keeps the dump of before.
TEST(BrokenWire, NoCommandSucceedsOnReadsTheChipDidNotAnswer)
{
    struct Case {
        const char* what;
        int id;
        const char* file;     // opened first, or null
        bool manual;          // Autodetection off, no chip in the socket
        uint64_t pulled_off;  // else: instructions into the command
        const char* box;      // how the error box begins
    } cases[] = {
        {"Read, chip pulled off", id::kRead, nullptr, false, 300,
         "No answer from the chip at FLASH Adr: 0093\n\n"},
        {"Read, no chip", id::kRead, nullptr, true, 0,
         "No answer from the chip at FLASH Adr: 0000\n\n"},
        {"Bulk Erase Data, chip pulled off", id::kBulkEraseData, nullptr, false, 300,
         "No answer from the chip at EEPROM Adr: "},
        {"Bulk Erase Data, no chip", id::kBulkEraseData, nullptr, true, 0,
         "No answer from the chip at EEPROM Adr: 0000\n\n"},
        {"Erase all, no chip", id::kEraseAll, nullptr, true, 0, "No Connection!\n\n"},
        {"Verify of erased bytes, no chip", id::kVerify, "erased.hex", true, 0,
         "No answer from the chip at FLASH Adr: 0000\n\n"},
        {"Write of erased EEPROM bytes, no chip", id::kWrite, "erased.eep", true, 0, "No Connection!\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::BenchApp app("ATmega8");
        for (std::size_t i = 0; i < app.chip().eeprom().size(); ++i)
            app.chip().eeprom()[i] = 0x11;
        test::write_file(app.dir.file("erased.hex"),
                         test::hex_image(0, std::vector<uint8_t>(32, 0xFF)));
        test::write_file(app.dir.file("erased.eep"),
                         test::hex_image(0, std::vector<uint8_t>(8, 0xFF)));
        const std::string old_dump = "FLASH-Memory:\r\n\r\n0000: 940C\r\n";
        test::write_file(app.dir.file("Readback.txt"), old_dump);
        ASSERT_TRUE(app.start());
        app.ui.default_answer = MsgAnswer::Ok;
        open_file_if_named(app, c.file);
        if (c.manual) {
            app.press(id::kAutodetection);
            app.bench.remove_target();
        } else {
            app.chip().faults().pulled_off_after_instructions =
                app.chip().instructions_seen() + c.pulled_off;
        }
        const std::size_t boxes = app.boxes().size();
        app.press(c.id);
        if (app.boxes().size() == boxes) {
            ADD_FAILURE() << "no box";
        } else {
            EXPECT_EQ(app.last_box()->caption, "Error");
            EXPECT_EQ(app.last_box()->text.rfind(c.box, 0), 0u) << app.last_box()->text;
        }
        const auto shown = app.activity();
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "OK"), 0);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "Readback.txt saved"), 0);
        EXPECT_EQ(test::read_file(app.dir.file("Readback.txt")), old_dump);
    }
}
