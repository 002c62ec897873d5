// Two runs on one start folder or one simulated chip: the second says
// plainly that another one works there, and with --wait waits for it.
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "cli_fixture.h"
#include "platform/folder_lock.h"

using namespace tavrik;
using namespace tavrik::test;

namespace {

std::string resolved(const std::filesystem::path& p) { return std::filesystem::canonical(p).string(); }

} // namespace

TEST(CliFolderInUse, ASecondRunInTheStartFolderIsRefused)
{
    CliFolder folder;
    FolderLock other;
    ASSERT_EQ(other.try_take(folder.path().string()), LockResult::Taken);
    const CliRun r = folder.sim({"read"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("tavrik-cli: another Tavrik is working in the start folder " +
                         resolved(folder.path()) +
                         "; try again when it has finished, or use --wait"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(folder.file("Readback.txt")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("tavrik-sim")));
}

TEST(CliFolderInUse, ASecondRunOnTheSimulatedChipIsRefused)
{
    CliFolder folder;
    ASSERT_EQ(folder.sim({"check"}).status, 0);
    FolderLock other;
    ASSERT_EQ(other.try_take(folder.chip_file("").string()), LockResult::Taken);
    const auto flash = bytes_of(folder.chip_file("flash.bin"));
    const CliRun r = folder.sim({"--yes", "erase"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(holds(r.err, "another Tavrik is working in the simulated chip"));
    EXPECT_EQ(bytes_of(folder.chip_file("flash.bin")), flash);
}

TEST(CliFolderInUse, WithWaitTheRunWaitsAndThenWorks)
{
    CliFolder folder;
    FolderLock other;
    ASSERT_EQ(other.try_take(folder.path().string()), LockResult::Taken);
    const CliRun r = run_cli_cued(folder.path(), {"--sim", "--wait", "read"},
                                  "waiting until it has finished", [&] { other.release(); });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count_lines_with(r.err, "another Tavrik is working in the start folder"), 1) << r.err;
    EXPECT_TRUE(std::filesystem::exists(folder.file("Readback.txt")));
}

TEST(CliFolderInUse, OfTwoRealRunsTheOneThatCannotWaitIsRefused)
{
    CliFolder folder;
    ASSERT_EQ(folder.sim({"check"}).status, 0);
    const auto erased = bytes_of(folder.chip_file("flash.bin"));
    // The chip is held elsewhere: the first run waits for it; meanwhile a
    // second run comes.
    FolderLock chip;
    ASSERT_EQ(chip.try_take(folder.chip_file("").string()), LockResult::Taken);
    CliRun second;
    const CliRun first = run_cli_cued(folder.path(), {"--sim=tavrik-sim", "--wait", "read"},
                                      "waiting until it has finished", [&] {
                                          second = folder.sim({"--yes", "write", "blink.hex"});
                                          chip.release();
                                      });
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(second.status, 1) << second.err;
    // The folders are taken in one order: the first run waits at the first
    // of the two, holding it or nothing, and the second is refused there.
    const bool start_first =
        folder_lock_order(folder.path().string()) < folder_lock_order(folder.chip_file("").string());
    EXPECT_TRUE(holds(second.err, std::string("another Tavrik is working in ") +
                                      (start_first ? "the start folder" : "the simulated chip")));
    // The second wrote nothing, and the first read the chip it found.
    EXPECT_EQ(bytes_of(folder.chip_file("flash.bin")), erased);
    EXPECT_TRUE(std::filesystem::exists(folder.file("Readback.txt")));
}

TEST(CliChipFolder, IsSavedOnlyWhenTheCommandChangedIt)
{
    CliFolder folder;
    ASSERT_EQ(folder.sim({"check"}).status, 0);
    // A folder in the place of a temporary file: no save can succeed there,
    // as on a full disk.
    std::filesystem::create_directory(folder.chip_file("eeprom.bin.tmp"));
    const auto flash = bytes_of(folder.chip_file("flash.bin"));

    const CliRun check = folder.sim({"check"});
    EXPECT_EQ(check.status, 0) << check.err;

    const CliRun write = folder.sim({"write", "blink.hex"});
    EXPECT_EQ(write.status, 1);
    EXPECT_TRUE(holds(write.err, "the simulated chip cannot be saved"));
    // The chip of before stays whole and no temporary file is left.
    EXPECT_EQ(bytes_of(folder.chip_file("flash.bin")), flash);
    EXPECT_FALSE(std::filesystem::exists(folder.chip_file("flash.bin.tmp")));
    EXPECT_FALSE(std::filesystem::exists(folder.chip_file("chip.ini.tmp")));
}

TEST(CliChipFolder, AFifoNamedChipIniIsRefusedInsteadOfWaitingForAWriter)
{
    CliFolder folder;
    ASSERT_EQ(folder.sim({"check"}).status, 0);
    std::filesystem::remove(folder.chip_file("chip.ini"));
    ASSERT_EQ(::mkfifo(folder.chip_file("chip.ini").c_str(), 0600), 0);
    const CliRun r = folder.sim({"check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(holds(r.err, "chip.ini is not a regular file."));
    EXPECT_EQ(std::filesystem::status(folder.chip_file("chip.ini")).type(),
              std::filesystem::file_type::fifo);
}

// Two runs whose folders cross (each one's chip folder the other's start
// folder) would each hold one and wait for the other. The folders are taken
// in one order: a run that must wait, waits for the first folder of that
// order and holds nothing else meanwhile.
TEST(CliFolderInUse, FoldersAreTakenInOneOrderSoThatCrossingRunsNeverWaitForEachOther)
{
    CliFolder one, two;
    const bool one_first = folder_lock_order(one.path().string()) < folder_lock_order(two.path().string());
    const CliFolder& first = one_first ? one : two;
    const CliFolder& second = one_first ? two : one;
    FolderLock held_first;
    ASSERT_EQ(held_first.try_take(first.path().string()), LockResult::Taken);
    // The run starts in the folder that comes second and keeps its chip in
    // the first: it must not hold its start folder while it waits.
    LockResult second_while_waiting = LockResult::Busy;
    const CliRun r = run_cli_cued(second.path(), {"--sim=" + first.path().string(), "--wait", "check"},
                                  "waiting until it has finished", [&] {
                                      FolderLock probe;
                                      second_while_waiting = probe.try_take(second.path().string());
                                      probe.release();
                                      held_first.release();
                                  });
    EXPECT_EQ(second_while_waiting, LockResult::Taken);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(holds(r.err, "another Tavrik is working in the simulated chip " + resolved(first.path())));
}

TEST(CliFolderInUse, AFolderThatCannotBeLockedIsSaidAndNotWrittenIntoUnlessTheUserSaysSo)
{
    CliFolder folder;
    // A chip folder named by a link to nowhere cannot be made or locked.
    std::filesystem::create_symlink(folder.file("nowhere"), folder.file("dangling"));
    const CliRun dangling = folder.run({"--sim=dangling", "check"});
    EXPECT_EQ(dangling.status, 1);
    EXPECT_TRUE(holds(dangling.err, "the simulated chip dangling cannot be locked"));
    EXPECT_EQ(dangling.err.find("connecting"), std::string::npos) << dangling.err;

    if (::geteuid() == 0)
        GTEST_SKIP() << "run as root, who opens every folder";
    // A start folder that may be entered and written but not read.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec);
    const CliRun refused = folder.sim({"read"});
    EXPECT_FALSE(std::filesystem::exists(folder.file("Readback.txt")));
    const CliRun no_lock = folder.sim({"--no-lock", "read"});
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(holds(refused.err, "the start folder " + resolved(folder.path()) +
                                       " cannot be locked (it cannot be opened, or its file system has no "
                                       "locks): nothing is written there; --no-lock goes on without the lock"));
    EXPECT_EQ(no_lock.status, 0) << no_lock.err;
    EXPECT_TRUE(holds(no_lock.err, "cannot be locked; going on without the lock (--no-lock)"));
    EXPECT_TRUE(std::filesystem::exists(folder.file("Readback.txt")));
}
