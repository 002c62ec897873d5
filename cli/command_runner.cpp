#include "cli/command_runner.h"

#include <filesystem>

#include "avr/connection.h"
#include "base/ascii_case.h"
#include "cli/command_outcome.h"
#include "cli/file_argument.h"
#include "cli/fuse_command.h"
#include "cli/read_output.h"
#include "cli/run_summary.h"
#include "cli/target_identity.h"
#include "cli/tool_scripts.h"
#include "runs/readback.h"
#include "tavrik/app/app_state.h"
#include "tavrik/app/command_files.h"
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
    case Command::Fuses: return 0;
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

// Autodetection off and NAME chosen in the device box, as a user does it.
// The box's own search matches prefixes ("ATmega8" would find
// "ATmega8515" first in some lists), so the entry is found by its whole name.
// `went_wrong` is set when the box's command failed.
bool choose_device(AppState& s, const std::string& name, std::ostream& err, bool& went_wrong)
{
    DialogModel& w = *s.window;
    const auto& items = w.control(id::kDeviceBox).items;
    int index = -1;
    for (std::size_t i = 0; i < items.size() && index < 0; ++i)
        if (equal_nocase(items[i], name))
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
bool set_up_window(AppState& s, const CliOptions& o, ConsoleUi& ui, std::ostream& err)
{
    // Every step is taken; one that went wrong stops the run after them.
    bool went_wrong = false;
    if (o.port)
        went_wrong = !step(s, port_id(*o.port)) || went_wrong;
    if (o.speed)
        went_wrong = !step(s, kSpeedItems[*o.speed]) || went_wrong;
    if (o.device && !choose_device(s, *o.device, err, went_wrong))
        return false;
    if (o.no_erase)
        s.window->set_checked(id::kEraseBeforeWrite, false);
    s.BinaryFile = o.binary;
    s.ProgramFusesFromFile = o.fuses;
    if (o.eep && !s.ProgramEepAfterHex)
        went_wrong = !step(s, id::kProgramEepAfterHex) || went_wrong;
    if (went_wrong || main_window_ended(s))
        return false;

    if (!command_takes_file(o.command))
        return true;
    FileArgument file = check_file_argument(o.file);
    if (!file.error.empty()) {
        err << "tavrik-cli: " << file.error << '\n';
        return false;
    }
    ui.choose_file(file.path);
    if (!step(s, id::kFileOpen))
        return false;
    if (!s.FileSelected || s.CurrentFilePath != file.path) {
        err << "tavrik-cli: " << o.file << " could not be opened\n";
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
        : s_(s), stream_(o.command == Command::Check ? &out : &err),
          shown_(o.command == Command::Check || o.verbosity != Verbosity::Quiet)
    {
    }

    void read_device_list(AppState& s) { devices_ = listed_devices(s); }
    const ListedDevices& devices() const { return devices_; }

    void connection_ended()
    {
        const std::string text = identity_text(s_, devices_);
        if (text.empty() || text == last_)
            return;
        last_ = text;
        if (shown_)
            *stream_ << text << '\n' << std::flush;
    }

private:
    const AppState& s_;
    std::ostream* stream_;
    bool shown_;
    ListedDevices devices_;
    std::string last_;
};

bool connects(Command c) { return c != Command::Reset; }

// With --device the chip is identified before the command touches it: a
// chip whose signature belongs to another listed part is refused (unless
// --force), as it would be written with the other part's sizes.
bool device_fits(AppState& s, const CliOptions& o, ConsoleUi& ui, const IdentityReport& report,
                 std::ostream& err)
{
    if (!o.device || !connects(o.command))
        return true;
    ui.set_silent(true);
    const int result = connect_target(s);
    ui.connection_done();
    ui.set_silent(false);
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

} // namespace

int run_command(const CliOptions& o, const std::string& device_list, backend::ProgramBackend& backend,
                ConsoleUi& ui, std::ostream& out, std::ostream& err)
{
    // Named from the folder the program was started in.
    std::optional<std::string> output;
    if (o.output)
        output = std::filesystem::absolute(*o.output).lexically_normal().string();
    AppState s;
    ui.watch_state(&s);
    // The core reports on the console; the device box stays the window's.
    s.reporter = &ui;
    if (!process_start(s, backend.platform())) {
        err << "tavrik-cli: the program's built-in texts are damaged\n";
        return kExitFailure;
    }
    // The options are for this run: tavrik.cfg keeps the window's choices.
    s.StoreChoices = false;
    s.DeviceListPath = device_list;

    // The offer to reopen the last file is taken without a word: declining
    // it would unmark the file in tavrik.cfg, which a batch run must not do
    // behind the user's back.
    s.ReopenLastFileUnasked = true;
    init_main_window(s, std::nullopt);

    IdentityReport report(s, o, out, err);
    ui.on_connection_end([&report] { report.connection_ended(); });

    int status = kExitFailure;
    if (!main_window_ended(s)) {
        report.read_device_list(s);
        announce_port(s, o, backend);
    }
    const bool set_up =
        !main_window_ended(s) && set_up_window(s, o, ui, err) && device_fits(s, o, ui, report, err);
    if (set_up && o.command == Command::Fuses) {
        status = run_fuses(s, o, out, err);
        ui.finish();
    } else if (set_up) {
        ToolResult tool;
        if (is_tool_command(o.command))
            ui.script_dialog(tool_script(o, s, out, tool));
        RunFiles files = run_files(s, o);
        // A dump brings its EEPROM along: the window writes and verifies its
        // EEPROM section itself under the option.
        const bool flash_file = command_takes_file(o.command) && !s.EepromFile && !files.dump;
        const std::string companion = eep_companion_path(s.CurrentFilePath);
        if (command_takes_file(o.command)) {
            // Read once: for the progress, the command itself and the summary.
            files.images = std::make_shared<const CommandFiles>(
                read_command_files(s, o.command == Command::Write || (flash_file && o.eep)));
            s.GivenFiles = files.images;
        }
        if (flash_file && o.eep && files.images->companion.opened)
            files.companion = companion;
        files.dump_eeprom = files.dump && o.eep;
        const FileEnds ends = file_ends(files);
        ui.set_file_ends(ends.flash_words, ends.eeprom_bytes);
        ui.set_command_reads(o.command == Command::Read);
        Clock& clock = *s.platform->clock;
        const uint32_t started = clock.tick_count();
        on_command(s, command_id(o.command));
        ui.finish();
        Outcome outcome = judge_command(o.command, s.outcome);
        if (is_tool_command(o.command) && outcome.status == kExitSuccess && !tool.done)
            outcome = {kExitFailure, tool.note.empty() ? "the command did not report success"
                                                       : tool.note};
        if (o.command == Command::Verify && flash_file && o.eep && outcome.status == kExitSuccess) {
            if (!files.companion.empty())
                outcome = verify_companion(s, ui, files.companion, *files.images);
            else
                err << "tavrik-cli: verify: no " << file_name_of(companion)
                    << " beside the file: the EEPROM was not compared\n";
        }
        // The window goes on silently without a companion; --eep asked for one.
        if (o.command == Command::Write && flash_file && o.eep && files.companion.empty() &&
            outcome.status == kExitSuccess)
            err << "tavrik-cli: write: no " << file_name_of(companion)
                << " beside the file: the EEPROM was not written\n";
        if (!outcome.note.empty())
            err << "tavrik-cli: " << command_name(o.command) << ": " << outcome.note << '\n';
        status = outcome.status;
        if (status == kExitSuccess && o.command == Command::Read && output &&
            !write_read_output((std::filesystem::path(s.StartDirectory) / kReadbackFile).string(), *output, err))
            status = kExitFailure;
        if (status == kExitSuccess && output)
            files.read_output = *output;
        if (status == kExitSuccess)
            print_summary(out, o.command, s, files, static_cast<uint32_t>(clock.tick_count() - started));
    }
    if (status != kExitSuccess)
        print_port_advice(s, o, err);
    ui.finish();

    // Ended as the window ends: File > Exit, then the end of the program.
    if (!main_window_ended(s))
        on_command(s, id::kFileExit);
    end_program(s);
    ui.finish();
    return status;
}

} // namespace tavrik::cli
