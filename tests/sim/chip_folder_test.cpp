// Chip state kept in a folder between runs: saved and loaded byte for byte,
// bad folders refused with a clear message, files replaced whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "bench/host/bench.h"
#include "support/temp_dir.h"

namespace tavrik::sim {
namespace {

using tavrik::test::read_file;
using tavrik::test::TempDir;
using tavrik::test::write_file;

// The chip is saved from one bench and loaded into another, so what is compared can have come from
// the folder alone.
TEST(ChipFolder, StateSurvivesSaveAndLoadByteForByte)
{
    TempDir dir;
    const std::string folder = dir.file("chip").string();
    Bench bench;
    AvrTarget& t = bench.insert_target("ATmega8");
    for (std::size_t i = 0; i < t.flash().size(); ++i)
        t.flash()[i] = static_cast<uint8_t>(i * 7 + 3);
    for (std::size_t i = 0; i < t.eeprom().size(); ++i)
        t.eeprom()[i] = static_cast<uint8_t>(i ^ 0x5A);
    // Zero means programmed: 0xED is 1110 1101, with bits 1 and 4 clear. Bit 0 is set, so chip.ini
    // must say lock1=unprogrammed and lock2=programmed.
    t.set_lock_bits(0xED);  // LB2 and BLB11 programmed
    t.set_fuse_low(0x3F);
    t.set_fuse_high(0xC9);
    ASSERT_EQ(bench.save_target(folder), "");
    // The memory goes to a .tmp name first and is then renamed, so none may be left after a good
    // save.
    EXPECT_FALSE(std::filesystem::exists(dir.file("chip/flash.bin.tmp")));
    EXPECT_EQ(std::filesystem::file_size(dir.file("chip/flash.bin")), 8192u);

    Bench next;
    ASSERT_EQ(next.load_target(folder), "");
    AvrTarget* u = next.target();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->part().name, "ATmega8");
    EXPECT_EQ(u->flash(), t.flash());
    EXPECT_EQ(u->eeprom(), t.eeprom());
    EXPECT_EQ(u->lock_bits(), 0xED);
    EXPECT_EQ(u->fuse_low(), 0x3F);
    EXPECT_EQ(u->fuse_high(), 0xC9);
    const std::string ini = read_file(dir.file("chip/chip.ini"));
    EXPECT_NE(ini.find("part=ATmega8\n"), std::string::npos);
    EXPECT_NE(ini.find("lock1=unprogrammed\n"), std::string::npos);
    EXPECT_NE(ini.find("lock2=programmed\n"), std::string::npos);
    EXPECT_NE(ini.find("fuse_low=0x3F\n"), std::string::npos);
}

// Keys and files that are absent mean the erased state: lock2 is not named and comes out
// unprogrammed, and both memories are filled with FF to the size of the part.
TEST(ChipFolder, ClassicPartWithRcenAndMissingMemoryFilesLoadsErased)
{
    TempDir dir;
    write_file(dir.file("chip.ini"), "part=AT90S2343\nlock1=programmed\nrcen=unprogrammed\n");
    Bench bench;
    ASSERT_EQ(bench.load_target(dir.str()), "");
    AvrTarget* t = bench.target();
    EXPECT_TRUE(t->lock1_programmed());
    EXPECT_FALSE(t->lock2_programmed());
    EXPECT_FALSE(t->rcen_programmed());
    EXPECT_EQ(t->flash(), std::vector<uint8_t>(2048, 0xFF));
    EXPECT_EQ(t->eeprom(), std::vector<uint8_t>(128, 0xFF));
}

// One socket serves the three parts in turn, so each chip is set up and saved before the next
// insert_target. The folders are then loaded through a second bench.
TEST(ChipFolder, CalibrationBytesAndClassicFusesAreKept)
{
    TempDir dir;
    Bench bench;
    AvrTarget& mega = bench.insert_target("ATmega16");
    // Read before byte 1 is changed, to show later that byte 3 was carried along with its own
    // value.
    const uint8_t factory = mega.calibration(3);
    mega.set_calibration(1, 0x9E);
    ASSERT_EQ(bench.save_target(dir.file("mega").string()), "");
    AvrTarget& tiny = bench.insert_target("ATtiny15");
    tiny.set_fuse_low(0x5C);
    ASSERT_EQ(bench.save_target(dir.file("tiny").string()), "");
    AvrTarget& s8535 = bench.insert_target("AT90S8535");
    s8535.set_fstrt_programmed(true);
    ASSERT_EQ(bench.save_target(dir.file("8535").string()), "");

    Bench next;
    ASSERT_EQ(next.load_target(dir.file("mega").string()), "");
    EXPECT_EQ(next.target()->calibration(1), 0x9E);
    EXPECT_EQ(next.target()->calibration(3), factory);
    ASSERT_EQ(next.load_target(dir.file("tiny").string()), "");
    EXPECT_EQ(next.target()->fuse_low(), 0x5C);
    // This part's single fuse byte is stored under the key fuse, though it is set through
    // set_fuse_low.
    EXPECT_NE(read_file(dir.file("tiny/chip.ini")).find("fuse=0x5C\n"), std::string::npos);
    ASSERT_EQ(next.load_target(dir.file("8535").string()), "");
    EXPECT_TRUE(next.target()->fstrt_programmed());

    // A folder written before the chip kept its calibration gets the factory value.
    TempDir old;
    write_file(old.file("chip.ini"), "part=ATtiny13\n");
    ASSERT_EQ(next.load_target(old.str()), "");
    EXPECT_EQ(next.target()->calibration(0), factory_calibration(*find_avr_part("ATtiny13"), 0));

    // A folder of the time these parts kept one calibration byte still loads:
    // byte 0 as kept, byte 1 the factory value.
    for (const char* name : {"ATtiny13", "ATtiny2313"}) {
        SCOPED_TRACE(name);
        write_file(old.file("chip.ini"), std::string("part=") + name + "\ncalibration=0x5A\n");
        ASSERT_EQ(next.load_target(old.str()), "");
        EXPECT_EQ(next.target()->calibration(0), 0x5A);
        EXPECT_EQ(next.target()->calibration(1), factory_calibration(*find_avr_part(name), 1));
    }

    // A hand-edited file cannot give a part fuse or lock bits it does not have.
    write_file(old.file("chip.ini"), "part=ATtiny85\nboot_locks=0x00\nfuse_ext=0x00\n");
    ASSERT_EQ(next.load_target(old.str()), "");
    // The load succeeds, but the zeros count only where the part has a bit. It has no boot locks,
    // so the lock byte stays 0xFF; of fuse_ext only bit 0 takes the 0, giving 0xFE.
    EXPECT_EQ(next.target()->lock_bits(), 0xFF);
    EXPECT_EQ(next.target()->fuse_ext(), 0xFE);
    write_file(old.file("chip.ini"), "part=ATmega163\nfuse_low=0x00\nfuse_high=0x00\n");
    ASSERT_EQ(next.load_target(old.str()), "");
    // By the same rule 0x30 keeps bits 4 and 5 at 1, and 0xF8 lets only bits 0 to 2 be cleared.
    EXPECT_EQ(next.target()->fuse_low(), 0x30);
    EXPECT_EQ(next.target()->fuse_high(), 0xF8);
}

// Each folder must be refused with its own message. The chip already in the socket has to stay,
// and a load that swapped it before checking everything would lose it.
TEST(ChipFolder, BadFoldersAreRefusedAndTheSocketIsUnchanged)
{
    struct Case {
        std::string ini;
        std::size_t flash_size;  // 0: no flash.bin
        const char* message_part;
    };
    // A long line is refused with its number, not shown.
    const std::string long_line = "part=ATmega8\nlock1=" + std::string(100000, 'x') + "\n";
    // Sizes must match exactly, and 8191 is one byte short. Hex values need their 0x, so E1 and
    // the second value of "0xA0 A1" are refused, and a calibration list must have as many bytes as
    // the part.
    for (const Case& k : {
             Case{long_line, 0, "chip.ini line 2 is longer than 200 characters."},
             Case{"part=ATmega8\n", 8191, "has 8191 bytes, but the ATmega8 has 8192 bytes of FLASH"},
             Case{"part=ATmega999\n", 0, "Unknown part \"ATmega999\""},
             Case{"part=ATmega8\nlock1=maybe\n", 0, "bad value \"maybe\" for lock1"},
             Case{"part=ATmega8\ncolour=blue\n", 0, "unknown key \"colour\""},
             Case{"lock1=programmed\n", 0, "names no part"},
             Case{"part=ATmega8\nfuse_low=E1\n", 0, "bad value \"E1\" for fuse_low"},
             Case{"part=ATmega8\ncalibration=0xA0\n", 0, "has 4 calibration bytes, not 1"},
             Case{"part=ATmega8\ncalibration=0xA0 A1\n", 0, "bad value \"0xA0 A1\""},
         }) {
        // Cut to 40 characters to keep the long line out of the test output.
        SCOPED_TRACE(k.ini.substr(0, 40));
        TempDir dir;
        write_file(dir.file("chip.ini"), k.ini);
        if (k.flash_size)
            write_file(dir.file("flash.bin"), std::string(k.flash_size, '\0'));
        Bench bench;
        AvrTarget& before = bench.insert_target("AT90S2313");
        // A fresh chip holds FF here, so 0x12 shows that it is the same chip and not a new one of
        // the same part.
        before.flash()[0] = 0x12;
        const std::string error = bench.load_target(dir.str());
        EXPECT_NE(error.find(k.message_part), std::string::npos) << error;
        // Besides the folder's path a message gets less than 100 characters, so the 100000 of the
        // long line cannot be echoed.
        EXPECT_LT(error.size(), dir.str().size() + 100) << error;
        ASSERT_NE(bench.target(), nullptr);
        EXPECT_EQ(bench.target()->part().name, "AT90S2313");
        EXPECT_EQ(bench.target()->flash()[0], 0x12);
    }
    TempDir empty;
    Bench bench;
    EXPECT_NE(bench.load_target(empty.str()).find("chip.ini is missing"), std::string::npos);
    // The failed load left the socket empty, so there is nothing to save and an error is due.
    EXPECT_NE(bench.save_target(empty.str()), "") << "no chip in the socket";
}

TEST(ChipFolder, ASavedChipReplacesTheOldFilesWhole)
{
    TempDir dir;
    Bench bench;
    AvrTarget& t = bench.insert_target("AT90S1200");
    ASSERT_EQ(bench.save_target(dir.str()), "");
    t.eeprom()[63] = 0x01;
    // A link a killed run left under a temporary name is replaced, not followed.
    TempDir other;
    write_file(other.file("elsewhere"), "not the chip's");
    // A save that wrote through this link would change the file elsewhere, and its rename would
    // make eeprom.bin a link. The checks below look for both.
    std::filesystem::create_symlink(other.file("elsewhere"), dir.file("eeprom.bin.tmp"));
    ASSERT_EQ(bench.save_target(dir.str()), "");
    EXPECT_EQ(tavrik::test::read_file(other.file("elsewhere")), "not the chip's");
    EXPECT_FALSE(std::filesystem::is_symlink(dir.file("eeprom.bin")));
    const auto bytes = tavrik::test::read_bytes(dir.file("eeprom.bin"));
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_EQ(bytes[63], 0x01);
    // A leftover .tmp file or save.ready would raise the count above three.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 3u) << "flash.bin, eeprom.bin and chip.ini only";
}

// A run killed during a save leaves the folder at one of its steps; the next
// load gives one chip of one moment: the new one when the save was marked
// complete (the renames left are finished), else the old one.
TEST(ChipFolder, ASaveKilledHalfwayLoadsAsOneChip)
{
    namespace fs = std::filesystem;
    Bench bench;
    AvrTarget& t = bench.insert_target("ATmega8");
    TempDir made;
    t.eeprom()[0] = 0x11;
    t.set_fuse_low(0x3F);
    ASSERT_EQ(bench.save_target(made.file("old").string()), "");
    // Taken now because t goes on to become the new chip.
    const ChipFiles old_chip = chip_files(t);
    // Flash, EEPROM and a fuse all change, so a load that mixed files of the two saves would equal
    // neither snapshot.
    t.flash()[0] = 0x22;
    t.eeprom()[0] = 0x22;
    t.set_fuse_low(0x2F);
    ASSERT_EQ(bench.save_target(made.file("new").string()), "");
    const ChipFiles new_chip = chip_files(t);

    struct Case {
        const char* what;
        bool old_files;        // the previous save's three files are there
        bool marked;           // save.ready was put in place
        const char* renamed;   // the files already renamed from .tmp ("" none)
        const char* left_tmp;  // the new files still under name.tmp
        // In the table this goes with marked: once save.ready is in place the new chip counts,
        // before that the old one.
        bool loads_new;
    };
    for (const Case& k : {
             Case{"killed between two renames", true, true, "flash.bin", "eeprom.bin chip.ini", true},
             Case{"killed right after the mark", true, true, "", "flash.bin eeprom.bin chip.ini", true},
             Case{"killed before the mark's removal", true, true, "flash.bin eeprom.bin chip.ini", "", true},
             Case{"a first save, killed after the mark", false, true, "", "flash.bin eeprom.bin chip.ini", true},
             Case{"killed while writing the mark", true, false, "", "flash.bin eeprom.bin chip.ini save.ready", false},
             Case{"killed while writing eeprom.bin.tmp", true, false, "", "flash.bin eeprom.bin", false},
         }) {
        SCOPED_TRACE(k.what);
        TempDir dir;
        const auto put = [&](const std::string& name, const fs::path& as) {
            const fs::path from = made.file("new") / name;
            // save.ready has no copy in the folder of the new save, since a finished save leaves
            // none, so it gets a cut-off text.
            write_file(as, fs::exists(from) ? read_file(from) : std::string("half a mark"));
        };
        // Old files go in first, so that a renamed new file then overwrites its old one as the
        // real rename does.
        if (k.old_files)
            for (const char* name : {"flash.bin", "eeprom.bin", "chip.ini"})
                fs::copy_file(made.file("old") / name, dir.file(name));
        // Names are split at blanks, and an empty list runs its loop no times.
        std::istringstream renamed(k.renamed), left(k.left_tmp);
        for (std::string name; renamed >> name;)
            put(name, dir.file(name));
        for (std::string name; left >> name;)
            put(name, dir.file(name + ".tmp"));
        if (k.marked)
            write_file(dir.file("save.ready"), "complete\n");

        // This must hold even for the first save, where chip.ini exists only as chip.ini.tmp
        // beside the mark.
        EXPECT_TRUE(folder_holds_chip(dir.str()));
        Bench next;
        ASSERT_EQ(next.load_target(dir.str()), "");
        EXPECT_TRUE(chip_files(*next.target()) == (k.loads_new ? new_chip : old_chip));
        std::set<std::string> entries;
        for (const auto& e : fs::directory_iterator(dir.path()))
            entries.insert(e.path().filename().string());
        // Loading also tidies up: the .tmp files are renamed or dropped and the mark is gone,
        // whichever chip was loaded.
        EXPECT_EQ(entries, (std::set<std::string>{"chip.ini", "eeprom.bin", "flash.bin"}));
    }
}

} // namespace
} // namespace tavrik::sim
