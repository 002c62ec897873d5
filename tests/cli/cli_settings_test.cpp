// tavrik.cfg as the batch front end leaves it: the options of a run are
// not stored, the file a command opens is kept for the start-up offer as
// File > Open keeps it, the reserved region is kept.
#include <gtest/gtest.h>

#include "cli_fixture.h"

using namespace tavrik::test;

namespace {

constexpr std::size_t kReserved = 303;

} // namespace

TEST(CliSettings, OptionsAreForTheRunAndTavrikCfgKeepsTheWindowsChoices)
{
    CliFolder f;
    // The first run makes tavrik.cfg with the window's defaults.
    ASSERT_EQ(f.sim({"check"}).status, 0);
    const std::string before = read_file(f.file("tavrik.cfg"));
    ASSERT_FALSE(before.empty());

    CliRun with_options =
        f.sim({"--port", "0278", "--speed", "1", "--device", "ATmega8", "--no-erase", "check"});
    ASSERT_EQ(with_options.status, 0) << with_options.err;
    EXPECT_EQ(read_file(f.file("tavrik.cfg")), before);

    // The next run without options is on the stored port again, where the
    // bench's adapter now hangs.
    CliRun again = f.sim({"check"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(read_file(f.file("tavrik.cfg")), before);
}

TEST(CliSettings, TheLastFileStaysOfferedAndTheReservedRegionIsKept)
{
    CliFolder f;
    std::string reserved = "reserved region of another program\r\n";
    std::string cfg(kReserved, ' ');
    cfg.replace(0, 4, "0378");
    cfg[6] = '2';
    write_file(f.file("tavrik.cfg"), cfg + reserved);

    ASSERT_EQ(f.sim({"--device", "ATmega8", "write", "blink.hex"}).status, 0);
    std::string after_write = read_file(f.file("tavrik.cfg"));
    ASSERT_GT(after_write.size(), kReserved);
    EXPECT_EQ(after_write.substr(kReserved), reserved);
    EXPECT_EQ(after_write[29], '1');
    std::string path = (f.path() / "blink.hex").lexically_normal().string();
    EXPECT_EQ(after_write.substr(32, path.size() + 1), path + '\0');
    // The port, the speed and the manual device choice stay the stored ones.
    EXPECT_EQ(after_write.substr(0, 8), cfg.substr(0, 8));

    // A run without a file must not decline the stored file on the user's behalf.
    ASSERT_EQ(f.sim({"check"}).status, 0);
    std::string after_check = read_file(f.file("tavrik.cfg"));
    EXPECT_EQ(after_check[29], '1');
    EXPECT_EQ(after_check, after_write);
}
