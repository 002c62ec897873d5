// What tavrik-cli says it found: the part and its signature on check and on
// every connection, the signature alone for a part the device list does not
// know, and --device refused on a chip of another listed part.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli_fixture.h"

using namespace tavrik::test;

namespace {

// The shipped list without the lines of one part.
std::filesystem::path list_without(const CliFolder& f, const std::string& part)
{
    std::istringstream in(read_file(f.file("tavrik.ini")));
    std::string kept;
    std::string line;
    while (std::getline(in, line, '\n'))
        if (!line.starts_with(part + "\t") && !line.starts_with(part + "/"))
            kept += line + '\n';
    const auto path = f.file("other-list.ini");
    write_file(path, kept);
    return path;
}

} // namespace

struct PartCase {
    const char* part;
    const char* shown;
};

void PrintTo(const PartCase& c, std::ostream* os) { *os << c.part; }

class CliCheckNames : public ::testing::TestWithParam<PartCase> {};

TEST_P(CliCheckNames, ThePartFoundAndItsSignature)
{
    CliFolder f;
    CliRun r = f.sim({"--sim-part", GetParam().part, "check"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string(GetParam().shown) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Parts, CliCheckNames,
                         ::testing::Values(PartCase{"ATmega8", "ATmega8 or ATmega8A (1E 93 07)"},
                                           PartCase{"ATmega168P", "ATmega168P or ATmega168PA (1E 94 0B)"},
                                           PartCase{"ATmega328P", "ATmega328P or a compatible clone (1E 95 0F)"},
                                           PartCase{"ATmega2560", "ATmega2560 (1E 98 01)"},
                                           PartCase{"ATmega328PB", "ATmega328PB (1E 95 16)"},
                                           PartCase{"ATtiny85", "ATtiny85 (1E 93 0B)"},
                                           PartCase{"AT90S2313", "AT90S2313 (1E 91 01)"},
                                           PartCase{"ATmega644P", "ATmega644P (1E 96 0A)"}),
                         [](const auto& c) { return std::string(c.param.part); });

TEST(CliIdentity, EveryConnectionNamesThePartWithItsProgress)
{
    CliFolder f;
    CliRun r = f.sim({"write", "blink.hex"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The ATmega8 and ATmega8A answer with one signature: the line names both.
    const std::string part = "ATmega8 or ATmega8A (1E 93 07)";
    EXPECT_EQ(count_lines_with(r.err, part), 1) << r.err;
    EXPECT_LT(r.err.find("connecting...."), r.err.find(part)) << r.err;
    EXPECT_LT(r.err.find(part), r.err.find("writing.....")) << r.err;
    // The part is no result of a write: standard output has the summary only.
    EXPECT_EQ(r.out.find("1E 93 07"), std::string::npos) << r.out;
}

TEST(CliIdentity, APartTheListDoesNotKnowIsNamedByItsSignature)
{
    CliFolder f;
    CliRun r = f.sim({"--device-list", list_without(f, "ATmega8").string(), "check"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "1E 93 07: a part not in the device list\n");
    EXPECT_TRUE(holds(r.err, "Unknown Device Code!"));
}

TEST(CliIdentity, ALockedChipGivesNoPartToName)
{
    CliFolder f;
    f.write_chip_ini("part=AT90S8515\nlock1=programmed\nlock2=programmed\n");
    CliRun r = f.sim({"check"});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, "");
}

TEST(CliDeviceGuard, AChipOfAnotherListedPartIsRefusedBeforeAnythingIsWritten)
{
    CliFolder f;
    ASSERT_EQ(f.sim({"--yes", "erase"}).status, 0);
    const auto erased = bytes_of(f.chip_file("flash.bin"));

    CliRun r = f.sim({"--device", "ATmega16", "write", "blink.hex"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(holds(r.err,
                      "tavrik-cli: the chip is an ATmega8 or ATmega8A (1E 93 07), not the ATmega16/16A named "
                      "with --device: nothing was done (--force uses it as ATmega16/16A)"));
    EXPECT_EQ(r.err.find("writing"), std::string::npos) << r.err;
    EXPECT_EQ(bytes_of(f.chip_file("flash.bin")), erased);
}

TEST(CliDeviceGuard, ForceUsesTheChipAsTheNamedPart)
{
    CliFolder f;
    CliRun r = f.sim({"--device", "ATmega16", "--force", "check"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(holds(r.err, "the chip is an ATmega8 or ATmega8A (1E 93 07), used as ATmega16/16A all the same "
                             "(--force)"));
}

TEST(CliDeviceGuard, TheRightPartAndAnUnlistedChipPass)
{
    CliFolder f;
    CliRun right = f.sim({"--device", "atmega8", "write", "blink.hex"});
    EXPECT_EQ(right.status, 0) << right.err;
    EXPECT_EQ(right.err.find("the chip is"), std::string::npos) << right.err;
    EXPECT_EQ(bytes_of(f.chip_file("flash.bin")), padded(f.file("blink.bin"), kMega8FlashBytes));

    // Any part the line names, or the line's whole name, chooses it.
    for (const char* name : {"ATmega8A", "ATmega8/8A"}) {
        CliRun shared = f.sim({"--device", name, "check"});
        EXPECT_EQ(shared.status, 0) << name << ": " << shared.err;
        EXPECT_EQ(shared.out, "ATmega8 or ATmega8A (1E 93 07)\n") << name;
        EXPECT_EQ(shared.err.find("the chip is"), std::string::npos) << shared.err;
    }

    // A chip the list does not know is the user's to name.
    CliRun unlisted = f.sim({"--device-list", list_without(f, "ATmega8").string(), "--device",
                             "ATmega88", "check"});
    EXPECT_EQ(unlisted.err.find("the chip is"), std::string::npos) << unlisted.err;
}
