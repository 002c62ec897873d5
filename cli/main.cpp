// tavrik-cli: commands of the Tavrik main window, run from a shell.
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "backend/program_backend.h"
#include "build_settings.h"
#include "cli/cli_options.h"
#include "cli/command_outcome.h"
#include "cli/command_runner.h"
#include "cli/console_ui.h"
#include "cli/device_list_choice.h"
#include "cli/folder_hold.h"
#include "cli/part_names.h"
#include "avr/device_list.h"
#include "cli/session_log.h"
#include "cli/standard_output.h"
#include "cli/state_folder.h"

using namespace tavrik::cli;

namespace {

// The run after the command line: the folders held, the back end made, the
// commands run, the chip kept. Its exit status.
int run_session(const CliOptions& o, const DeviceListChoice& list, std::ostream& out, std::ostream& err)
{
    if (!list.error.empty()) {
        err << "tavrik-cli: " << list.error << '\n';
        return kExitFailure;
    }
    // Normal, so said only when asked for.
    if (!list.note.empty() && o.verbosity == Verbosity::Verbose)
        err << "tavrik-cli: " << list.note << '\n';

    ConsoleUi ui(err, isatty(STDERR_FILENO) == 1, o.yes, o.verbosity);
    ui.accept_damaged(o.accept_damaged);
    ui.set_progress_format(o.progress_json ? ProgressFormat::Json : ProgressFormat::Text);
    // tavrik.cfg, Readback.txt and hex.tmp belong to one program at a time,
    // and so does the simulated chip: two runs on it would each save their
    // own chip over the other's. Both folders are held for the whole run.
    tavrik::FolderLock start_folder, chip_folder;
    std::vector<RunFolder> folders{{&start_folder, ".", "the start folder"}};
    if (o.bench.sim)
        folders.push_back(chip_run_folder(chip_folder, o.bench.dir));
    std::string busy;
    if (!hold_folders(folders, {o.wait, o.no_lock}, err, busy)) {
        err << "tavrik-cli: " << busy << '\n';
        return kExitFailure;
    }
    auto [backend, error] = tavrik::backend::make_program_backend(o.bench, ui, tavrik::backend::BenchPace::Virtual);
    if (!backend) {
        err << "tavrik-cli: " << error << '\n';
        return kExitFailure;
    }
    // A damaged port settings file is no reason to stop: the defaults stand.
    for (const auto& problem : backend->port_settings_problems())
        err << "tavrik-cli: " << problem << '\n';
    if (const std::string note = backend->note(); !note.empty())
        err << "tavrik-cli: " << note << '\n';

    int status = run_command(o, list.path, *backend, ui, out, err);

    // A trace that was asked for and is incomplete is a failure too.
    if (std::string trace_error = backend->end_trace(); !trace_error.empty()) {
        err << "tavrik-cli: " << trace_error << '\n';
        status = kExitFailure;
    }
    // The bench keeps its chip, also after a failing command.
    if (std::string save_error = backend->save(); !save_error.empty()) {
        err << "tavrik-cli: " << save_error << '\n';
        return kExitFailure;
    }
    return status;
}

int run_program(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = parse_command_line(args);
    if (!parsed.error.empty()) {
        std::cerr << "tavrik-cli: " << parsed.error << "\nTry 'tavrik-cli --help'.\n";
        return kExitFailure;
    }
    CliOptions& o = parsed.options;
    o.input_is_terminal = isatty(STDIN_FILENO) == 1;
    // The simulated chip of a plain --sim is the user's, not the project's.
    if (o.bench.sim && !o.bench.dir_given)
        o.bench.dir = default_sim_folder();
    if (o.version && !o.help) {
        std::cout << "tavrik-cli " << TAVRIK_VERSION << '\n';
        return kExitSuccess;
    }

    const DeviceListChoice list = choose_device_list(o.device_list, running_program());
    if (o.help) {
        std::cout << usage_text();
        if (list.error.empty())
            std::cout << part_list_help(list.path.empty() ? std::string(tavrik::kDeviceListFile) : list.path);
        return kExitSuccess;
    }

    SessionLog log(std::cout, std::cerr);
    if (o.log) {
        if (std::string error = log.open(*o.log, args); !error.empty()) {
            std::cerr << "tavrik-cli: " << error << '\n';
            return kExitFailure;
        }
    }
    int status = run_session(o, list, log.out(), log.err());
    if (std::string error = log.close(); !error.empty()) {
        std::cerr << "tavrik-cli: " << error << '\n';
        status = kExitFailure;
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    ignore_closed_pipes();
    // Every write to standard output is checked, also the last flush.
    CheckedOutput output(STDOUT_FILENO);
    std::streambuf* const previous = std::cout.rdbuf(&output);
    const int status = checked_output(run_program(argc, argv), std::cout, output, std::cerr);
    std::cout.rdbuf(previous);
    return status;
}
