// What someone who can write into the start or chip folder plants there: a
// link under one of the program's scratch names is never written through, a
// FIFO is refused instead of blocking the run, a path with a link and ".."
// opens the file the system opens, and a name's control characters reach the
// terminal escaped.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "cli_fixture.h"

using namespace tavrik::test;
namespace fs = std::filesystem;

namespace {

constexpr const char* kNotes = "my notes, not the program's\n";

} // namespace

TEST(CliPlantedLinks, ScratchAndTemporaryNamesAreCreatedNewAndNeverFollowed)
{
    struct Case {
        const char* link;  // where the link is planted, relative to the start folder
        std::vector<std::string> args;
    } cases[] = {
        {"hex.tmp", {"--yes", "write", "Readback.txt"}},
        {"Readback.txt.new", {"read"}},
        {"tavrik-sim/flash.bin.tmp", {"--yes", "write", "blink.hex"}},
        {"tavrik-sim/chip.ini.tmp", {"--yes", "write", "blink.hex"}},
        {"tavrik-sim/save.ready.tmp", {"--yes", "write", "blink.hex"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        CliFolder f;
        ASSERT_EQ(f.sim({"read"}).status, 0);
        write_file(f.file("notes.txt"), kNotes);
        fs::create_symlink(f.file("notes.txt"), f.file(c.link));
        const CliRun r = f.sim(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(read_file(f.file("notes.txt")), kNotes);
        EXPECT_FALSE(fs::is_symlink(f.file(c.link)));
        for (const char* kept : {"Readback.txt", "tavrik-sim/flash.bin", "tavrik-sim/chip.ini"})
            EXPECT_FALSE(fs::is_symlink(f.file(kept))) << kept;
    }
}

TEST(CliPlantedFifos, AFifoAtTheChipFolderMarkIsRefusedWithoutAHangAndWithoutAWrote)
{
    CliFolder f;
    ASSERT_EQ(f.sim({"check"}).status, 0);
    const auto erased = bytes_of(f.chip_file("flash.bin"));
    ASSERT_EQ(::mkfifo(f.chip_file("save.ready.tmp").c_str(), 0600), 0);
    const CliRun r = f.sim({"--yes", "write", "blink.hex"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(holds(r.err, "save.ready.tmp is not a regular file."));
    // One answer: the chip was not kept, so nothing claims it was written.
    EXPECT_EQ(r.out.find("wrote"), std::string::npos) << r.out;
    EXPECT_EQ(bytes_of(f.chip_file("flash.bin")), erased);
    EXPECT_EQ(fs::status(f.chip_file("save.ready.tmp")).type(), fs::file_type::fifo);
}

TEST(CliPlantedFifos, AFifoAsTheLogIsRefusedBeforeTheRunInsteadOfBlockingIt)
{
    CliFolder f;
    ASSERT_EQ(::mkfifo(f.file("run.log").c_str(), 0600), 0);
    const CliRun r = f.sim({"--log", "run.log", "--yes", "write", "blink.hex"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(holds(r.err, "the log run.log cannot be written: it is not a regular file (a FIFO, a device or a "
                             "folder) and is left as it is"));
    EXPECT_FALSE(fs::exists(f.chip_file("flash.bin")));
    EXPECT_EQ(fs::status(f.file("run.log")).type(), fs::file_type::fifo);
}

TEST(CliPaths, ALinkFollowedByDotDotOpensTheFileTheSystemOpens)
{
    CliFolder f;
    // link -> elsewhere/sub: link/../fw.hex is elsewhere/fw.hex, not ./fw.hex.
    fs::create_directories(f.file("elsewhere/sub"));
    fs::copy_file(f.file("blink.hex"), f.file("elsewhere/fw.hex"));
    write_file(f.file("fw.hex"), ":0200000012345A\r\n:00000001FF\r\n");
    fs::create_directory_symlink(f.file("elsewhere/sub"), f.file("link"));
    const CliRun r = f.sim({"--yes", "write", "link/../fw.hex"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(bytes_of(f.chip_file("flash.bin")), hex_image(f.file("blink.hex"), kMega8FlashBytes));
    // A "." part is only left out.
    const CliRun dotted = f.sim({"verify", "./elsewhere/./fw.hex"});
    EXPECT_EQ(dotted.status, 0) << dotted.err;
}

TEST(CliNames, ControlCharactersOfAFileNameAreShownEscaped)
{
    CliFolder f;
    const std::string name = "a\x1b[31mb\nc.hex";
    fs::copy_file(f.file("blink.hex"), f.file(name));
    const CliRun r = f.sim({"--yes", "write", name});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(holds(r.out, "from a\\x1B[31mb\\nc.hex in "));
    EXPECT_EQ(count_lines_with(r.out, "wrote"), 1);
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);

    const CliRun missing = f.sim({"write", "gone\x1b[2J.hex"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(holds(missing.err, "gone\\x1B[2J.hex: no such file"));
    EXPECT_EQ(missing.err.find('\x1b'), std::string::npos) << missing.err;
}

TEST(CliNames, ControlCharactersOfTheChipFolderAreShownEscaped)
{
    CliFolder f;
    const std::string dir = "chip\x1b[1m";
    fs::create_directory(f.file(dir));
    write_file(f.file(dir) / "chip.ini", "part=Nope\n");
    const CliRun r = f.run({"--sim=" + dir, "check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(holds(r.err, "the simulated chip in chip\\x1B[1m cannot be used: Unknown part \"Nope\" in "));
    EXPECT_TRUE(holds(r.err, "chip\\x1B[1m/chip.ini."));
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
}

