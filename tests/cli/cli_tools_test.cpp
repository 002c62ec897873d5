// The tool commands of tavrik-cli on the simulated bench: each one action of
// the FuseBits dialog or the EEPROM data window, run as a process.
#include <gtest/gtest.h>

#include "cli_fixture.h"

using namespace tavrik::test;

TEST(CliTools, RcenIsReadWrittenAndKeptInTheChipFolder)
{
    // Only the first run names the part. The later ones get the ATtiny22 from the chip folder; the
    // ATmega8 of a folder set up without --sim-part would refuse rcen.
    CliFolder f;
    CliRun first = f.sim({"--sim-part", "ATtiny22", "rcen"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(first.out == "programmed\n" || first.out == "unprogrammed\n") << first.out;

    // The order off, on, off makes the fuse change in both directions, whichever state the new
    // chip began with.
    for (const char* state : {"off", "on", "off"}) {
        SCOPED_TRACE(state);
        const std::string expected = std::string(state) == "on" ? "programmed" : "unprogrammed";
        CliRun w = f.sim({"rcen", state});
        EXPECT_EQ(w.status, 0) << w.err;
        EXPECT_EQ(w.out, expected + "\n");
        // A new run reads what the chip folder kept.
        CliRun r = f.sim({"rcen"});
        EXPECT_EQ(r.out, expected + "\n");
        EXPECT_NE(read_file(f.chip_file("chip.ini")).find("rcen=" + expected), std::string::npos);
    }
}

TEST(CliTools, LockMakesTheNextCheckReportALockedDeviceUntilEraseAll)
{
    CliFolder f;
    // The names are taken in either case. F9 is 1111 1001 in binary: bits 1 and 2 are cleared, one
    // for each lock bit named.
    CliRun lock = f.sim({"--sim-part", "AT90S2313", "lock", "LB1", "lb2"});
    ASSERT_EQ(lock.status, 0) << lock.err;
    EXPECT_EQ(lock.out, "sent AC F9 AC F9 (lock bits are not read back)\n");

    CliRun check = f.sim({"check"});
    EXPECT_EQ(check.status, 2);
    EXPECT_TRUE(holds(check.err, "Device locked!"));

    EXPECT_EQ(f.sim({"--yes", "erase"}).status, 0);
    EXPECT_EQ(f.sim({"check"}).status, 0);
}

TEST(CliTools, SendPrintsTheBytesSentAndReceived)
{
    CliFolder f;
    CliRun r = f.sim({"--sim-part", "ATmega16", "send", "30", "00", "02", "00"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Read Signature Byte 2: the chip echoes bytes 2 and 3 and answers 03.
    EXPECT_EQ(r.out, "sent:     30 00 02 00\nreceived: 00 30 00 03\n");

    // The error counts the bytes from 1, so the single digit of the second argument is Byte 2.
    // Empty standard output shows that no exchange was reported.
    CliRun bad = f.sim({"send", "30", "0", "02", "00"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(bad.out.empty());
    EXPECT_TRUE(holds(bad.err, "Byte 2 must begin with two hex digits (00..FF)!"));
}

TEST(CliTools, EepromPrintsTheListing)
{
    CliFolder f;
    CliRun r = f.sim({"--sim-part", "AT90S1200", "eeprom"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string expected;
    // One line a byte, 0000 to 003F, for the part's 64 bytes, each FF in a new chip. A line has 10
    // characters with its trailing space and line end, 11 with the closing zero, so the buffer of
    // 16 holds it.
    for (int a = 0; a < 64; ++a) {
        char line[16];
        std::snprintf(line, sizeof line, "%04X: FF \n", a);
        expected += line;
    }
    EXPECT_EQ(r.out, expected);
}

TEST(CliTools, ToolsThePartDoesNotHaveFail)
{
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    for (const Case& c : {Case{{"rcen"}, "Function not available!"},
                          Case{{"rcen", "on"}, "Function not available!"},
                          Case{{"lock", "LB1"}, "Write Lock Bits is not offered for this part"}}) {
        SCOPED_TRACE(c.args[0]);
        CliFolder f;
        std::vector<std::string> args{"--sim-part", "ATmega8"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        CliRun r = f.sim(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_TRUE(holds(r.err, c.says));
    }
}

TEST(CliTools, ArgumentsAreCheckedBeforeAnythingRuns)
{
    CliFolder f;
    // Each list needs at least two words, since the trace label reads args[1]. The first spells
    // out its type, from which the loop deduces the type of the others.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"lock", "LB3"}, {"lock", "LB1", "LB1"}, {"rcen", "maybe"},
          {"send", "30", "00"}, {"eeprom", "x"}}) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        CliRun r = f.sim(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(holds(r.err, "tavrik-cli: the command " + args[0]));
        // The rounds share one folder, so a command that got as far as the chip would also make
        // the rounds after it fail here.
        EXPECT_FALSE(std::filesystem::exists(f.chip_file("chip.ini")));
    }
    CliRun help = f.run({"--help"});
    for (const char* usage : {"lock [LB1] [LB2]", "rcen on|off", "send B1 B2 B3 B4", "eeprom"})
        EXPECT_NE(help.out.find(usage), std::string::npos) << usage;
}
