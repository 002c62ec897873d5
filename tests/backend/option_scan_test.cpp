// The command line as every program reads it: the bench options, a
// program's own options, where the options end, and the refusals.
#include <gtest/gtest.h>

#include <array>

#include "backend/option_scan.h"

using namespace tavrik::backend;

namespace {

// Two options of a made-up program: one with a value and one without, the latter also reachable as
// -y.
constexpr std::array<ProgramOption, 2> kOwn{{
    {.name = "port", .takes_value = true, .code = 300},
    {.name = "yes", .takes_value = false, .code = 301, .short_name = 'y'},
}};

struct Seen {
    OptionScan scan;
    std::vector<std::string> own;  // "code=value" in the order handed over
};

// Runs scan_options with a handler that records each program option. The handler's return text is
// the verdict: no text accepts the option, anything else becomes the scan's error, which the value
// "bad" provokes.
Seen scan(const std::vector<std::string>& args, bool options_first = false)
{
    Seen s;
    s.scan = scan_options(
        args, kOwn,
        [&s](int code, const std::string& value) {
            if (value == "bad")
                return std::string("bad value");
            s.own.push_back(std::to_string(code) + "=" + value);
            return std::string();
        },
        options_first);
    return s;
}

} // namespace

TEST(OptionScan, ReadsTheBenchOptionsInBothValueFormsAndMixedWithOtherArguments)
{
    // Values are given both behind "=" and as the next argument, with plain arguments in between,
    // which must come out in their original order.
    const Seen s = scan({"write", "--sim=chips", "--sim-part", "AT90S2313", "a.hex",
                         "--sim-adapter=none", "--sim-fault", "slow-write", "-y", "--port", "COM3"});
    ASSERT_EQ(s.scan.error, "");
    EXPECT_TRUE(s.scan.bench.sim);
    EXPECT_EQ(s.scan.bench.dir, "chips");
    EXPECT_EQ(s.scan.bench.part, "AT90S2313");
    EXPECT_EQ(s.scan.bench.adapter, SimAdapter::None);
    EXPECT_EQ(s.scan.bench.fault, SimFault::SlowWrite);
    EXPECT_EQ(s.scan.positional, (std::vector<std::string>{"write", "a.hex"}));
    // An option without a value reaches the handler with nothing behind its code, and the calls
    // follow the order of the command line.
    EXPECT_EQ(s.own, (std::vector<std::string>{"301=", "300=COM3"}));

    // Without the bench options: the defaults, and --sim alone keeps the default folder.
    const Seen plain = scan({"--sim", "check"});
    EXPECT_EQ(plain.scan.bench.dir, kDefaultSimFolder);
    EXPECT_EQ(plain.scan.bench.com_adapter(), kDefaultSimAdapter);
    EXPECT_EQ(plain.scan.bench.new_chip_part(), kDefaultSimPart);
    EXPECT_EQ(bench_options_error(plain.scan.bench), "");
    EXPECT_EQ(plain.scan.bench.trace, std::nullopt);

    // --trace works with and without the bench, in both value forms.
    EXPECT_EQ(scan({"--trace", "run.vcd", "check"}).scan.bench.trace, "run.vcd");
    // The ending is accepted in capitals, and the path keeps its spelling.
    EXPECT_EQ(scan({"--sim", "--trace=logs/Run.VCD"}).scan.bench.trace, "logs/Run.VCD");
}

TEST(OptionScan, OptionsFirstEndsTheOptionsAtTheFirstOtherArgumentOrAtDoubleDash)
{
    // a.hex ends the options, so the rest passes through as plain arguments and even --bogus is
    // not refused.
    const Seen s = scan({"--sim", "a.hex", "--sim-part", "X", "--bogus"}, /*options_first=*/true);
    ASSERT_EQ(s.scan.error, "");
    EXPECT_FALSE(s.scan.bench.part.has_value());
    EXPECT_EQ(s.scan.positional, (std::vector<std::string>{"a.hex", "--sim-part", "X", "--bogus"}));

    // The double dash itself is dropped; the argument behind it is kept despite its leading
    // dashes.
    const Seen dashed = scan({"--", "--odd.hex"}, /*options_first=*/true);
    EXPECT_EQ(dashed.scan.positional, (std::vector<std::string>{"--odd.hex"}));
}

TEST(OptionScan, RefusesWithTheFirstProblemInOrder)
{
    // Where two arguments are wrong, the one further left is reported. The pair of "--port bad"
    // and "--sim=" appears in both orders, so a refusal by the program's handler and one by the
    // scanner rank equally. ".vcd" alone is refused because nothing stands before the ending.
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--fast", "--bogus"}, "unknown option '--fast'"},
        {{"--sim-p", "ATmega8"}, "unknown option '--sim-p'"},  // no abbreviations
        {{"--po=COM1"}, "unknown option '--po=COM1'"},
        {{"-q"}, "unknown option '-q'"},
        {{"--port"}, "option --port needs a value"},
        {{"--yes=1"}, "option --yes takes no value"},
        {{"--sim-part"}, "option --sim-part needs a part name"},
        {{"--sim-fault=smoke"},
         "unknown fault 'smoke' (choose no-target, miso-low, miso-high, out-of-step, slow-write, "
         "endless-write or miso-flip)"},
        {{"--port", "bad", "--sim="}, "bad value"},
        {{"--sim=", "--port", "bad"}, "option --sim= needs a folder"},
        {{"--trace"}, "option --trace needs a value"},
        {{"--trace", "run.hex"}, "the trace file 'run.hex' must be named FILE.vcd"},
        {{"--trace=.vcd"}, "the trace file '.vcd' must be named FILE.vcd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(scan(c.args).scan.error, c.error);
    }
    // The scan itself accepts --sim-fault without --sim; that combination is refused by this
    // separate check, which a caller makes on the finished result.
    EXPECT_EQ(bench_options_error(scan({"--sim-fault", "no-target"}).scan.bench),
              "the options --sim-part, --sim-adapter and --sim-fault need --sim");
}
