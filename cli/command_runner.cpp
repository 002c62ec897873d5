#include "cli/command_runner.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "avr/connection.h"
#include "avr/held_connection.h"
#include "base/ascii_case.h"
#include "cli/command_outcome.h"
#include "cli/file_argument.h"
#include "cli/fuse_command.h"
#include "cli/instruction_lines.h"
#include "cli/part_names.h"
#include "cli/read_output.h"
#include "cli/run_summary.h"
#include "cli/standard_input_file.h"
#include "cli/terminal_session.h"
#include "cli/target_identity.h"
#include "cli/tool_scripts.h"
#include "portio/isp_adapter.h"
#include "portio/link.h"
#include "runs/fuse_access.h"
#include "runs/readback.h"
#include "tavrik/app/commands.h"
#include "tavrik/app/app_state.h"
#include "tavrik/app/command_files.h"
#include "tavrik/app/file_fuses.h"
#include "tavrik/app/settings_file.h"
#include "tavrik/app/tavrik_app.h"
#include "tavrik/resources/main_window.h"

namespace tavrik::cli {

namespace {

int command_id(Command c)
{
    switch (c) {
    case Command::Check: return id::kCheck;
    case Command::Signature: return id::kReadSignature;
    case Command::Reset: return id::kResetRun;
    case Command::Erase: return id::kEraseAll;
    case Command::BulkErase: return id::kBulkEraseData;
    case Command::Read: return id::kRead;
    case Command::Write: return id::kWrite;
    case Command::Verify: return id::kVerify;
    case Command::Lock:
    case Command::Rcen:
    case Command::Send:
    case Command::Eeprom: return tool_menu_id(c);
    case Command::Fuses:
    case Command::Terminal: return 0;
    }
    return 0;
}

// A command of the window run as a step of the set-up: false when it went
// wrong (a failure said, a question declined).
bool step(AppState& s, int command)
{
    on_command(s, command);
    return !s.outcome.went_wrong();
}

// Autodetection off and NAME (or its short name, m8 for ATmega8) chosen in
// the device box, as a user does it.
// The box's own search matches prefixes ("ATmega8" would find
// "ATmega8515" first in some lists), so the entry is found by its whole name.
// `went_wrong` is set when the box's command failed.
bool choose_device(AppState& s, const std::string& name, std::ostream& err, bool& went_wrong)
{
    DialogModel& w = *s.window;
    const auto& items = w.control(id::kDeviceBox).items;
    // A line's whole name first; then a part a line names with others that
    // share its signature ("ATmega8A" on the line "ATmega8/8A"), or a short name.
    int index = -1;
    for (std::size_t i = 0; i < items.size() && index < 0; ++i)
        if (equal_nocase(items[i], name))
            index = static_cast<int>(i);
    for (std::size_t i = 0; i < items.size() && index < 0; ++i)
        if (names_part(name, items[i]))
            index = static_cast<int>(i);
    if (index < 0) {
        err << "tavrik-cli: the device '" << name << "' is not in tavrik.ini";
        if (!items.empty()) {
            err << "; it lists:";
            for (const auto& item : items)
                err << ' ' << item;
        }
        err << '\n';
        return false;
    }
    w.set_checked(id::kAutodetection, false);
    went_wrong = !step(s, id::kAutodetection) || went_wrong;
    w.combo_set_cur_sel(id::kDeviceBox, index);
    w.set_text(id::kDeviceBox, items[static_cast<std::size_t>(index)]);
    return true;
}

int port_id(const std::string& name)
{
    for (const auto& p : kPortItems)
        if (name == p.name)
            return p.id;
    return 0;
}

// Sets the window up as the options say. False when that already failed
// (the window said why, or `err` does).
bool set_up_window(AppState& s, const CliOptions& o, std::ostream& err)
{
    // Every step is taken; one that went wrong stops the run after them.
    bool went_wrong = false;
    if (o.port)
        went_wrong = !step(s, port_id(*o.port)) || went_wrong;
    if (o.speed)
        went_wrong = !step(s, kSpeedItems[*o.speed]) || went_wrong;
    s.StepDown = !o.no_step_down;
    s.AskAtSlowSpeed = false;  // tavrik-cli says it and goes on
    s.RescueClock = o.rescue_clock;
    if (o.rescue_clock && o.port.value_or(s.PortName).starts_with("COM")) {
        err << "tavrik-cli: --rescue-clock needs the parallel adapter: the COM adapters (Kavix1, "
               "Kavix2) use every line they have, none is free for a clock\n";
        return false;
    }
    if (o.fast)
        went_wrong = !step(s, id::kSpeedFast) || went_wrong;
    if (o.target_clock_hz) {
        s.TargetClockHz = *o.target_clock_hz;
        s.TargetClockGiven = true;
    }
    if (o.device && !choose_device(s, *o.device, err, went_wrong))
        return false;
    if (o.no_erase)
        s.window->set_checked(id::kEraseBeforeWrite, false);
    s.BinaryFile = o.binary;
    s.ProgramFusesFromFile = o.fuses;
    if (o.eep && !s.ProgramEepAfterHex)
        went_wrong = !step(s, id::kProgramEepAfterHex) || went_wrong;
    return !went_wrong && !main_window_ended(s);
}

// The FILE of write and verify opened through File > Open. False when it
// could not be (said on `err` or in the window's box).
bool open_step_file(AppState& s, const CommandStep& c, bool binary, bool input_is_terminal,
                    StandardInputFile& input, ConsoleUi& ui, std::ostream& err)
{
    if (!command_takes_file(c.command))
        return true;
    std::string name = c.file;
    if (name == "-" && input_is_terminal) {
        err << "tavrik-cli: " << command_name(c.command)
            << " -: standard input is a terminal; give the file through a pipe or by its name\n";
        return false;
    }
    if (name == "-") {
        std::string error;
        name = input.path(std::cin, binary, error);
        if (name.empty()) {
            err << "tavrik-cli: " << error << '\n';
            return false;
        }
    }
    FileArgument file = check_file_argument(name);
    if (!file.error.empty()) {
        err << "tavrik-cli: " << file.error << '\n';
        return false;
    }
    ui.choose_file(file.path);
    if (!step(s, id::kFileOpen))
        return false;
    if (!s.FileSelected || s.CurrentFilePath != file.path) {
        err << "tavrik-cli: " << c.file << " could not be opened\n";
        return false;
    }
    return true;
}

// Where the command will reach the target: the port of --port, else the
// one the window took from tavrik.cfg (a name that names no port leaves the
// parallel port at PortBase in use).
void announce_port(const AppState& s, const CliOptions& o, backend::ProgramBackend& backend)
{
    std::string name = o.port.value_or(s.PortName);
    for (const auto& p : kPortItems) {
        if (name == p.name) {
            backend.hang_target_at(p.base, p.base != 0 ? 0 : std::stoi(name.substr(3)));
            return;
        }
    }
    if (s.ComPortSelected)
        return;
    backend.hang_target_at(s.PortBase, 0);
}

// What the port back ends know about a failed access (a missing device
// node, missing access rights), which the window's texts do not say.
void print_port_advice(const AppState& s, const CliOptions& o, std::ostream& err)
{
    bool com = o.port ? o.port->starts_with("COM") : s.ComPortSelected;
    std::string advice;
    if (com && s.platform && s.platform->com)
        advice = s.platform->com->advice();
    if (!com && s.PortDriverModule)
        advice = s.PortDriverModule->advice();
    if (!advice.empty())
        err << "tavrik-cli: " << advice << (advice.back() == '\n' ? "" : "\n");
}

// Says what every connection found, once for each chip seen: on standard
// output for check, whose result it is, else with the progress.
class IdentityReport {
public:
    IdentityReport(const AppState& s, const CliOptions& o, std::ostream& out, std::ostream& err)
        : s_(s), quiet_(o.verbosity == Verbosity::Quiet), out_(out), err_(err)
    {
    }

    void read_device_list(AppState& s) { devices_ = listed_devices(s); }
    const ListedDevices& devices() const { return devices_; }

    // The next command's connections are reported as its results say.
    void start(Command c)
    {
        check_ = c == Command::Check;
        // check says the chip even when an earlier command of the run did.
        if (check_)
            last_.clear();
    }

    void connection_ended()
    {
        const std::string text = identity_text(s_, devices_);
        if (text.empty() || text == last_)
            return;
        last_ = text;
        if (check_ || !quiet_)
            (check_ ? out_ : err_) << text << '\n' << std::flush;
    }

private:
    const AppState& s_;
    bool quiet_;
    std::ostream& out_;
    std::ostream& err_;
    bool check_ = false;
    ListedDevices devices_;
    std::string last_;
};

bool connects(Command c) { return c != Command::Reset; }

// Lock bits written or an instruction of the user's sent: the chip may
// answer otherwise from now on (a classic part with its lock bits set stops
// answering its signature), so the next command connects anew.
bool may_change_answers(Command c) { return c == Command::Lock || c == Command::Send; }

// The chip takes new clock fuses when RESET rises next. Where the link's
// speed was fitted to its clock as it was (stepped down to, or fast timing
// timed by the fuses), the command after a fuse write connects anew: the
// RESET pulse gives the chip its new clock and the connection finds the
// speed for it. Elsewhere the old clock serves to the end of the run.
bool speed_fitted_to_clock(const AppState& s)
{
    return s.SteppedDownFrom.has_value() || (s.FastTiming && !s.TargetClockGiven);
}

bool connects_anew_after(const CommandStep& c, const AppState& s)
{
    return may_change_answers(c.command) ||
           (c.command == Command::Fuses && changes_chip(c) && speed_fitted_to_clock(s));
}

// With --device the chip is identified before the first command touches it: a
// chip whose signature belongs to another listed part is refused (unless
// --force), as it would be written with the other part's sizes.
// A connection tavrik-cli makes of its own, before a command: silent, as
// the command's own connection says what it finds.
int connect_silently(AppState& s, ConsoleUi& ui)
{
    ui.set_silent(true);
    const int result = connect_target(s);
    ui.connection_done();
    ui.set_silent(false);
    return result;
}

bool device_fits(AppState& s, const CliOptions& o, ConsoleUi& ui, const IdentityReport& report,
                 std::ostream& err)
{
    const int result = connect_silently(s, ui);
    if (result != 0 || main_window_ended(s))
        return true;  // the command meets the same failure and reports it
    const std::string chosen = s.window->combo_text(id::kDeviceBox, s.window->combo_cur_sel(id::kDeviceBox))
                                   .value_or(std::string());
    const std::string other = other_listed_part(s, report.devices(), chosen);
    if (other.empty())
        return true;
    const std::string chip = other + " (" + signature_text(s) + ")";
    if (o.force) {
        err << "tavrik-cli: the chip is an " << chip << ", used as " << chosen
            << " all the same (--force)\n";
        return true;
    }
    err << "tavrik-cli: the chip is an " << chip << ", not the " << chosen
        << " named with --device: nothing was done (--force uses it as " << chosen << ")\n";
    return false;
}

// --eep verify: after the FLASH file, its companion is verified as Write
// writes it, with the current file switched for the one command.
Outcome verify_companion(AppState& s, ConsoleUi& ui, const std::string& companion,
                         const CommandFiles& files)
{
    const std::string saved_path = s.CurrentFilePath;
    const std::string saved_name = s.CurrentFileName;
    s.CurrentFilePath = companion;
    s.CurrentFileName = file_name_of(companion);
    s.EepromFile = true;
    // The companion as read before the FLASH file's command.
    auto given = std::make_shared<CommandFiles>();
    given->path = companion;
    given->file = files.companion;
    s.GivenFiles = std::move(given);
    on_command(s, id::kVerify);
    ui.finish();
    s.CurrentFilePath = saved_path;
    s.CurrentFileName = saved_name;
    s.EepromFile = false;
    return judge_command(Command::Verify, s.outcome);
}

// read --output: the file, named from the folder the program was started
// in, or "-" for `data`, standard output.
struct ReadOutput {
    std::optional<std::string> path;
    std::ostream* data = nullptr;
};

// One command of the run, its file opened first; the exit status.
int run_step(AppState& s, const CliOptions& o, const CommandStep& c, ConsoleUi& ui,
             backend::ProgramBackend& backend, const ReadOutput& output, std::ostream& out, std::ostream& err)
{
    if (c.command == Command::Fuses || c.command == Command::Terminal) {
        const int status = c.command == Command::Fuses
                               ? run_fuses(s, o, c, out, err)
                               : run_terminal(s, std::cin, out, err, o.input_is_terminal);
        ui.finish();
        return status;
    }
    ToolResult tool;
    if (is_tool_command(c.command))
        ui.script_dialog(tool_script(c, s, out, tool));
    RunFiles files = run_files(s, c.command);
    if (c.file == "-")
        files.label = kStandardInputName;
    const std::string companion = eep_companion_path(s.CurrentFilePath);
    if (command_takes_file(c.command)) {
        // Read once: for the progress, the command itself and the summary.
        files.images = std::make_shared<const CommandFiles>(
            read_command_files(s, c.command == Command::Write || (!s.EepromFile && o.eep)));
        s.GivenFiles = files.images;
        files.dump = files.images->dump;
    }
    // A dump (by its name or its content) brings its EEPROM along: the
    // window writes and verifies its EEPROM section itself under the option.
    const bool flash_file = command_takes_file(c.command) && !s.EepromFile && !files.dump;
    if (flash_file && o.eep && files.images->companion.opened)
        files.companion = companion;
    files.dump_eeprom = files.dump && o.eep;
    const FileEnds ends = file_ends(files);
    ui.set_file_ends(ends.flash_words, ends.eeprom_bytes);
    ui.set_command_reads(c.command == Command::Read);
    Clock& clock = *s.platform->clock;
    const uint32_t started = clock.tick_count();
    // A dry run gets this far only with a write: it stops once the file
    // is checked and the chip judged.
    s.DryRun = o.dry_run;
    on_command(s, command_id(c.command));
    s.DryRun = false;
    ui.finish();
    Outcome outcome = judge_command(c.command, s.outcome);
    if (o.dry_run && c.command == Command::Write) {
        if (outcome.status == kExitSuccess) {
            out << "would write " << memories_text(true, s, files) << (s.window->checked(id::kEraseBeforeWrite) && !s.EepromFile ? ", after a chip erase" : "")
                << '\n';
            if (s.DryRunFuses)
                print_file_fuse_plan(out, err, *s.DryRunFuses,
                                     files.label.empty() ? file_name_of(files.file) : files.label);
        }
        return outcome.status;
    }
    if (is_tool_command(c.command) && outcome.status == kExitSuccess && !tool.done)
        outcome = {kExitFailure, tool.note.empty() ? "the command did not report success" : tool.note};
    if (c.command == Command::Verify && flash_file && o.eep && outcome.status == kExitSuccess) {
        if (!files.companion.empty())
            outcome = verify_companion(s, ui, files.companion, *files.images);
        else
            err << "tavrik-cli: verify: " << no_companion_text(files, companion)
                << ": the EEPROM was not compared\n";
    }
    // The window goes on silently without a companion; --eep asked for one.
    if (c.command == Command::Write && flash_file && o.eep && files.companion.empty() &&
        outcome.status == kExitSuccess)
        err << "tavrik-cli: write: " << no_companion_text(files, companion)
            << ": the EEPROM was not written\n";
    if (!outcome.note.empty())
        err << "tavrik-cli: " << command_name(c.command) << ": " << outcome.note << '\n';
    int status = outcome.status;
    if (status == kExitSuccess && c.command == Command::Read && output.path &&
        !write_read_output((std::filesystem::path(s.StartDirectory) / kReadbackFile).string(), *output.path,
                           *output.data, err))
        status = kExitFailure;
    if (status == kExitSuccess && output.path && c.command == Command::Read)
        files.read_output = *output.path;
    // The summary is the command's last word: the bench's chip is kept
    // first, so that a chip that cannot be saved gives no "wrote ...".
    if (status == kExitSuccess) {
        if (const std::string save_error = backend.save(); !save_error.empty()) {
            err << "tavrik-cli: " << save_error << '\n';
            status = kExitFailure;
        }
    }
    if (status == kExitSuccess)
        print_summary(out, c.command, s, files, static_cast<uint32_t>(clock.tick_count() - started));
    return status;
}

// What a command that changes the chip would do, said once the chip is
// connected and identified; nothing of it is sent. The exit status.
int dry_run_step(AppState& s, const CliOptions& o, const CommandStep& c, ConsoleUi& ui,
                 backend::ProgramBackend& backend, const IdentityReport& report, std::ostream& out,
                 std::ostream& err)
{
    if (c.command == Command::Write || c.command == Command::Fuses)
        return run_step(s, o, c, ui, backend, ReadOutput{}, out, err);
    // A locked chip (2) is what an erase is for; the others meet it when run.
    if (connect_silently(s, ui) == 1 || require_answer(s) != 0) {
        report_failure(s);
        ui.finish();
        return kExitFailure;
    }
    std::string chip = identity_text(s, report.devices());
    chip = chip.empty() ? "the chip (signature " + signature_text(s) + ")" : "the " + chip;
    std::string args;
    for (const auto& a : c.tool_args)
        args += " " + a;
    switch (c.command) {
    case Command::Erase: out << "would erase FLASH and EEPROM of " << chip << '\n'; break;
    case Command::BulkErase: out << "would erase the EEPROM of " << chip << '\n'; break;
    case Command::Lock: out << "would program the lock bits" << (args.empty() ? " (none)" : args) << " of " << chip << '\n'; break;
    case Command::Rcen: out << "would write RCEN" << args << " on " << chip << '\n'; break;
    case Command::Send: out << "would send" << args << " to " << chip << '\n'; break;
    case Command::Terminal: out << "would start a terminal session on " << chip << '\n'; break;
    default: break;
    }
    return kExitSuccess;
}

// "verify blink.hex", "fuses lfuse=0xE2": a command as typed.
std::string step_text(const CommandStep& c)
{
    std::string text = command_name(c.command);
    if (!c.file.empty())
        text += " " + c.file;
    for (const auto& a : c.tool_args)
        text += " " + a;
    for (unsigned cell = 0; cell < c.fuse_request.size(); ++cell)
        if (c.fuse_request[cell]) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "=0x%02X", unsigned{*c.fuse_request[cell]});
            text += std::string(" ") + fuse_cell_name(static_cast<FuseCell>(cell)) + byte;
        }
    return text;
}

} // namespace

int run_command(const CliOptions& o, const std::string& device_list, backend::ProgramBackend& backend,
                ConsoleUi& ui, std::ostream& standard_output, std::ostream& err)
{
    // With read --output - standard output carries the HEX file alone: the
    // results go with the messages.
    std::ostream& out = o.output == "-" ? err : standard_output;
    ReadOutput output{.path = o.output, .data = &standard_output};
    if (o.output && *o.output != "-")
        output.path = named_path(*o.output);
    AppState s;
    InstructionLines instructions(err);
    if (o.instructions)
        s.instruction_watcher = &instructions;
    ui.watch_state(&s);
    // The core reports on the console; the device box stays the window's.
    s.reporter = &ui;
    if (!process_start(s, backend.platform())) {
        err << "tavrik-cli: the program's built-in texts are damaged\n";
        return kExitFailure;
    }
    // The options are for this run: tavrik.cfg is only read.
    s.StoreChoices = false;
    s.WritesSettingsFile = false;
    s.DefaultPortFirstComThere = true;
    s.SkipResultHolds = true;
    s.DeviceListPath = device_list;

    // The offer to reopen the last file is taken without a word: declining
    // it would unmark the file in tavrik.cfg, which a batch run must not do
    // behind the user's back.
    s.ReopenLastFileUnasked = true;
    init_main_window(s, std::nullopt);

    IdentityReport report(s, o, out, err);
    ui.on_connection_end([&report] { report.connection_ended(); });

    if (!main_window_ended(s)) {
        report.read_device_list(s);
        announce_port(s, o, backend);
        // The port the run falls back on is said, as the device list's is.
        std::error_code ec;
        if (o.verbosity == Verbosity::Verbose && !o.port &&
            !std::filesystem::exists(std::filesystem::path(s.StartDirectory) / kSettingsFile, ec))
            err << "tavrik-cli: no " << kSettingsFile << " in this folder: using the port " << s.PortName << '\n';
    }
    int status = !main_window_ended(s) && set_up_window(s, o, err) ? kExitSuccess : kExitFailure;
    // The commands run one after the other in the one window, until one fails.
    StandardInputFile input;
    bool device_checked = !o.device;
    // Several commands share one connection: one RESET pulse, Programming
    // Enable and signature for the run.
    if (o.steps.size() > 1)
        hold_connections(s);
    for (std::size_t i = 0; i < o.steps.size() && status == kExitSuccess; ++i) {
        const CommandStep& c = o.steps[i];
        report.start(c.command);
        // The later commands take the COM adapter the first one found; the
        // first looks for it as the window's command does.
        s.KeepFoundAdapter = i > 0;
        if (main_window_ended(s) || !open_step_file(s, c, o.binary, o.input_is_terminal, input, ui, err)) {
            status = kExitFailure;
            break;
        }
        if (!device_checked && connects(c.command)) {
            device_checked = true;
            if (!device_fits(s, o, ui, report, err)) {
                status = kExitFailure;
                break;
            }
        }
        if (!o.dry_run || !changes_chip(c)) {
            status = run_step(s, o, c, ui, backend, output, out, err);
            if (connects_anew_after(c, s))
                drop_held_connection(s);
            continue;
        }
        status = dry_run_step(s, o, c, ui, backend, report, out, err);
        if (status != kExitSuccess)
            break;
        std::string rest;
        for (std::size_t j = i + 1; j < o.steps.size(); ++j)
            rest += (rest.empty() ? "" : ", ") + step_text(o.steps[j]);
        err << "tavrik-cli: --dry-run: stopped before " << command_name(c.command)
            << " changes the chip: nothing was changed" << (rest.empty() ? "" : "; not run: " + rest) << '\n';
        break;
    }
    // The run's one connection ends: the target is released once, after the
    // last command or the first that failed, where the port holds released
    // lines (as Read, Write and Verify release it alone).
    if (end_held_connections(s) && isp_adapter(s).holds_released_lines(s))
        release_target(s);
    if (status != kExitSuccess)
        print_port_advice(s, o, err);
    if (o.verbosity == Verbosity::Verbose)
        print_speeds(err, s);
    ui.finish();

    // Ended as the window ends: File > Exit, then the end of the program.
    if (!main_window_ended(s))
        on_command(s, id::kFileExit);
    end_program(s);
    ui.finish();
    return status;
}

} // namespace tavrik::cli
