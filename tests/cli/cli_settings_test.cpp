// tavrik.cfg as the batch front end leaves it: the window's own accesses,
// the start-up offer of the last file left untouched, the reserved region
// kept.
#include <gtest/gtest.h>

#include "cli_fixture.h"

using namespace tavrik::test;

namespace {

constexpr std::size_t kReserved = 303;

} // namespace

TEST(CliSettings, PortAndSpeedAreRememberedAsTheMenusDo)
{
    CliFolder f;
    ASSERT_EQ(f.sim({"--port", "0278", "--speed", "1", "check"}).status, 0);
    std::string cfg = read_file(f.file("tavrik.cfg"));
    ASSERT_GE(cfg.size(), 8u);
    EXPECT_EQ(cfg.substr(0, 4), "0278");
    EXPECT_EQ(cfg[6], '1');
    EXPECT_EQ(cfg[7], '\0');  // Autodetection was on

    // The next run uses the stored port: the bench's adapter hangs there.
    CliRun again = f.sim({"check"});
    EXPECT_EQ(again.status, 0) << again.err;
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
    EXPECT_EQ(after_write[7], '\1');  // the device was taken from the box

    // A run without a file must not decline the stored file on the user's behalf.
    ASSERT_EQ(f.sim({"check"}).status, 0);
    std::string after_check = read_file(f.file("tavrik.cfg"));
    EXPECT_EQ(after_check[29], '1');
    EXPECT_EQ(after_check.substr(8), after_write.substr(8));
    EXPECT_EQ(after_check[7], '\0');
}
