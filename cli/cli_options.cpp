/*
 * Turns the argument strings into a ParseResult, and holds the name tables and help text that go
 * with them. One pass from left to right stores each option and sets the other arguments aside.
 * Checks that depend on several arguments wait until that pass is over, so options may stand
 * before or after the command. The first problem found ends the parse with its message in `error`.
 * Nothing is kept between calls.
 */
#include "cli/cli_options.h"

#include <array>
#include <cctype>
#include <utility>

namespace tavrik::cli {

namespace {

struct CommandName {
    const char* name;
    Command command;
};

// Read in both directions: the parser looks up a typed name, and command_name() looks up a
// command. A command without a row here could not be typed and would print as "?".
constexpr std::array<CommandName, 8> kCommands{{
    {"check", Command::Check},
    {"signature", Command::Signature},
    {"reset", Command::Reset},
    {"erase", Command::Erase},
    {"bulk-erase", Command::BulkErase},
    {"read", Command::Read},
    {"write", Command::Write},
    {"verify", Command::Verify},
}};

// Entries must be upper case, because the parser converts the typed port before comparing it.
constexpr std::array<const char*, 11> kPortNames{
    "0278", "0378", "03BC", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"};

// The cast to unsigned char matters: std::toupper is undefined for negative values, which a plain
// char can hold for bytes above 0x7F.
std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// An unknown name gives nullopt rather than SimFault::None, so the parser can reject it instead of
// quietly running without a fault.
std::optional<SimFault> fault_by_name(const std::string& name)
{
    if (name == "no-target")
        return SimFault::NoTarget;
    if (name == "miso-low")
        return SimFault::MisoLow;
    if (name == "miso-high")
        return SimFault::MisoHigh;
    if (name == "out-of-step")
        return SimFault::OutOfStep;
    if (name == "slow-write")
        return SimFault::SlowWrite;
    return std::nullopt;
}

// Options that take a value accept both "--opt VALUE" and "--opt=VALUE".
bool takes_value(const std::string& name)
{
    // --sim is absent because its folder is optional and is only taken after "=". In "--sim check"
    // the word "check" therefore remains the command.
    return name == "--port" || name == "--speed" || name == "--device" || name == "--sim-part" ||
           name == "--sim-adapter" || name == "--sim-fault";
}

} // namespace

const char* command_name(Command c)
{
    for (const auto& entry : kCommands)
        if (entry.command == c)
            return entry.name;
    return "?";
}

bool command_takes_file(Command c)
{
    return c == Command::Write || c == Command::Verify;
}

// The options are only meaningful when `error` is empty; after a failure they hold whatever was
// stored up to that point.
ParseResult parse_command_line(const std::vector<std::string>& args)
{
    ParseResult r;
    CliOptions& o = r.options;
    std::vector<std::string> positional;
    // The simulator options have defaults, so their values cannot show whether the user typed one.
    // This flag records it for the check after the loop.
    bool sim_option_seen = false;
    bool options_end = false;

    auto fail = [&r](std::string message) {
        r.error = std::move(message);
        return r;
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument and a lone "-" count as positional. After "--" everything does, which
        // lets a file name begin with a dash.
        if (options_end || arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_end = true;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> value;
        // Splits at the first "=" only, so "--device=a=b" yields the value "a=b". Short options
        // are not split: "-y=1" stays whole and is refused as unknown.
        if (auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        // The next argument is taken whatever it looks like: "--port --yes" tries "--yes" as a
        // port name and fails there. "--port=" has a value, though an empty one, so it does not
        // reach for the next argument.
        if (takes_value(name) && !value) {
            if (i + 1 >= args.size())
                return fail("option " + name + " needs a value");
            value = args[++i];
        }

        if (name == "--help" || name == "-h") {
            o.help = true;
        } else if (name == "--version") {
            o.version = true;
        } else if (name == "--port") {
            // "com1" is stored as "COM1", the spelling that later exact comparisons of the port
            // name rely on.
            std::string port = upper(*value);
            bool known = false;
            for (const char* p : kPortNames)
                known = known || port == p;
            if (!known)
                return fail("unknown port '" + *value +
                            "' (choose 0278, 0378, 03BC or COM1..COM8)");
            o.port = port;
        } else if (name == "--speed") {
            // Exactly one digit from 0 to 3 may pass, since the number later serves as an index
            // into the speed items. "10" fails on its length.
            if (value->size() != 1 || (*value)[0] < '0' || (*value)[0] > '3')
                return fail("unknown speed '" + *value +
                            "' (0 very low, 1 Low, 2 Normal, 3 High)");
            o.speed = (*value)[0] - '0';
        } else if (name == "--device") {
            if (value->empty())
                return fail("option --device needs a device name");
            o.device = *value;
        } else if (name == "--no-erase") {
            o.no_erase = true;
        } else if (name == "--eep") {
            o.eep = true;
        } else if (name == "--yes" || name == "-y") {
            o.yes = true;
        } else if (name == "--sim") {
            o.sim = true;
            // A bare --sim keeps the default folder already in the options; only an explicitly
            // empty folder is an error.
            if (value) {
                if (value->empty())
                    return fail("option --sim= needs a folder");
                o.sim_dir = *value;
            }
        } else if (name == "--sim-part") {
            if (value->empty())
                return fail("option --sim-part needs a part name");
            o.sim_part = *value;
            sim_option_seen = true;
        } else if (name == "--sim-adapter") {
            if (*value == "kavix1")
                o.sim_adapter = SimAdapter::Kavix1;
            else if (*value == "kavix2")
                o.sim_adapter = SimAdapter::Kavix2;
            else if (*value == "none")
                o.sim_adapter = SimAdapter::None;
            else
                return fail("unknown adapter '" + *value + "' (choose kavix1, kavix2 or none)");
            sim_option_seen = true;
        } else if (name == "--sim-fault") {
            auto fault = fault_by_name(*value);
            if (!fault)
                return fail("unknown fault '" + *value +
                            "' (choose no-target, miso-low, miso-high, out-of-step or "
                            "slow-write)");
            o.sim_fault = *fault;
            sim_option_seen = true;
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }

    // Help and version need no command, so they return before the checks below. A bad option
    // anywhere on the line has still been reported, because the loop ran to its end first.
    if (o.help || o.version)
        return r;
    if (sim_option_seen && !o.sim)
        return fail("the options --sim-part, --sim-adapter and --sim-fault need --sim");
    if (positional.empty())
        return fail("no command given");

    bool found = false;
    // The match is exact and case-sensitive, unlike that for port names: "Check" is an unknown
    // command.
    for (const auto& entry : kCommands)
        if (positional[0] == entry.name) {
            o.command = entry.command;
            found = true;
        }
    if (!found)
        return fail("unknown command '" + positional[0] + "'");

    // The remaining arguments are judged by the command: write and verify need exactly one
    // non-empty FILE, and the others accept none.
    if (command_takes_file(o.command)) {
        if (positional.size() < 2)
            return fail(std::string("the command ") + command_name(o.command) + " needs a FILE");
        if (positional[1].empty())
            return fail("the FILE name is empty");
        o.file = positional[1];
        if (positional.size() > 2)
            return fail("too many arguments after " + positional[1]);
    } else if (positional.size() > 1) {
        return fail(std::string("the command ") + command_name(o.command) +
                    " takes no FILE (got '" + positional[1] + "')");
    }
    return r;
}

// The defaults quoted here repeat the initial values in CliOptions, and the port, adapter and
// fault names repeat what the parser accepts. A change to either has to be made in this text too.
std::string usage_text()
{
    return "Usage: tavrik-cli [OPTIONS] COMMAND [FILE]\n"
           "Runs one command of the Tavrik main window, with its messages on standard error.\n"
           "\n"
           "Commands:\n"
           "  check          Check: connect and identify the target\n"
           "  signature      Read Signature Bytes\n"
           "  reset          Reset/Run\n"
           "  erase          Disable Codeprotection (Erase all)\n"
           "  bulk-erase     Bulk Erase Data (the EEPROM)\n"
           "  read           Read: FLASH and EEPROM into Readback.txt in the current folder\n"
           "  write FILE     open FILE (.hex, .eep or Readback.txt), then Write\n"
           "  verify FILE    open FILE, then Verify\n"
           "\n"
           "Options:\n"
           "  --port NAME          0278, 0378, 03BC or COM1..COM8 (otherwise the stored port)\n"
           "  --speed N            0 very low, 1 Low, 2 Normal, 3 High (otherwise the stored "
           "speed)\n"
           "  --device NAME        Autodetection off, NAME chosen in the device box\n"
           "  --no-erase           \"Erase bef. Write\" unchecked\n"
           "  --eep                \"Program eep- after hexfile\" on\n"
           "  --yes                answer every OK/Cancel question with OK (otherwise Cancel)\n"
           "  --sim[=DIR]          the simulated bench; the chip is kept in DIR (default "
           "tavrik-sim)\n"
           "  --sim-part NAME      the part in a new simulated socket (default ATmega8)\n"
           "  --sim-adapter A      kavix1, kavix2 or none: the adapter between a selected COM\n"
           "                       port and the target (default kavix2)\n"
           "  --sim-fault F        no-target, miso-low, miso-high, out-of-step or slow-write\n"
           "  --help, --version    this text, the version\n"
           "\n"
           "The current folder is the start folder: tavrik.ini must be there, and tavrik.cfg,\n"
           "Readback.txt and hex.tmp are kept there.\n"
           "Exit status: 0 success, 1 failure or a declined question, 2 device locked or\n"
           "verify stopped at a mismatch.\n";
}

} // namespace tavrik::cli
