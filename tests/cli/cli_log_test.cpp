// tavrik-cli --log FILE: the whole session in a file, the instructions too
// with -v -v; what the run printed is all there, line by line.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "cli_fixture.h"

using namespace tavrik::test;

namespace {

// Every line of `printed` stands in `log`.
::testing::AssertionResult logged(const std::string& log, const std::string& printed)
{
    std::istringstream in(printed);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && log.find(line + "\n") == std::string::npos)
            return ::testing::AssertionFailure() << "'" << line << "' not in the log:\n" << log;
    return ::testing::AssertionSuccess();
}

// The four bytes sent of each instruction in `text`, lines matched by `line`
// (the first group holds the bytes).
std::vector<std::string> sent_bytes(const std::string& text, const std::regex& line)
{
    std::vector<std::string> sent;
    std::istringstream in(text);
    std::smatch m;
    for (std::string l; std::getline(in, l);)
        if (std::regex_search(l, m, line))
            sent.push_back(m[1]);
    return sent;
}

} // namespace

TEST(CliLog, TheRcenToolsOwnWordsAreListedAsEveryInstructionTheChipGot)
{
    CliFolder f;
    ASSERT_EQ(f.sim({"--sim-part", "ATtiny22", "rcen", "off"}).status, 0);
    const std::regex listed("^  sent ([0-9A-F]{2} [0-9A-F]{2} [0-9A-F]{2} [0-9A-F]{2})  received");
    const std::regex chip_got("^[0-9.]+ ([0-9A-F]{2} [0-9A-F]{2} [0-9A-F]{2} [0-9A-F]{2}) > ");
    struct Case {
        const char* state;
        const char* line;
    };
    // Programming RCEN sends AC BE as two words with 20 ms between them.
    for (const Case& c : {Case{"on", "  sent AC BE AC BE  received 00 AC BE AC\n"},
                          Case{"off", "  sent AC BF AC BF  received 00 AC BF AC\n"},
                          Case{nullptr, "  sent 58 00 58 00  received"}}) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> args = {"-v", "-v", "--trace", "rcen.vcd", "rcen"};
        if (c.state)
            args.push_back(c.state);
        CliRun r = f.sim(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(holds(r.err, c.line));
        const std::vector<std::string> got = sent_bytes(read_file(f.file("rcen.chip.txt")), chip_got);
        EXPECT_FALSE(got.empty());
        EXPECT_EQ(sent_bytes(r.err, listed), got);
    }
}

TEST(CliLog, TheWholeSessionIsInTheLog)
{
    CliFolder f;
    CliRun r = f.sim({"--log", "run.log", "-v", "-v", "write", "blink.hex"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string log = read_file(f.file("run.log"));
    EXPECT_EQ(log.rfind("$ tavrik-cli --sim=tavrik-sim --log run.log -v -v write blink.hex\n", 0), 0u) << log;
    EXPECT_TRUE(logged(log, r.out));
    EXPECT_TRUE(logged(log, r.err));
    EXPECT_TRUE(holds(log, "wrote 1854 bytes FLASH from blink.hex"));
    // The instructions with the chip's answers: Programming Enable echoed,
    // the signature, the page writes of the ATmega8.
    EXPECT_TRUE(holds(log, "  sent AC 53 FF FF  received FF AC 53 FF\n"));
    EXPECT_TRUE(holds(log, "  sent 30 00 02 00  received 00 30 00 07\n"));
    EXPECT_TRUE(holds(log, "  sent 4C 00 00 00  received"));
    EXPECT_TRUE(holds(r.err, "  sent AC 53 FF FF"));

    // One -v shows the activity texts, not the instructions.
    CliRun once = f.sim({"--log", "run.log", "-v", "verify", "blink.hex"});
    ASSERT_EQ(once.status, 0) << once.err;
    EXPECT_FALSE(holds(read_file(f.file("run.log")), "sent "));
    EXPECT_TRUE(logged(read_file(f.file("run.log")), once.err));
}

TEST(CliLog, AFailureIsLoggedAndABarKeepsItsLastState)
{
    CliFolder f;
    CliRun failed = f.sim({"--sim-fault", "no-target", "--log", "fail.log", "check"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(logged(read_file(f.file("fail.log")), failed.err));

    // On a terminal the bar is redrawn in place; the log has its last state.
    CliRun bar = run_cli_on_terminal(f.path(), {"--sim=tavrik-sim", "--log", "bar.log", "write", "blink.hex"});
    ASSERT_EQ(bar.status, 0) << bar.err;
    const std::string log = read_file(f.file("bar.log"));
    EXPECT_EQ(log.find('\r'), std::string::npos);
    EXPECT_TRUE(holds(log, "  writing   FLASH  [##############################] 0390 100 %\n"));
}

TEST(CliLog, ALogThatCannotBeWrittenStopsTheRunBeforeIt)
{
    CliFolder f;
    std::filesystem::create_directories(f.file("logs.d"));
    CliRun r = f.sim({"--log", "logs.d", "write", "blink.hex"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(holds(r.err, "the log logs.d cannot be written"));
    EXPECT_FALSE(std::filesystem::exists(f.chip_file("flash.bin")));
}
