// Bad input: a clear message, exit status 1, and nothing lost - neither the
// chip nor the settings file.
#include <gtest/gtest.h>

#include <fstream>

#include "cli_fixture.h"

using namespace tavrik::test;

// Runs tavrik-cli with input it must turn down and checks the exit status, a fragment of the
// message and the state left behind. A table of command lines drives one parameterised test, which
// first writes a good image so that there is chip content and a settings file to lose. The
// remaining tests cover what a table row cannot set up: a start folder without its device list,
// chip files of the wrong size, and a simulated chip kept between runs. Each test makes its own
// CliFolder, so no state passes from one test to another.
struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

// GoogleTest finds this overload by argument type and prints the case by its name when a test
// fails.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class CliRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CliRefusal, SaysWhyAndTouchesNothing)
{
    const RefusalCase& c = GetParam();
    CliFolder f;
    // Without a successful write the comparisons below would prove little, so ASSERT ends the test
    // here. Programmed FLASH also shows up an unwanted erase, which a blank chip would hide.
    ASSERT_EQ(f.sim({"write", "blink.hex"}).status, 0);
    auto flash_before = bytes_of(f.chip_file("flash.bin"));
    auto cfg_before = read_file(f.file("tavrik.cfg"));
    // The content is a valid end record, so the refusal of this file rests on its name.
    std::ofstream(f.file("notes.hex.bak")) << ":00000001FF\r\n";
    std::ofstream(f.file("firmware.bin")) << "binary";

    // The arguments go in as they stand, since sim_option_without_sim depends on --sim being
    // absent; f.sim would add it.
    CliRun r = f.run(c.args);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(holds(r.err, c.message));
    EXPECT_EQ(bytes_of(f.chip_file("flash.bin")), flash_before);
    EXPECT_EQ(read_file(f.file("tavrik.cfg")), cfg_before);
}

// The lambda turns each name into part of the test's name, so names must be unique and use only
// letters, digits and underscores. In path_too_long, 250 letters plus ".hex" make 254 characters,
// past the limit of 250.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, CliRefusal,
    ::testing::Values(
        RefusalCase{"no_command", {"--sim"}, "no command given"},
        RefusalCase{"unknown_command", {"--sim", "program"}, "unknown command 'program'"},
        RefusalCase{"unknown_option", {"--sim", "--turbo", "check"}, "unknown option '--turbo'"},
        RefusalCase{"fast_and_speed", {"--sim", "--fast", "--speed", "2", "check"}, "give one of them"},
        RefusalCase{"bad_target_clock", {"--sim", "--fast", "--target-clock", "8GHz", "check"},
                    "unknown target clock '8GHz'"},
        RefusalCase{"write_without_file", {"--sim", "write"}, "needs a FILE"},
        RefusalCase{"check_with_file", {"--sim", "check", "blink.hex"}, "takes no FILE"},
        RefusalCase{"bad_port", {"--sim", "--port", "COM9", "check"}, "unknown port 'COM9'"},
        RefusalCase{"bad_speed", {"--sim", "--speed", "4", "check"}, "unknown speed '4'"},
        RefusalCase{"bad_fault", {"--sim", "--sim-fault", "smoke", "check"},
                    "unknown fault 'smoke'"},
        RefusalCase{"sim_option_without_sim", {"--sim-part", "ATmega16", "check"},
                    "need --sim"},
        RefusalCase{"missing_file", {"--sim", "write", "nothere.hex"}, "nothere.hex: no such file"},
        RefusalCase{"cut_extension", {"--sim", "write", "notes.hex.bak"},
                    "would use notes.hex instead"},
        RefusalCase{"no_known_extension", {"--sim", "verify", "firmware.zip"},
                    "only .hex, .eep and readback.txt"},
        RefusalCase{"folder_as_file", {"--sim", "write", "tavrik-sim/x.hex"}, "no such file"},
        RefusalCase{"path_too_long", {"--sim", "write", std::string(250, 'a') + ".hex"},
                    "longer than 250 characters"},
        RefusalCase{"unknown_device", {"--sim", "--device", "ATmega9", "write", "blink.hex"},
                    "the device 'ATmega9' is not in tavrik.ini"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(CliStartFolder, WithoutTavrikIniTheWindowsErrorIsShown)
{
    CliFolder f;
    std::filesystem::remove(f.file("tavrik.ini"));
    CliRun r = f.sim({"check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(holds(r.err, "Error!: Open Error 'tavrik.ini !'"));
}

TEST(CliSimFolder, ChipFilesOfTheWrongSizeAreRefusedAndKept)
{
    CliFolder f;
    // This run creates the chip files; only then can flash.bin be replaced by one of 100 bytes
    // instead of 8192.
    ASSERT_EQ(f.sim({"write", "blink.hex"}).status, 0);
    std::string shortened(100, 'x');
    write_file(f.chip_file("flash.bin"), shortened);

    CliRun r = f.sim({"check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(holds(r.err, "flash.bin has 100 bytes"));
    // Comparing the content, not just the size, also catches a file that was padded or recreated.
    EXPECT_EQ(read_file(f.chip_file("flash.bin")), shortened);
}

TEST(CliSimFolder, ANewChipIsTheNamedPartAndAnUnknownPartIsRefused)
{
    CliFolder f;
    CliRun r = f.sim({"--sim-part", "ATmega16", "signature"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(holds(r.err, "Part Family: 94\nPart Number: 03"));
    // 16384 bytes is the FLASH of an ATmega16; an ATmega8 would have left 8192.
    EXPECT_EQ(bytes_of(f.chip_file("flash.bin")).size(), 16384u);
    // The folder now holds that chip; --sim-part no longer matters.
    CliRun again = f.sim({"--sim-part", "ATmega8", "signature"});
    EXPECT_TRUE(holds(again.err, "Part Family: 94"));
    EXPECT_NE(again.err.find("is an ATmega16; --sim-part ATmega8 applies to a new chip"),
              std::string::npos)
        << again.err;
    // A part the bench does not know is refused also when a chip is kept.
    CliRun kept_unknown = f.sim({"--sim-part", "ATmega9", "check"});
    EXPECT_EQ(kept_unknown.status, 1);
    EXPECT_TRUE(holds(kept_unknown.err, "knows no part 'ATmega9'"));
    EXPECT_EQ(bytes_of(f.chip_file("flash.bin")).size(), 16384u);

    // A second, fresh folder covers the case with no kept chip: the refusal must come before
    // chip.ini is created.
    CliFolder g;
    CliRun unknown = g.sim({"--sim-part", "ATmega9", "check"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(holds(unknown.err, "knows no part 'ATmega9'"));
    EXPECT_FALSE(std::filesystem::exists(g.chip_file("chip.ini")));
}

TEST(CliHelp, HelpAndVersionGoToStandardOutput)
{
    CliFolder f;
    CliRun help = f.run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(holds(help.out, "Usage: tavrik-cli [OPTIONS] COMMAND [FILE]"));
    CliRun version = f.run({"--version"});
    EXPECT_EQ(version.status, 0);
    // With position 0, rfind can match only at the start, so this checks the prefix and leaves the
    // version number open.
    EXPECT_EQ(version.out.rfind("tavrik-cli ", 0), 0u) << version.out;
}
