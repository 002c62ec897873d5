// What both window programs do before their window opens: the arguments
// as strings, a message the user must see before any window, and the
// problems of the host's port settings file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>

#include "backend/program_backend.h"
#include "gui/window_options.h"

namespace tavrik::gui {

// The exit status of a command line the program does not take, or of a start
// that cannot go on.
inline constexpr int kExitFailure = 1;

// The arguments after the program name.
std::vector<std::string> command_arguments(int argc, char** argv);
// True when an argument may be one of the toolkit's own options (a single
// dash and a word, as -platform or -style), which only the toolkit takes
// out of the command line.
bool toolkit_option_possible(const std::vector<std::string>& args);
// `message` on the error stream and in a warning box titled `program`.
void tell_user(const std::string& program, const std::string& message);
// Shows the problems of tavrik-ports.cfg the back end found, if any.
void tell_port_settings_problems(const std::string& program, const backend::ProgramBackend& backend);

// The exit status when a command line read as `options` and `error` ends
// the program at once: 0 after --help or --version, answered on the output;
// kExitFailure when it is not understood, said on the error stream with the
// usage. Nothing when the program goes on.
std::optional<int> status_at_once(const std::string& program, const std::string& usage,
                                  const WindowOptions& options, const std::string& error);
// The toolkit, which takes its own options out of argv, with the
// application's name, version, desktop entry and window icon.
std::unique_ptr<QApplication> start_toolkit(const std::string& program, QIcon (*icon)(), int& argc, char** argv);

// What a window program is to its start: its name (in messages and in
// --version), its --help text, its command-line reader and its icon.
template <typename Options>
struct WindowProgram {
    std::string name;
    std::string usage;
    ParseResult<Options> (*parse)(const std::vector<std::string>& args);
    QIcon (*icon)();
};

template <typename Options>
struct WindowStart {
    std::optional<int> exit_status;  // set when the program ends at once
    std::unique_ptr<QApplication> app;
    Options options;
};

// Reads the command line and starts the toolkit. --help, --version and a
// command line that is not understood are answered without a display,
// unless the toolkit may still take an option of its own out of it; then
// the command line is read again once the toolkit has taken its options.
template <typename Options>
WindowStart<Options> start_window_program(const WindowProgram<Options>& program, int& argc, char** argv)
{
    WindowStart<Options> start;
    const auto early_args = command_arguments(argc, argv);
    const ParseResult<Options> early = program.parse(early_args);
    if (early.error.empty() || !toolkit_option_possible(early_args)) {
        start.exit_status = status_at_once(program.name, program.usage, early.options, early.error);
        if (start.exit_status)
            return start;
    }
    start.app = start_toolkit(program.name, program.icon, argc, argv);
    const ParseResult<Options> parsed = program.parse(command_arguments(argc, argv));
    start.exit_status = status_at_once(program.name, program.usage, parsed.options, parsed.error);
    start.options = parsed.options;
    return start;
}

} // namespace tavrik::gui
