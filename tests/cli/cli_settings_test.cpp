// tavrik.cfg as the batch front end leaves it: read for its port, speed and
// last file, never created or written; the options of a run are for the run.
#include <gtest/gtest.h>

#include "cli_fixture.h"

using namespace tavrik::test;

namespace {

constexpr std::size_t kReserved = 303;

} // namespace

TEST(CliSettings, NoTavrikCfgIsMadeAndTheFirstParallelPortIsUsed)
{
    CliFolder f;
    // Options, a file opened and written, a read: none of it leaves a tavrik.cfg.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"check"}, {"--port", "0278", "--speed", "1", "--device", "ATmega8", "check"},
          {"write", "blink.hex", "verify", "blink.hex", "read"}}) {
        CliRun r = f.sim(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(std::filesystem::exists(f.file("tavrik.cfg")));
    }
    // Without tavrik.cfg the port is the first parallel port, not COM2: the
    // trace has no modem lines.
    CliRun r = f.sim({"--trace", "check.vcd", "check"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string trace = read_file(f.file("check.vcd"));
    EXPECT_TRUE(holds(trace, " RESET $end"));
    EXPECT_FALSE(holds(trace, " DTR $end"));
    // That is said with -v only, as the device list's fallback is.
    EXPECT_FALSE(holds(r.err, "tavrik.cfg"));
    EXPECT_TRUE(holds(f.sim({"-v", "check"}).err, "tavrik-cli: no tavrik.cfg in this folder: using the port 0378\n"));
    EXPECT_FALSE(holds(f.sim({"-v", "--port", "0378", "check"}).err, "tavrik.cfg"));
}

TEST(CliSettings, AStoredTavrikCfgIsReadAndLeftAsItIs)
{
    CliFolder f;
    std::string cfg(kReserved, ' ');
    cfg.replace(0, 4, "0278");
    cfg[6] = '2';
    const std::string path = (f.path() / "blink.hex").lexically_normal().string();
    cfg[27] = '\n';
    cfg[29] = '1';
    cfg.replace(32, path.size() + 1, path + '\0');
    const std::string stored = cfg + "reserved region of another program\r\n";
    write_file(f.file("tavrik.cfg"), stored);

    // The stored port is used (the bench's adapter hangs at 0278) and the
    // stored file is the window's; a run with other options and another
    // file changes nothing in the file.
    ASSERT_EQ(f.sim({"check"}).status, 0);
    EXPECT_FALSE(holds(f.sim({"-v", "check"}).err, "no tavrik.cfg"));
    CliRun w = f.sim({"--port", "0378", "--speed", "3", "--device", "ATmega8", "write", "blink.bin"});
    EXPECT_EQ(w.status, 0) << w.err;
    EXPECT_EQ(read_file(f.file("tavrik.cfg")), stored);
}
