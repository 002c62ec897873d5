// The commands under faults a user's machine can show: a full disk while the
// dump, hex.tmp or tavrik.cfg is written, a read killed half-way, and odd
// files in the places of the program's own.
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include "support/bench_app.h"
#include "support/box_checks.h"
#include "support/disk_full.h"
#include "support/hex_records.h"
#include "tavrik/app/tavrik_app.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;

namespace {

int count(const std::vector<std::string>& shown, const std::string& text)
{
    return static_cast<int>(std::count(shown.begin(), shown.end(), text));
}

} // namespace

TEST(ReadOnAFullDisk, IsReportedAndKeepsThePreviousDump)
{
    test::BenchApp app("AT90S2313");
    test::write_file(app.dir.file("Readback.txt"), "the dump of yesterday");
    ASSERT_TRUE(app.start());
    {
        // Room for part of the dump only: the loss shows when the file is closed.
        test::DiskFull disk(1000);
        app.press(id::kRead);
    }
    ASSERT_TRUE(test::box_says(
        app.last_box(),
        "Cannot write Readback.txt (disk full?); the previous Readback.txt is kept.\n", "Error"));
    EXPECT_EQ(count(app.activity(), "Readback.txt saved"), 0);
    EXPECT_EQ(test::read_file(app.dir.file("Readback.txt")), "the dump of yesterday");
    EXPECT_FALSE(std::filesystem::exists(app.dir.file("Readback.txt.new")));

    // With room again the same command saves.
    app.press(id::kRead);
    EXPECT_EQ(app.activity().back(), "Readback.txt saved");
    EXPECT_TRUE(test::read_file(app.dir.file("Readback.txt")).starts_with("FLASH-Memory:\r\n"));
}

TEST(ReadKilledHalfWay, WouldLeaveTheOldDumpWhole)
{
    test::BenchApp app("AT90S2313");
    test::write_file(app.dir.file("Readback.txt"), "the dump of yesterday");
    ASSERT_TRUE(app.start());
    // At every repaint of the running read the folder is what a kill at that
    // moment would leave: the old dump, whole.
    int looks = 0;
    bool old_dump_whole = true;
    app.ui.on_repaint = [&] {
        if (!app.window().text(id::kActivityLine).starts_with("Contr-Adr"))
            return;
        ++looks;
        old_dump_whole = old_dump_whole &&
                         test::read_file(app.dir.file("Readback.txt")) == "the dump of yesterday";
    };
    app.press(id::kRead);
    app.ui.on_repaint = nullptr;
    EXPECT_GT(looks, 10);
    EXPECT_TRUE(old_dump_whole);
    EXPECT_EQ(app.activity().back(), "Readback.txt saved");
    EXPECT_NE(test::read_file(app.dir.file("Readback.txt")), "the dump of yesterday");
}

TEST(WriteOfADumpOnAFullDisk, IsReportedBeforeTheChipIsErased)
{
    test::BenchApp app("AT90S2313");
    ASSERT_TRUE(app.start());
    app.press(id::kRead);
    ASSERT_EQ(app.activity().back(), "Readback.txt saved");
    app.ui.choose_file(app.dir.file("Readback.txt").string());
    app.press(id::kFileOpen);
    app.chip().flash()[0] = 0x5A;
    const uint64_t instructions = app.chip().instructions_seen();
    {
        test::DiskFull disk(100);
        app.press(id::kWrite);
    }
    ASSERT_TRUE(app.last_box());
    EXPECT_EQ(app.last_box()->text, "Cannot write hex.tmp (disk full?).\n");
    EXPECT_EQ(app.chip().instructions_seen(), instructions);
    EXPECT_EQ(app.chip().flash()[0], 0x5A);
    // No part of an image is left to be taken for the whole.
    EXPECT_FALSE(std::filesystem::exists(app.dir.file("hex.tmp")));
}

TEST(SettingsOnAFullDisk, AreReportedOnceAndNoEmptyFileIsLeft)
{
    test::BenchApp app;
    {
        test::DiskFull disk;
        ASSERT_TRUE(app.start());
        // The new tavrik.cfg could not take even the port name.
        EXPECT_FALSE(std::filesystem::exists(app.dir.file("tavrik.cfg")));
        ASSERT_EQ(app.boxes().size(), 1u);
        EXPECT_EQ(app.boxes()[0].text,
                  "Cannot write 'tavrik.cfg' (disk full?)! The settings are not kept.");
        EXPECT_EQ(app.boxes()[0].caption, "Warning!");
    }

    // An existing file on a disk that fills up: the speed is not stored,
    // and the user hears of it once, not at every choice.
    test::BenchApp second;
    test::write_file(second.dir.file("tavrik.cfg"), "0378\0\0" "2");
    ASSERT_TRUE(second.start());
    ASSERT_TRUE(second.boxes().empty());
    const std::string before = second.settings_bytes();
    {
        test::DiskFull disk;
        second.press(id::kSpeedVeryLow);
        second.press(id::kSpeedLow);
    }
    EXPECT_EQ(second.settings_bytes(), before);
    ASSERT_EQ(second.boxes().size(), 1u);
    EXPECT_EQ(second.boxes()[0].caption, "Warning!");
    // The speed chosen still applies to this run.
    EXPECT_EQ(second.state.SpeedLevel, 1);
}

TEST(FifoNamedTavrikIni, IsRefusedInsteadOfWaitingForAWriter)
{
    test::BenchApp app;
    std::filesystem::remove(app.dir.file("tavrik.ini"));
    ASSERT_EQ(::mkfifo(app.dir.file("tavrik.ini").c_str(), 0600), 0);
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.last_box());
    EXPECT_EQ(app.last_box()->text,
              "Open Error 'tavrik.ini !'\ntavrik.ini is not a regular file (a FIFO, a device or a "
              "folder) and is left as it is.");
    EXPECT_TRUE(main_window_ended(app.state));
}

TEST(OddFilesInThePlaceOfTheProgramsOwn, AreRefusedWithTheReasonAndLeftAsTheyAre)
{
    const std::string reason = " is not a regular file (a FIFO, a device or a folder) and is left as it is.";
    test::BenchApp app("AT90S2313");
    std::filesystem::create_directory(app.dir.file("tavrik.cfg"));
    ASSERT_EQ(::mkfifo(app.dir.file("Readback.txt").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", app.dir.file("prog.hex"));
    ASSERT_TRUE(app.start());
    EXPECT_FALSE(main_window_ended(app.state));
    // Nothing can be kept: the user is told once, and why.
    ASSERT_EQ(app.boxes().size(), 1u);
    EXPECT_EQ(app.boxes()[0].text, "tavrik.cfg" + reason + " The settings are not kept.");
    EXPECT_EQ(app.boxes()[0].caption, "Warning!");
    app.press(id::kSpeedLow);
    EXPECT_EQ(app.boxes().size(), 1u);

    app.press(id::kRead);
    ASSERT_TRUE(app.last_box());
    EXPECT_EQ(app.last_box()->text, "Cannot open input file.\nReadback.txt" + reason + "\n");
    EXPECT_EQ(std::filesystem::status(app.dir.file("Readback.txt")).type(),
              std::filesystem::file_type::fifo);
    // The same under the name the dump is written as first.
    std::filesystem::remove(app.dir.file("Readback.txt"));
    std::filesystem::create_directory(app.dir.file("Readback.txt.new"));
    app.press(id::kRead);
    EXPECT_EQ(app.last_box()->text, "Cannot open input file.\nReadback.txt.new" + reason + "\n");
    EXPECT_FALSE(std::filesystem::exists(app.dir.file("Readback.txt")));

    app.ui.choose_file(app.dir.file("prog.hex").string());
    app.press(id::kFileOpen);
    ASSERT_TRUE(test::box_says(
        app.last_box(), "Open Error!\n\n" + app.dir.file("prog.hex").string() + reason, "Error"));
    EXPECT_FALSE(app.state.FileSelected);
    EXPECT_TRUE(std::filesystem::is_directory(app.dir.file("tavrik.cfg")));
}

TEST(FifoNamedHexTmp, StopsTheWriteOfADumpBeforeTheChipIsTouched)
{
    test::BenchApp app("AT90S2313");
    ASSERT_TRUE(app.start());
    app.press(id::kRead);
    ASSERT_EQ(app.activity().back(), "Readback.txt saved");
    ASSERT_EQ(::mkfifo(app.dir.file("hex.tmp").c_str(), 0600), 0);
    app.ui.choose_file(app.dir.file("Readback.txt").string());
    app.press(id::kFileOpen);
    const uint64_t instructions = app.chip().instructions_seen();
    app.press(id::kWrite);
    ASSERT_TRUE(app.last_box());
    EXPECT_EQ(app.last_box()->text, "Cannot open output file.\nhex.tmp is not a regular file (a FIFO, a "
                                    "device or a folder) and is left as it is.\n");
    EXPECT_EQ(app.chip().instructions_seen(), instructions);
    EXPECT_EQ(std::filesystem::status(app.dir.file("hex.tmp")).type(), std::filesystem::file_type::fifo);
}
