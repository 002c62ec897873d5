#include "cli/command_runner.h"

#include "base/ascii_case.h"
#include "cli/command_outcome.h"
#include "cli/file_argument.h"
#include "cli/tool_scripts.h"
#include "tavrik/app/app_state.h"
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
    }
    return 0;
}

// Autodetection off and NAME chosen in the device box, as a user does it.
// The box's own search matches prefixes ("ATmega8" would find
// "ATmega8515" first in some lists), so the entry is found by its whole name.
bool choose_device(AppState& s, const std::string& name, std::ostream& err)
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
    on_command(s, id::kAutodetection);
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
    ui.mark_command();
    if (o.port)
        on_command(s, port_id(*o.port));
    if (o.speed)
        on_command(s, kSpeedItems[*o.speed]);
    if (o.device && !choose_device(s, *o.device, err))
        return false;
    if (o.no_erase)
        s.window->set_checked(id::kEraseBeforeWrite, false);
    if (o.eep && !s.ProgramEepAfterHex)
        on_command(s, id::kProgramEepAfterHex);
    if (judge_setup(ui.boxes()).status != kExitSuccess || main_window_ended(s))
        return false;

    if (!command_takes_file(o.command))
        return true;
    FileArgument file = check_file_argument(o.file);
    if (!file.error.empty()) {
        err << "tavrik-cli: " << file.error << '\n';
        return false;
    }
    ui.choose_file(file.path);
    on_command(s, id::kFileOpen);
    if (judge_setup(ui.boxes()).status != kExitSuccess)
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

} // namespace

int run_command(const CliOptions& o, backend::ProgramBackend& backend, ConsoleUi& ui,
                std::ostream& out, std::ostream& err)
{
    AppState s;
    ui.watch_state(&s);
    if (!process_start(s, backend.platform())) {
        err << "tavrik-cli: the program's built-in texts are damaged\n";
        return kExitFailure;
    }

    ui.set_starting(true);
    init_main_window(s, std::nullopt);
    ui.set_starting(false);

    int status = kExitFailure;
    if (!main_window_ended(s))
        announce_port(s, o, backend);
    if (!main_window_ended(s) && set_up_window(s, o, ui, err)) {
        ui.mark_command();
        ToolResult tool;
        if (is_tool_command(o.command))
            ui.script_dialog(tool_script(o, s, out, tool));
        on_command(s, command_id(o.command));
        ui.finish();
        Outcome outcome = judge_command(o.command, ui.boxes(), ui.activity());
        if (is_tool_command(o.command) && outcome.status == kExitSuccess && !tool.done)
            outcome = {kExitFailure, tool.note.empty() ? "the command did not report success"
                                                       : tool.note};
        if (!outcome.note.empty())
            err << "tavrik-cli: " << command_name(o.command) << ": " << outcome.note << '\n';
        status = outcome.status;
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
