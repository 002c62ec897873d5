// avrdude's short part names for --device (m8, m328p, t85, m2560, 2313):
// each chooses its part of the device list as the full name does, and
// --help lists them beside the parts.
#include <gtest/gtest.h>

#include "cli_fixture.h"

using namespace tavrik::test;

TEST(CliPartNames, AShortNameChoosesItsPart)
{
    struct Case {
        const char* part;
        const char* typed;
        const char* read;  // the chosen part's sizes, in the summary of read
    };
    for (const Case& c : {Case{"ATmega8", "m8", "read 8192 bytes FLASH and 512 bytes EEPROM"},
                          Case{"ATmega328P", "m328p", "read 32768 bytes FLASH and 1024 bytes EEPROM"},
                          Case{"ATtiny85", "t85", "read 8192 bytes FLASH and 512 bytes EEPROM"},
                          Case{"ATmega2560", "M2560", "read 262144 bytes FLASH and 4096 bytes EEPROM"},
                          Case{"AT90S2313", "2313", "read 2048 bytes FLASH and 128 bytes EEPROM"},
                          Case{"ATmega32U4", "m32u4", "read 32768 bytes FLASH and 1024 bytes EEPROM"},
                          // A part of a line of parts that share a signature (ATmega168P/PA).
                          Case{"ATmega168P", "m168pa", "read 16384 bytes FLASH and 512 bytes EEPROM"}}) {
        SCOPED_TRACE(c.typed);
        CliFolder f;
        CliRun r = f.sim({"--sim-part", c.part, "-q", "--device", c.typed, "read"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(holds(r.out, c.read));
    }
}

TEST(CliPartNames, AShortNameOfAnotherPartIsRefusedAsItsFullName)
{
    CliFolder f;
    CliRun other = f.sim({"--device", "m16", "write", "blink.hex"});
    EXPECT_EQ(other.status, 1);
    EXPECT_TRUE(holds(other.err, "the chip is an ATmega8 or ATmega8A (1E 93 07), not the ATmega16/16A named with --device"));
    CliRun unknown = f.sim({"--device", "m9", "check"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(holds(unknown.err, "the device 'm9' is not in tavrik.ini"));
    // A near name is no short name: "mega8" names nothing.
    EXPECT_EQ(f.sim({"--device", "mega8", "check"}).status, 1);
}

TEST(CliPartNames, HelpListsThePartsWithTheirShortNames)
{
    CliFolder f;
    CliRun help = f.run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(holds(help.out, "Parts of tavrik.ini (--device takes the name or the short name after it):\n"));
    for (const char* entry : {"ATmega8/8A m8/m8a", "ATmega328P/clone m328p", "ATtiny85 t85", "ATmega2560 m2560", "AT90S2313 2313"})
        EXPECT_TRUE(holds(help.out, entry));
}
