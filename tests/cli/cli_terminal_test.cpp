// tavrik-cli terminal: one connection for the whole session, so a page
// loaded with one line is written by a later one; lines from a pipe, a
// prompt on a terminal, a line that fails said and the session going on.
#include <gtest/gtest.h>

#include "cli_fixture.h"

using namespace tavrik::test;

namespace {

// The session with `lines` on standard input (a file), "$0" standing for tavrik-cli.
CliRun terminal(const CliFolder& f, const std::string& lines, const std::string& shell_command)
{
    write_file(f.file("lines.txt"), lines);
    return run_program("/bin/sh", f.path(), {"-c", shell_command, TAVRIK_CLI_PATH});
}

const char* kPiped = "\"$0\" --sim=tavrik-sim -q terminal < lines.txt";

} // namespace

TEST(CliTerminal, TheChipStaysInProgrammingModeBetweenLines)
{
    CliFolder f;
    CliRun r = terminal(f,
                        "sig\n"
                        "# a page loaded with two lines and written with a third\n"
                        "send 40 00 00 AB\nsend 48 00 00 CD\nsend 4C 00 00 00\n"
                        "dump flash 0 4\n"
                        "write eeprom 0x10 0x12 52 0xFF\n"
                        "dump eeprom 0x0E 6\n"
                        "quit\n"
                        "dump flash 0 4\n",
                        kPiped);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(holds(r.out, "1E 93 07  ATmega8 or ATmega8A\n"));
    EXPECT_TRUE(holds(r.out, "sent:     48 00 00 CD\nreceived: AB 48 00 00\n"));
    EXPECT_TRUE(holds(r.out, "0000: AB CD FF FF\n"));
    EXPECT_TRUE(holds(r.out, "wrote 3 bytes of EEPROM from 0x0010\n000E: FF FF 12 34 FF FF\n"));
    // Nothing after quit runs.
    EXPECT_EQ(count_lines_with(r.out, "0000: AB CD"), 1);
    // The chip keeps what the session wrote.
    const auto flash = bytes_of(f.chip_file("flash.bin"));
    const auto eeprom = bytes_of(f.chip_file("eeprom.bin"));
    ASSERT_EQ(flash.size(), kMega8FlashBytes);
    EXPECT_EQ(flash[0], 0xAB);
    EXPECT_EQ(flash[1], 0xCD);
    EXPECT_EQ(eeprom[0x11], 0x34);

    CliRun erased = terminal(f, "erase\ndump flash 0 2\nfuses\n", kPiped);
    EXPECT_EQ(erased.status, 0) << erased.err;
    EXPECT_TRUE(holds(erased.out, "erased FLASH and EEPROM\n0000: FF FF\nATmega8/8A\nlfuse 0xE1\n"));
}

TEST(CliTerminal, ALineThatFailsIsSaidAndTheSessionGoesOn)
{
    CliFolder f;
    struct Case {
        const char* line;
        const char* said;
    };
    for (const Case& c : {Case{"bogus", "'bogus' is no command here"},
                          Case{"dump flash 0 9000", "dump: the flash has 8192 bytes (0x0000..0x1FFF)"},
                          Case{"dump rom 0 4", "dump takes flash or eeprom"},
                          Case{"dump eeprom zero 4", "dump: the address and the length are numbers"},
                          Case{"write eeprom 0 0x100", "write: '0x100' is no byte (0..255, 0x00..0xFF): nothing was written"},
                          Case{"write flash 0 1", "write takes eeprom"},
                          Case{"send 30 0 00 00", "send: '0' is not two hex digits: nothing was sent"}}) {
        SCOPED_TRACE(c.line);
        CliRun r = terminal(f, std::string(c.line) + "\nsig\n", kPiped);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(holds(r.err, std::string("terminal: ") + c.said));
        EXPECT_TRUE(holds(r.out, "1E 93 07  ATmega8 or ATmega8A\n"));
    }
    // A chip that does not answer: no session.
    CliRun silent = terminal(f, "sig\n", "\"$0\" --sim=tavrik-sim --sim-fault no-target terminal < lines.txt");
    EXPECT_EQ(silent.status, 1);
    EXPECT_FALSE(holds(silent.out, "1E 93 07"));
}

TEST(CliTerminal, OnATerminalEachLineIsPrompted)
{
    if (!std::filesystem::exists("/usr/bin/script"))
        GTEST_SKIP() << "script (util-linux) is not installed";
    CliFolder f;
    CliRun r = terminal(f, "sig\nquit\n", "script -qec \"$0 --sim=tavrik-sim -q terminal\" /dev/null < lines.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(holds(r.out, "The chip stays in programming mode until quit; help lists the commands."));
    EXPECT_TRUE(holds(r.out, "tavrik> 1E 93 07  ATmega8"));
}
