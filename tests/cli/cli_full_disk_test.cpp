// tavrik-cli with its start folder on a real, small file system that is full:
// the kernel's own "no space left" errors, which for buffered writes only
// show when the data leaves the buffer. The file system is a tmpfs mounted in
// a mount namespace of the test's own (it vanishes with the test, whatever
// happens). A developer without the right to mount gets the namespace inside
// a user namespace of the test's own, where the test may mount; where
// neither is allowed the tests are skipped with a message.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "cli_fixture.h"

using namespace tavrik::test;
namespace fs = std::filesystem;

namespace {

bool write_proc_file(const char* path, const std::string& text)
{
    std::ofstream f(path);
    return static_cast<bool>(f << text << std::flush);
}

// A mount namespace of this process's own: directly where the process may
// mount, else inside a new user namespace that keeps the user's own ids (so
// the files the test makes stay the user's).
bool own_mount_namespace()
{
    if (::unshare(CLONE_NEWNS) == 0)
        return true;
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    return write_proc_file("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
           write_proc_file("/proc/self/setgroups", "deny") &&
           write_proc_file("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Private mounts: nothing the test mounts is seen outside it.
        if (!own_mount_namespace() || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            GTEST_SKIP() << "no mount namespace here (" << std::strerror(errno)
                         << "): the full-disk tests need to mount a small tmpfs";
        disk_ = dir_.file("disk");
        fs::create_directory(disk_);
        if (::mount("tavrik-full-disk", disk_.c_str(), "tmpfs", 0, "size=512k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs (" << std::strerror(errno) << ")";
        mounted_ = true;
        fs::copy_file(source_dir() / "data" / "tavrik.ini", disk_ / "tavrik.ini");
        fs::copy_file(example_firmware_dir() / "blink.hex", disk_ / "blink.hex");
    }
    void TearDown() override
    {
        if (mounted_)
            ::umount2(disk_.c_str(), MNT_DETACH);
    }

    // Takes every free byte of the file system.
    void fill()
    {
        std::FILE* f = std::fopen((disk_ / "filler").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        static const char block[4096] = {};
        while (std::fwrite(block, 1, sizeof block, f) == sizeof block) {
        }
        std::fclose(f);
        // Also the last bytes of a partly used block.
        f = std::fopen((disk_ / "filler2").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::setvbuf(f, nullptr, _IONBF, 0);
        while (std::fputc(0, f) != EOF) {
        }
        std::fclose(f);
    }

    // tavrik-cli in the full start folder; the simulated chip is kept
    // outside it, where there is room.
    CliRun run(std::vector<std::string> args)
    {
        args.insert(args.begin(), "--sim=" + dir_.file("chip").string());
        return run_cli(disk_, args);
    }

    TempDir dir_;
    fs::path disk_;
    bool mounted_ = false;
};

} // namespace

TEST_F(FullDisk, ReadIsReportedAndThePreviousDumpIsKept)
{
    ASSERT_EQ(run({"read"}).status, 0);
    const auto yesterday = bytes_of(disk_ / "Readback.txt");
    ASSERT_EQ(run({"--yes", "write", "blink.hex"}).status, 0);
    fill();

    const CliRun r = run({"read"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("Cannot write Readback.txt (disk full?); the previous Readback.txt is kept."),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("Readback.txt saved"), std::string::npos) << r.err;
    EXPECT_EQ(bytes_of(disk_ / "Readback.txt"), yesterday);
    EXPECT_FALSE(fs::exists(disk_ / "Readback.txt.new"));
}

TEST_F(FullDisk, WriteOfADumpIsReportedAndTheChipIsNotTouched)
{
    ASSERT_EQ(run({"--yes", "write", "blink.hex"}).status, 0);
    ASSERT_EQ(run({"read"}).status, 0);
    ASSERT_EQ(run({"--yes", "erase"}).status, 0);
    const auto erased = bytes_of(dir_.file("chip") / "flash.bin");
    fill();

    const CliRun r = run({"--yes", "write", "Readback.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(holds(r.err, "Cannot write hex.tmp (disk full?)."));
    EXPECT_EQ(r.err.find("writing"), std::string::npos) << r.err;
    EXPECT_EQ(bytes_of(dir_.file("chip") / "flash.bin"), erased);
    EXPECT_FALSE(fs::exists(disk_ / "hex.tmp"));
}

TEST_F(FullDisk, NoSettingsFileIsWrittenSoNoneFails)
{
    fill();
    const CliRun r = run({"check"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count_lines_with(r.err, "tavrik.cfg"), 0) << r.err;
    EXPECT_FALSE(fs::exists(disk_ / "tavrik.cfg")) << r.err;
}

TEST_F(FullDisk, ATraceThatCannotBeWrittenMakesTheRunFailWithItsMessage)
{
    fill();
    const CliRun r = run({"--trace", "full.vcd", "check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(holds(r.err, "the trace file 'full.vcd' could not be written completely"));
    EXPECT_NE(r.err.find("OK"), std::string::npos) << "the Check itself went through: " << r.err;
}

// The README's backup of the EEPROM, `tavrik-cli eeprom > file`, on a full
// disk: a failure with a message, not status 0 and an empty file.
TEST_F(FullDisk, StandardOutputIntoAFileOnAFullDiskIsAFailureWithAMessage)
{
    fill();
    const std::string command = std::string("exec '") + TAVRIK_CLI_PATH + "' --sim=" +
                                dir_.file("chip").string() + " eeprom > listing.txt";
    const CliRun r = run_program("/bin/sh", disk_, {"-c", command});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(holds(r.err, "tavrik-cli: standard output could not be written (No space left on device)"));
}
