// The one place where the guard drives tavrik-cli: each case is a run of
// the program from its start, made as its main() makes it (options parsed,
// the console dialog layer, the bench as the back end, the command, the
// chip kept), in a fresh start folder holding the shipped tavrik.ini.
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "backend/program_backend.h"
#include "backend/sim_backend.h"
#include "cli/cli_options.h"
#include "cli/command_runner.h"
#include "cli/console_ui.h"
#include "guard/runner/guard_drivers.h"
#include "guard/runner/guard_fixture.h"
#include "support/temp_dir.h"

namespace tavrik::guard {

namespace {

// What one run leaves for drive_cli: the exit status, the text of standard output, and the bench's
// time right after the command.
struct CliRun {
    int status = 0;
    std::string out;
    uint64_t end_ns = 0;
};

// Runs tavrik-cli with `args` in the current folder; `before` sees the
// bench first, and `observer` (if any) watches the command.
CliRun run_cli(const std::vector<std::string>& args, const std::function<void(sim::Bench&)>& before,
               sim::PortAccessObserver* observer)
{
    // Options the parser refuses throw here, before a back end exists, so a wrong argument list
    // stops the case instead of giving it a digest.
    const cli::ParseResult parsed = cli::parse_command_line(args);
    if (!parsed.error.empty())
        throw std::invalid_argument("tavrik-cli options: " + parsed.error);
    const cli::CliOptions& o = parsed.options;
    std::ostringstream out, err;
    // The dialog layer is handed err, while drive_cli takes its quoted line from out.
    cli::ConsoleUi ui(err, false, o.yes, o.verbosity);
    auto [backend, error] = backend::make_program_backend(o.bench, ui, backend::BenchPace::Virtual);
    if (!backend)
        throw std::runtime_error("tavrik-cli back end: " + error);
    // The cast has no run-time check; it relies on the --sim option that drive_cli puts into each
    // argument list.
    sim::Bench& bench = static_cast<backend::SimBackend&>(*backend).bench();
    // Set-up runs before the observer is attached, so changes to the chip or the OS family add
    // nothing to the log.
    before(bench);
    bench.observe_port_accesses(observer);
    CliRun run;
    run.status = cli::run_command(o, "", *backend, ui, out, err);
    bench.observe_port_accesses(nullptr);
    // The clock is read before the trace is ended and the chip saved, so end_ns belongs to the
    // command alone.
    run.end_ns = bench.clock().now_ns();
    backend->end_trace();
    backend->save();
    run.out = out.str();
    return run;
}

// The command's own arguments.
std::vector<std::string> command_args(Command command)
{
    // Only tavrik-cli's commands are listed; a window command throws, which run_case avoids by
    // asking in_cli() first.
    switch (command) {
    case Command::CliCheck: return {"check"};
    case Command::CliSignature: return {"signature"};
    case Command::CliReset: return {"reset"};
    case Command::CliErase: return {"erase"};
    case Command::CliBulkErase: return {"bulk-erase"};
    case Command::CliRead: return {"read"};
    case Command::CliWrite: return {"write", "prog.hex"};
    case Command::CliWriteWithEep: return {"--eep", "write", "prog.hex"};
    case Command::CliVerify: return {"verify", "prog.hex"};
    case Command::CliWriteDump: return {"write", "Readback.txt"};
    case Command::CliLockBits: return {"lock", "LB1"};
    case Command::CliRcen: return {"rcen", "on"};
    case Command::CliSend: return {"send", "30", "00", "01", "00"};
    case Command::CliEeprom: return {"eeprom"};
    default: throw std::invalid_argument("not a command of tavrik-cli");
    }
}

} // namespace

// Builds the option list shared by a case's runs, then makes one observed run. CliWriteDump makes
// an unobserved read first, in the same folder, to obtain the dump it writes.
CaseEnd drive_cli(const GuardCase& c, sim::PortAccessObserver& observer)
{
    test::TempDir dir;
    std::filesystem::copy_file(test::source_dir() / "data" / "tavrik.ini", dir.file("tavrik.ini"));
    // command_args names these files without a folder, so they must lie in the start folder before
    // the first run.
    write_files(dir.path());
    // Both parallel adapters get port 0378 and equal options; they differ only in the OS family
    // that set_up gives the bench.
    const bool parallel = c.adapter == Adapter::Parallel || c.adapter == Adapter::Parallel9x;
    std::vector<std::string> args{"--sim=" + dir.file("chip").string(),
                                  "--sim-part",
                                  c.part,
                                  "--port",
                                  parallel ? "0378" : "COM" + std::to_string(kKavixCom),
                                  "--yes",
                                  "-q"};
    // Level 4 is passed as --fast; levels 3 and 2 go as the number after --speed.
    if (c.speed_level == kFastTiming) {
        args.push_back("--fast");
    } else {
        args.push_back("--speed");
        args.push_back(std::to_string(c.speed_level));
    }
    if (!parallel) {
        args.push_back("--sim-adapter");
        args.push_back(c.adapter == Adapter::Kavix1 ? "kavix1" : "kavix2");
    }
    // Appends to a copy, so `args` stays unchanged for a second run. At level 3 a write ends in
    // "--speed 3 write prog.hex".
    auto with = [&](const std::vector<std::string>& more) {
        std::vector<std::string> all = args;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    auto set_up = [&](sim::Bench& bench) {
        if (c.adapter == Adapter::Parallel9x)
            bench.set_os_family(OsFamily::Win9x);
    };
    // This run passes a null observer, so its reading stays out of the digest; only its
    // Readback.txt matters to the run below.
    if (c.command == Command::CliWriteDump) {
        run_cli(
            with({"read"}),
            [&](sim::Bench& bench) {
                set_up(bench);
                load_chip(*bench.target());
            },
            nullptr);
    }
    const CliRun run = run_cli(
        with(command_args(c.command)),
        [&](sim::Bench& bench) {
            // Each run_cli call makes its own back end, so the OS family has to be set again here.
            set_up(bench);
            if (c.command == Command::CliRead || c.command == Command::CliVerify)
                load_chip(*bench.target());
            // The chip is cleared before the dump goes in, so the write does not meet the contents
            // the dump was read from.
            if (c.command == Command::CliWriteDump)
                erase_chip(*bench.target());
        },
        &observer);
    // Without a newline, find gives npos and the whole output is taken; empty output gives an
    // empty line. Output "a\nb" with status 0 is shown as: status 0; "a".
    const std::string first_line = run.out.substr(0, run.out.find('\n'));
    return {run.end_ns, "status " + std::to_string(run.status) + "; \"" + first_line + "\""};
}

} // namespace tavrik::guard
