// A broken MISO wire, the commonest adapter fault: every command that needs
// the chip fails to connect, and none of them may change what the chip holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/bench_app.h"
#include "support/hex_records.h"
#include "tavrik/app/tavrik_app.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;

namespace {

std::vector<unsigned char> chip_file(test::BenchApp& app, const std::string& name)
{
    const auto folder = app.dir.file("chip");
    EXPECT_EQ(app.bench.save_target(folder.string()), "");
    return test::read_bytes(folder / name);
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
            for (std::size_t i = 0; i < chip.flash().size(); ++i)
                chip.flash()[i] = static_cast<uint8_t>(i * 7 + 3);
            for (std::size_t i = 0; i < chip.eeprom().size(); ++i)
                chip.eeprom()[i] = static_cast<uint8_t>(i * 5 + 1);
            const auto flash = chip_file(app, "flash.bin");
            const auto eeprom = chip_file(app, "eeprom.bin");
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
                if (c.file) {
                    app.ui.choose_file(app.dir.file(c.file).string());
                    app.press(id::kFileOpen);
                }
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
