// The command line of tavrik-cli: commands of the main window, each with its
// file or arguments, run in order in one session, and the options that set
// the window up before the first one runs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/bench_options.h"

namespace tavrik::cli {

enum class Command {
    Check, Signature, Reset, Erase, BulkErase, Read, Write, Verify,
    // The tools of the FuseBits dialog and the EEPROM data window.
    Lock, Rcen, Send, Eeprom,
    // The fuse and lock bytes, read or written with their guard.
    Fuses,
    // An interactive session on one connection.
    Terminal,
};

// How much of the activity line is shown: the phases and the progress of
// the runs; nothing of it; or every text it shows.
enum class Verbosity { Normal, Quiet, Verbose };

// One command of the run with what it takes.
struct CommandStep {
    Command command = Command::Check;
    std::string file;  // write and verify only
    // lock: "LB1" and/or "LB2"; rcen: nothing or "on"/"off"; send: four bytes as typed
    std::vector<std::string> tool_args;
    // fuses: the bytes to write, lfuse, hfuse, efuse, lock; none: read and print
    std::array<std::optional<uint8_t>, 4> fuse_request;
};

struct CliOptions {
    bool help = false;
    bool version = false;

    // At least one; run in this order, the run stops at the first that fails.
    std::vector<CommandStep> steps;
    bool unsafe_fuses = false;  // fuses: RSTDISBL, DWEN and "external clock" written all the same
    std::optional<std::string> port;  // "0278", "0378", "03BC", "COM1".."COM8"
    std::optional<int> speed;         // 0..3
    bool no_step_down = false;  // a chip silent at the speed is not tried slower
    bool rescue_clock = false;  // the square wave on the parallel adapter's D2
    bool fast = false;                // Options > Speed > Fast
    bool progress_json = false;       // --progress=json
    std::optional<uint32_t> target_clock_hz;  // the slowest target clock fast timing assumes
    std::optional<std::string> device;
    bool no_erase = false;
    bool eep = false;
    bool binary = false;  // --format binary
    bool fuses = false;   // an ELF file's fuses and lock byte too
    bool yes = false;
    bool accept_damaged = false;  // go on with a damaged file (a wrong checksum, a file cut short)
    bool wait = false;  // for a start folder or chip folder another program holds
    bool no_lock = false;  // a folder that cannot be locked at all is worked in all the same
    bool force = false;
    // -n: the commands run up to the first one that would change the chip,
    // which says what it would do (its file read and checked, the chip
    // identified) and ends the run.
    bool dry_run = false;  // a chip of another listed part than --device is used all the same
    std::optional<std::string> device_list;  // in place of tavrik.ini
    std::optional<std::string> output;       // read: FLASH into this file, EEPROM beside it
    Verbosity verbosity = Verbosity::Normal;
    bool instructions = false;           // -v -v: every instruction and the chip's answer too
    std::optional<std::string> log;      // the whole session also into this file

    // Not an option: standard input is a terminal (terminal then prompts).
    bool input_is_terminal = false;

    backend::BenchOptions bench;  // --sim, --sim-part, --sim-adapter, --sim-fault, --trace
};

struct ParseResult {
    CliOptions options;
    std::string error;  // empty when the command line was understood
};

ParseResult parse_command_line(const std::vector<std::string>& args);

// The text of --help.
std::string usage_text();

// The command's name as typed ("check", "write", ...).
const char* command_name(Command c);
bool command_takes_file(Command c);
// The commands that work in one of the tool dialogs.
bool is_tool_command(Command c);
// Whether the command (as given, with its arguments) changes the chip.
bool changes_chip(const CommandStep& step);

} // namespace tavrik::cli
