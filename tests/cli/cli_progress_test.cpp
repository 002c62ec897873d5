// The progress of a run as tavrik-cli shows it: each pass labelled with what
// it does and the memory it works on, from 0 % to 100 % with nothing after,
// the summary line of a finished write, verify or read, and -q / -v.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>

#include "cli_fixture.h"
#include "support/hex_records.h"

using namespace tavrik::test;

namespace {

struct ProgressLine {
    std::string action;
    std::string memory;
    int percent = 0;
};

// The progress lines of plain (not terminal) output, in order.
std::vector<ProgressLine> progress_lines(const std::string& err)
{
    static const std::regex line_form(
        R"(^  (\w+) +(FLASH|EEPROM) +[0-9A-F]{4} +(\d+) %(  [0-9.]+ k?B/s, \d+:\d\d left)?$)");
    std::vector<ProgressLine> lines;
    std::istringstream in(err);
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_match(line, m, line_form))
            lines.push_back({m[1], m[2], std::stoi(m[3])});
    return lines;
}

// "writing FLASH 0-100, verifying FLASH 0-100": each pass with its first and
// last share, a pass being the lines of one action on one memory.
std::string passes(const std::vector<ProgressLine>& lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool first = i == 0 || lines[i - 1].action != lines[i].action ||
                           lines[i - 1].memory != lines[i].memory ||
                           lines[i - 1].percent > lines[i].percent;
        const bool last = i + 1 == lines.size() || lines[i + 1].action != lines[i].action ||
                          lines[i + 1].memory != lines[i].memory ||
                          lines[i + 1].percent < lines[i].percent;
        if (first)
            out += (out.empty() ? "" : ", ") + lines[i].action + " " + lines[i].memory + " " +
                   std::to_string(lines[i].percent);
        if (last)
            out += "-" + std::to_string(lines[i].percent);
    }
    return out;
}

// The example's FLASH bytes (its binary image) and EEPROM data bytes.
std::uintmax_t firmware_bytes(const CliFolder& f) { return std::filesystem::file_size(f.file("blink.bin")); }

std::size_t eeprom_bytes(const CliFolder& f)
{
    std::size_t n = 0;
    std::istringstream in(read_file(f.file("blink.eep")));
    std::string line;
    while (std::getline(in, line))
        if (line.size() > 9 && line[0] == ':' && line.substr(7, 2) == "00")
            n += std::stoul(line.substr(1, 2), nullptr, 16);
    return n;
}

} // namespace

TEST(CliProgress, EachPassIsLabelledAndRunsFromZeroToAHundred)
{
    CliFolder f;
    CliRun w = f.sim({"--eep", "write", "blink.hex"});
    ASSERT_EQ(w.status, 0) << w.err;
    // Every EEPROM write sets the whole EEPROM to FF before the file's bytes.
    EXPECT_EQ(passes(progress_lines(w.err)),
              "writing FLASH 0-100, verifying FLASH 0-100, erasing EEPROM 0-100, "
              "writing EEPROM 0-100")
        << w.err;

    CliRun v = f.sim({"--eep", "verify", "blink.hex"});
    ASSERT_EQ(v.status, 0) << v.err;
    EXPECT_EQ(passes(progress_lines(v.err)), "verifying FLASH 0-100, verifying EEPROM 0-100")
        << v.err;

    CliRun r = f.sim({"read"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(passes(progress_lines(r.err)), "reading FLASH 0-100, reading EEPROM 0-100") << r.err;
}

// A pass that has run for half a second shows its bytes a second and the
// time left; --progress=json gives the same as one object a line, and
// nothing else on standard error but the messages.
TEST(CliProgress, APassShowsItsPaceAndJsonGivesItToFrontEnds)
{
    CliFolder f;
    CliRun w = f.sim({"write", "blink.hex"});
    ASSERT_EQ(w.status, 0) << w.err;
    static const std::regex paced(R"(  writing   FLASH  [0-9A-F]{4} +\d+ %  [0-9.]+ k?B/s, 0:0\d left)");
    EXPECT_TRUE(std::regex_search(w.err, paced)) << w.err;

    CliRun j = f.sim({"--progress=json", "write", "blink.hex"});
    ASSERT_EQ(j.status, 0) << j.err;
    static const std::regex object(
        R"(^\{"pass":"(writing|verifying) FLASH","address":\d+,"percent":(\d+)(,"bytes_per_second":(\d+),"seconds_left":([0-9.]+)|,"seconds_left":0)?\}$)");
    std::istringstream in(j.err);
    std::string line;
    int objects = 0, with_pace = 0, hundreds = 0;
    double last_left = 1e9;
    std::smatch m;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] != '{') {
            // The chip found is said as always.
            EXPECT_NE(line.find("(1E 93 07)"), std::string::npos) << "not JSON: " << line;
            continue;
        }
        ASSERT_TRUE(std::regex_match(line, m, object)) << line;
        ++objects;
        hundreds += m[2] == "100" ? 1 : 0;
        if (m[4].matched) {
            ++with_pace;
            EXPECT_GT(std::stoi(m[4]), 0) << line;
            EXPECT_LE(std::stod(m[5]), last_left + 0.05) << line;  // the time left only shrinks within a pass
            last_left = std::stod(m[5]);
        } else {
            last_left = 1e9;
        }
    }
    EXPECT_GT(objects, 100);
    EXPECT_GT(with_pace, objects / 4);
    EXPECT_EQ(hundreds, 2);
    EXPECT_TRUE(holds(j.out, "wrote 1854 bytes FLASH from blink.hex"));
}

TEST(CliProgress, NothingFollowsAHundredPercentOfAPass)
{
    CliFolder f;
    CliRun w = f.sim({"write", "blink.hex"});
    ASSERT_EQ(w.status, 0) << w.err;
    const auto lines = progress_lines(w.err);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i - 1].percent == 100) {
            EXPECT_TRUE(lines[i].action != lines[i - 1].action || lines[i].percent == 0)
                << "line " << i << " after 100 %:\n" << w.err;
        }
    }
    // The line after the last pass is the window's own ending.
    EXPECT_TRUE(holds(w.err, " 100 %\nOK\n"));
}

TEST(CliProgress, AFailedPassIsNotShownComplete)
{
    CliFolder f;
    CliRun r = f.sim({"verify", "blink.hex"});  // an erased chip
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err.find("100 %"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST(CliProgress, AFinishedRunEndsWithItsSummaryOnStandardOutput)
{
    CliFolder f;
    const std::string flash = std::to_string(firmware_bytes(f)) + " bytes FLASH";
    const std::string eeprom = std::to_string(eeprom_bytes(f)) + " bytes EEPROM";
    const std::regex wrote("^wrote " + flash + R"( from blink\.hex and )" + eeprom +
                           R"( from blink\.eep in \d+\.\d\d s\n$)");
    CliRun w = f.sim({"--eep", "write", "blink.hex"});
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_TRUE(std::regex_match(w.out, wrote)) << w.out;

    CliRun v = f.sim({"verify", "blink.hex"});
    ASSERT_EQ(v.status, 0) << v.err;
    EXPECT_TRUE(std::regex_match(
        v.out, std::regex("^verified " + flash + R"( of blink\.hex in \d+\.\d\d s\n$)")))
        << v.out;

    CliRun r = f.sim({"read"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::regex_match(
        r.out, std::regex(R"(^read 8192 bytes FLASH and 512 bytes EEPROM into Readback\.txt in \d+\.\d\d s\n$)")))
        << r.out;
}

TEST(CliProgress, QuietShowsNoProgressAndVerboseEveryText)
{
    CliFolder f;
    CliRun quiet = f.sim({"-q", "write", "blink.hex"});
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");
    EXPECT_TRUE(quiet.out.starts_with("wrote ")) << quiet.out;

    // Messages still come through.
    CliRun quiet_failure = f.sim({"--quiet", "--sim-fault", "no-target", "check"});
    EXPECT_EQ(quiet_failure.status, 1);
    EXPECT_TRUE(holds(quiet_failure.err, "Error: No Connection!"));
    EXPECT_EQ(quiet_failure.err.find("connecting"), std::string::npos) << quiet_failure.err;

    CliRun verbose = f.sim({"-v", "verify", "blink.hex"});
    ASSERT_EQ(verbose.status, 0) << verbose.err;
    // Every 16th word of the file is shown, each address a line of its own.
    const int words = static_cast<int>((firmware_bytes(f) + 1) / 2);
    EXPECT_EQ(count_lines_with(verbose.err, "Contr-Adr: "), (words + 15) / 16) << verbose.err;
    char last[32];
    std::snprintf(last, sizeof last, "Contr-Adr: %04X\n", unsigned((words - 1) / 16 * 16));
    EXPECT_TRUE(holds(verbose.err, last));
    EXPECT_TRUE(progress_lines(verbose.err).empty()) << verbose.err;
}

TEST(CliEepVerify, TheEepromIsComparedWithTheCompanionToo)
{
    CliFolder f;
    ASSERT_EQ(f.sim({"--eep", "write", "blink.hex"}).status, 0);
    ASSERT_EQ(f.sim({"--eep", "verify", "blink.hex"}).status, 0);

    // One EEPROM byte changed behind the program's back.
    auto eeprom = bytes_of(f.chip_file("eeprom.bin"));
    eeprom[3] ^= 0x01;
    write_file(f.chip_file("eeprom.bin"), std::string(eeprom.begin(), eeprom.end()));

    CliRun r = f.sim({"--eep", "verify", "blink.hex"});
    EXPECT_NE(r.status, 0) << r.err;
    EXPECT_TRUE(holds(r.err, "Error: Verify failed at Adr: 0003"));
    EXPECT_EQ(r.out, "");

    // Without --eep only the FLASH is compared, as before.
    EXPECT_EQ(f.sim({"verify", "blink.hex"}).status, 0);
}

TEST(CliEepVerify, AMissingCompanionIsSaid)
{
    CliFolder f;
    ASSERT_EQ(f.sim({"write", "blink.hex"}).status, 0);
    std::filesystem::remove(f.file("blink.eep"));
    CliRun r = f.sim({"--eep", "verify", "blink.hex"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(holds(r.err, "tavrik-cli: verify: no blink.eep beside the file: the EEPROM was not "
                             "compared"));
    // Write goes on as the window does, and says what --eep did not get.
    r = f.sim({"--eep", "write", "blink.hex"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(holds(r.err, "tavrik-cli: write: no blink.eep beside the file: the EEPROM was not "
                             "written"));
}

// A whole ATmega2560 from a file with extended linear address records: the
// progress runs to the end of the chip and the summary counts every byte.
TEST(CliProgress, AWholeAtmega2560IsCountedInTheSummary)
{
    CliFolder f;
    std::string text;
    std::vector<uint8_t> image;
    for (uint8_t block = 0; block < 4; ++block) {
        const std::vector<uint8_t> bytes = byte_pattern(0x10000, static_cast<uint8_t>(block * 61 + 3));
        text += hex_record(0, 4, {0, block});
        text += hex_image(0, bytes, block == 3);
        image.insert(image.end(), bytes.begin(), bytes.end());
    }
    write_file(f.file("mega.hex"), text);
    CliRun w = f.sim({"--sim-part", "ATmega2560", "--device", "ATmega2560", "write", "mega.hex"});
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_TRUE(std::regex_match(w.out, std::regex(R"(^wrote 262144 bytes FLASH from mega\.hex in \d+\.\d\d s\n$)")))
        << w.out;
    EXPECT_NE(w.err.find(" 100 %\nOK\n"), std::string::npos) << w.err.substr(w.err.size() > 400 ? w.err.size() - 400 : 0);
    EXPECT_TRUE(padded(f.chip_file("flash.bin"), 0x40000) == image);
}
