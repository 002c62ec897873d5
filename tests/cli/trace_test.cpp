// --trace on the simulated bench: the dump of a Check read back as a viewer
// reads it, decoded by sigrok-cli's stock SPI decoder, and held against the
// chip's own log beside it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>

#include "bench/target/avr_parts.h"
#include "cli_fixture.h"
#include "support/sigrok_spi.h"
#include "support/temp_dir.h"
#include "support/vcd_reader.h"

using namespace tavrik::test;

namespace {

// One way to connect the simulated chip. The adapter text only labels failures; the options choose
// the adapter, and com tells whether the dump must hold the serial port's lines as well.
struct TraceCase {
    const char* adapter;
    std::vector<std::string> options;
    bool com;
};

// The README test takes its Kavix2 case by index, as kCases[2], so a row added or moved before it
// changes what that test runs.
const TraceCase kCases[] = {
    {"parallel adapter", {"--port", "0378"}, false},
    {"Kavix1", {"--sim-adapter", "kavix1", "--port", "COM2"}, true},
    {"Kavix2", {"--port", "COM2"}, true},
};

// A Check with --trace check.vcd; the run must succeed.
CliRun traced_check(const CliFolder& f, const TraceCase& c)
{
    // The case's options go before the command word. The run leaves two files in the folder:
    // check.vcd, and the chip's log under the same stem, check.chip.txt.
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--trace", "check.vcd", "check"});
    return f.sim(args);
}

// Keeps the log lines that hold " > ", one for each instruction the chip received, including those
// it ignored. Their order is kept, so line i can be held against exchange i of the decoder.
std::vector<std::string> instruction_lines(const std::string& chip_log)
{
    std::vector<std::string> out;
    std::istringstream in(chip_log);
    std::string line;
    while (std::getline(in, line))
        if (line.find(" > ") != std::string::npos)
            out.push_back(line);
    return out;
}

} // namespace

TEST(Trace, EveryLineOfTheAdapterWithAMarkAtEachSampleTakenWhileSckIsHigh)
{
    for (const TraceCase& c : kCases) {
        SCOPED_TRACE(c.adapter);
        CliFolder f;
        CliRun r = traced_check(f, c);
        ASSERT_EQ(r.status, 0) << r.err;

        const VcdDump d = read_vcd(read_file(f.file("check.vcd")));
        ASSERT_EQ(d.error, "");
        EXPECT_EQ(d.timescale, "100 ns");
        for (const char* name : {"SCK", "MOSI", "MISO", "RESET", "MISO_SAMPLE"})
            EXPECT_TRUE(d.has(name)) << name;
        // Comparing with c.com checks both ways: a COM adapter must show these lines, and the
        // parallel adapter must not.
        for (const char* name : {"RTS", "DTR", "TXD_BREAK", "CTS", "DSR", "RING"})
            EXPECT_EQ(d.has(name), c.com) << name;

        // One mark a bit: 32 for each instruction the chip received.
        const std::vector<std::string> chip = instruction_lines(read_file(f.file("check.chip.txt")));
        // Four instructions of 4 bytes make 4 x 32 = 128 marks. The fixed count also keeps the
        // comparison of marks below from passing with an empty log and an empty dump.
        ASSERT_EQ(chip.size(), 4u) << "Programming Enable and three Read Signature";
        const std::vector<uint64_t> marks = d.rises("MISO_SAMPLE");
        EXPECT_EQ(marks.size(), 32 * chip.size());
        // ASSERT ends the test at the first mark that is off, instead of printing a failure for
        // each of them.
        for (uint64_t t : marks)
            ASSERT_EQ(d.value_at("SCK", t), '1') << "sample at #" << t;
    }
}

TEST(Trace, SigrokDecodesProgrammingEnableAndTheSignatureAsTheChipLogsThem)
{
    const auto sigrok = sigrok_cli();
    if (!sigrok)
        GTEST_SKIP() << "sigrok-cli is not installed (scripts/install-deps.sh installs it)";
    // The expected signature comes from the simulator's own part table, so the test repeats no
    // signature bytes. The folder's chip is an ATmega8 when no --sim-part is given.
    const tavrik::sim::AvrPartInfo* part = tavrik::sim::find_avr_part("ATmega8");
    ASSERT_NE(part, nullptr);

    for (const TraceCase& c : kCases) {
        SCOPED_TRACE(c.adapter);
        CliFolder f;
        CliRun r = traced_check(f, c);
        ASSERT_EQ(r.status, 0) << r.err;
        const SpiDecode d = decode_spi(*sigrok, f.file("check.vcd"));
        ASSERT_EQ(d.error, "");
        const std::vector<SpiExchange> ex = d.exchanges();
        // The count must hold before the indexing below, which reaches ex[3].
        ASSERT_EQ(ex.size(), 4u);

        // Programming Enable, answered by the echo of 0x53 in the third byte.
        EXPECT_EQ(ex[0].mosi[0], 0xAC);
        EXPECT_EQ(ex[0].mosi[1], 0x53);
        EXPECT_EQ(ex[0].miso[2], 0x53);
        // Read Signature Byte 0, 1, 2 with the chip's bytes in the fourth.
        for (uint8_t i = 0; i < 3; ++i) {
            // Exchange 0 is Programming Enable, so signature byte i is in exchange 1 + i: byte 2
            // is read from ex[3].
            const SpiExchange& e = ex[1u + i];
            EXPECT_EQ(e.mosi[0], 0x30);
            EXPECT_EQ(e.mosi[2], i);
            EXPECT_EQ(e.miso[3], part->signature[i]) << "signature byte " << int(i);
        }
        // What the decoder read off the lines is what the chip says it received and answered.
        const std::vector<std::string> log = instruction_lines(read_file(f.file("check.chip.txt")));
        // The loop indexes both lists with one counter, so unequal lengths have to stop the test
        // here.
        ASSERT_EQ(log.size(), ex.size());
        for (std::size_t i = 0; i < ex.size(); ++i)
            EXPECT_TRUE(matches_chip_log(ex[i], log[i])) << exchange_text(ex[i]) << "\n" << log[i];
    }
}

// The README's decode of a traced Check: the sigrok-cli line of its "Looking at
// the wire" section, taken apart into its decoder (-P) and its rows (-A).
struct ReadmeDecode {
    std::string decoder;
    std::string rows;
};

// Takes the first README line that begins with the command. Without such a line, or when that line
// has no -A part, the result is empty and the calling test fails rather than skips.
std::optional<ReadmeDecode> readme_decode()
{
    std::istringstream readme(read_file(source_dir() / "README.md"));
    const std::string start = "sigrok-cli -i check.vcd ";
    std::string line;
    while (std::getline(readme, line)) {
        if (!line.starts_with(start))
            continue;
        const auto rows = line.find(" -A ");
        if (rows == std::string::npos)
            return std::nullopt;
        // The prefix ends with a space, so the decoder text begins at its own first character and
        // stops before " -A ". Adding 1 to rows skips the leading space, which makes the second
        // text begin with "-A".
        return ReadmeDecode{line.substr(start.size(), rows - start.size()), line.substr(rows + 1)};
    }
    return std::nullopt;
}

TEST(Trace, TheReadmesSigrokCommandDecodesAKavix2Check)
{
    const auto sigrok = sigrok_cli();
    if (!sigrok)
        GTEST_SKIP() << "sigrok-cli is not installed (scripts/install-deps.sh installs it)";
    const std::optional<ReadmeDecode> readme = readme_decode();
    ASSERT_TRUE(readme) << "README.md has no line 'sigrok-cli -i check.vcd ... -A ...'";
    // Only the decoder text is handed to decode_spi below, so the rows of the README are checked
    // here as text.
    EXPECT_EQ(readme->rows, "-A spi=mosi-data:miso-data");

    // Kavix2 moves SCK while it looks for the adapter, before the reset pulse.
    CliFolder f;
    CliRun r = traced_check(f, kCases[2]);
    ASSERT_EQ(r.status, 0) << r.err;
    const SpiDecode d = decode_spi(*sigrok, f.file("check.vcd"), readme->decoder);
    ASSERT_EQ(d.error, "");
    const std::vector<SpiExchange> ex = d.exchanges();
    const std::vector<std::string> log = instruction_lines(read_file(f.file("check.chip.txt")));
    // Clock edges from the adapter search, if the README's decoder settings counted them, would
    // add or shift bytes; the count or the comparison with the chip's log then fails. The message
    // shows the settings used.
    ASSERT_EQ(ex.size(), log.size()) << readme->decoder;
    for (std::size_t i = 0; i < ex.size(); ++i)
        EXPECT_TRUE(matches_chip_log(ex[i], log[i])) << exchange_text(ex[i]) << "\n" << log[i];
}

TEST(Trace, ANameThatIsNoVcdIsRefusedBeforeAnythingIsWritten)
{
    CliFolder f;
    for (const char* name : {"blink.hex", "tavrik.ini", ".vcd", "trace"}) {
        SCOPED_TRACE(name);
        // An empty vector stands for a name with no file behind it; the comparison after the run
        // is then left out.
        const auto before = std::filesystem::exists(f.file(name)) ? bytes_of(f.file(name))
                                                                   : std::vector<uint8_t>{};
        CliRun r = f.sim({"--trace", name, "check"});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(holds(r.err, "must be named FILE.vcd"));
        if (!before.empty()) {
            EXPECT_EQ(bytes_of(f.file(name)), before);
        }
        // The four names share one folder, so this also shows that no earlier round reached the
        // chip.
        EXPECT_FALSE(std::filesystem::exists(f.chip_file("chip.ini"))) << "the chip was never set up";
    }
}

TEST(Trace, AFolderThatCannotTakeTheTraceStopsTheRunBeforeTheChip)
{
    CliFolder f;
    CliRun r = f.sim({"--trace", "no-such-folder/check.vcd", "check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(holds(r.err, "the trace file 'no-such-folder/check.vcd' cannot be written"));
    // The message about connecting is absent because the run ends before it turns to the adapter.
    EXPECT_EQ(r.err.find("connecting"), std::string::npos) << r.err;
}

TEST(Trace, AFifoOrADeviceAsEitherTraceFileIsRefusedBeforeTheRunInsteadOfBlocking)
{
    // The names cover both files a trace writes: the dump itself, as a FIFO and as a device, and
    // the chip's log beside it.
    for (const char* name : {"fifo.vcd", "fifo.chip.txt", "device.vcd"}) {
        SCOPED_TRACE(name);
        // A new folder each round, or the fifo.vcd of the first would be refused in the second,
        // where fifo.chip.txt is meant to be.
        CliFolder f;
        // A link to /dev/null gives a device under this name without the rights that making a
        // device node takes.
        if (std::string(name) == "device.vcd")
            std::filesystem::create_symlink("/dev/null", f.file(name));
        else
            ASSERT_EQ(::mkfifo(f.file(name).c_str(), 0600), 0);
        // The option takes the dump's name, so the part before the first dot gets .vcd:
        // fifo.chip.txt becomes fifo.vcd. The refusal must still name the log. Opening a FIFO for
        // writing waits for a reader, so a late check would hang the test.
        const std::string vcd = std::string(name).substr(0, std::string(name).find('.')) + ".vcd";
        const CliRun r = f.sim({"--trace", vcd, "check"});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(holds(r.err, std::string("the trace file '") + name + "' is not a regular file"));
        EXPECT_EQ(r.err.find("connecting"), std::string::npos) << r.err;
    }
}

TEST(Trace, TheChipLogTellsOfWritesIgnoredWhileBusyAndTheDumpCoversTheWholeRun)
{
    CliFolder f;
    CliRun r = f.sim({"--sim-fault", "endless-write", "--yes", "--trace", "write.vcd", "write",
                      "blink.hex"});
    EXPECT_EQ(r.status, 1) << "the write never finishes, the verify fails";
    const std::string log = read_file(f.file("write.chip.txt"));
    // At least one ignored instruction must be in the log, or the count of marks below would say
    // nothing about them. A failure prints only the first 2000 characters.
    EXPECT_GT(count_lines_with(log, "ignored: busy"), 0) << log.substr(0, 2000);
    const VcdDump d = read_vcd(read_file(f.file("write.vcd")));
    ASSERT_EQ(d.error, "");
    // Every instruction the chip received, ignored or not, has its 32 marks.
    EXPECT_EQ(d.rises("MISO_SAMPLE").size(), 32u * instruction_lines(log).size());
}
