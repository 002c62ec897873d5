// vornex-host as a user runs it: the command line, the requests on the
// simulated bench and what it prints.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "vxdenv/bench_run.h"
#include "vxdenv/host_commands.h"

namespace tavrik::vxdenv {
namespace {

// Tests vornex-host first as a parser of words, then as a run on the simulated bench, then as the
// built program. parsed() serves command lines that must be accepted: it expects an empty error
// string and returns the options, and the test goes on even if that check fails. run_on_bench
// takes such options, writes its answers to a stream the test compares, and returns the exit
// status. The program's own test is compiled when VORNEX_HOST_PATH is defined.
HostOptions parsed(const std::vector<std::string>& args)
{
    HostOptions o;
    const std::string error = parse_host_arguments(args, o);
    EXPECT_EQ(error, "");
    return o;
}

TEST(HostArguments, RequestsInOrderWithIndexAndValue)
{
    const HostOptions o = parsed({"--sim", "status", "-1", "data", "3", "0xA5", "control", "2", "255",
                                  "--sim-without", "0378", "--sim-without", "0x3bc"});
    EXPECT_TRUE(o.sim);
    // Port addresses are read as hexadecimal with or without 0x. A byte value without 0x is
    // decimal, so the 255 above becomes 0xFF.
    EXPECT_EQ(o.sim_without, (std::vector<uint16_t>{0x378, 0x3BC}));
    ASSERT_EQ(o.commands.size(), 3u);
    EXPECT_EQ(o.commands[0].request, HostRequest::Status);
    EXPECT_EQ(o.commands[0].index, -1) << "an index the driver refuses is still sent";
    EXPECT_EQ(o.commands[1].request, HostRequest::Data);
    EXPECT_EQ(o.commands[1].index, 3);
    EXPECT_EQ(o.commands[1].value, 0xA5);
    EXPECT_EQ(o.commands[2].request, HostRequest::Control);
    EXPECT_EQ(o.commands[2].value, 0xFF);
}

TEST(HostArguments, WhatIsNotUnderstoodIsNamed)
{
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Some cases sit just past a limit: 2147483648 is INT32_MAX + 1, and 256 is one more than a
    // byte holds. -1 is refused as a value though it passes as an index.
    const Case cases[] = {
        {{}, "no request given"},
        {{"status"}, "status needs an LPT index"},
        {{"status", "one"}, "'one' is no LPT index"},
        {{"status", "2147483648"}, "'2147483648' is no LPT index"},
        {{"data", "1"}, "data 1 needs a value"},
        {{"data", "1", "256"}, "'256' is no byte value"},
        {{"data", "1", "-1"}, "'-1' is no byte value"},
        {{"control", "1", "0x"}, "'0x' is no byte value"},
        {{"control", "1", "0x1G"}, "'0x1G' is no byte value"},
        {{"--sim", "--sim-without", "0x123", "status", "1"}, "the bench has no port '0x123'"},
        {{"--sim-without", "0378", "status", "1"}, "--sim-without works only with --sim"},
        {{"--sim", "read", "1"}, "'read' is not understood"},
    };
    for (const Case& c : cases) {
        HostOptions o;
        // The text may stand anywhere in the message, which can say more, such as the allowed
        // range.
        EXPECT_NE(parse_host_arguments(c.args, o).find(c.says), std::string::npos) << c.says;
    }
}

TEST(BenchRun, EachRequestAnsweredAndThePortsShown)
{
    // Without 0378 the other ports move up: 0x3BC is LPT1, 0x278 is LPT2, and index 3 is absent.
    const HostOptions o = parsed({"--sim", "--sim-without", "0378", "data", "1", "0x55", "control", "2",
                                  "0xFF", "status", "2", "status", "3", "control", "3", "1", "data", "3",
                                  "7", "status", "0"});
    std::ostringstream out;
    EXPECT_EQ(run_on_bench(o, out), 1) << "a request failed";
    // A failed request does not stop those after it. The answer repeats the value as sent, FF,
    // while the control register shows its low four bits, 0F. Status 7F is reported as 7F & F8 =
    // 78.
    EXPECT_EQ(out.str(), "data 1 55: done\n"
                         "control 2 FF: done\n"
                         "status 2: 78\n"
                         "status 3: failed, error 1\n"
                         "control 3 01: failed, error 1\n"
                         "data 3 07: failed, error 1\n"
                         "status 0: failed, error 1\n"
                         "bench LPT1 at 03BC: data 55, control 00, status 7F\n"
                         "bench LPT2 at 0278: data 00, control 0F, status 7F\n"
                         "bench LPT3: absent\n");
}

TEST(BenchRun, AllRequestsDoneIsExitStatusZero)
{
    std::ostringstream out;
    EXPECT_EQ(run_on_bench(parsed({"--sim", "status", "1", "data", "2", "0"}), out), 0);
}

#ifdef VORNEX_HOST_PATH
// The built program: what it prints and its exit status.
struct ProgramRun {
    // Stays -1 when the pipe cannot be opened, and is -1 too when a signal ended the command, so
    // no expected exit code matches.
    int status = -1;
    std::string out;
};

ProgramRun run_program(const std::string& args)
{
    ProgramRun run;
    FILE* p = popen((std::string("'") + VORNEX_HOST_PATH + "' " + args + " 2>&1").c_str(), "r");
    if (!p)
        return run;
    char buf[256];
    // Reading to the end before pclose lets the program finish its output. A line longer than 255
    // characters arrives in pieces that are joined again.
    while (std::fgets(buf, sizeof buf, p))
        run.out += buf;
    const int raw = pclose(p);
    // The low seven bits of the wait status hold a signal number and bits 8 to 15 the exit code:
    // 0x0100 gives 1, while 0x0009, a killed program, gives -1.
    run.status = (raw >= 0 && (raw & 0x7F) == 0) ? (raw >> 8) & 0xFF : -1;
    return run;
}

TEST(VornexHostProgram, RunsOnTheBenchAndSaysWhatFailed)
{
    ProgramRun ok = run_program("--sim data 1 0x55 status 3");
    EXPECT_EQ(ok.status, 0);
    EXPECT_NE(ok.out.find("data 1 55: done\nstatus 3: 78\nbench LPT1 at 03BC: data 55"), std::string::npos)
        << ok.out;

    ProgramRun refused = run_program("--sim control 4 1");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("control 4 01: failed, error 1"), std::string::npos) << refused.out;

    ProgramRun bad = run_program("--sim data 1 300");
    EXPECT_EQ(bad.status, 1);
    // The whole output is compared, so a bad command line must be refused before any request or
    // bench line is printed.
    EXPECT_EQ(bad.out, "vornex-host: '300' is no byte value (0 to 255, or 0x00 to 0xFF)\n");
}
#endif

} // namespace
} // namespace tavrik::vxdenv
