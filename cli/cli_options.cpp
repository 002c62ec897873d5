/*
 * Turns the words of a command line into a ParseResult and holds the help text that describes
 * them. parse_command_line gives the words to backend::scan_options, which passes the program's
 * own options to take_option and returns the remaining positional words. take_steps cuts those
 * words at command names into CommandStep entries, and take_step_args checks what each step was
 * given. The helpers report trouble as an error text, with an empty string for success, and the
 * first text that reaches parse_command_line ends the parse. The checks that need the whole line,
 * such as --output wanting a read, come last because they look at the finished steps.
 */
#include "cli/cli_options.h"

#include <array>
#include <utility>

#include "backend/option_scan.h"
#include "base/ascii_case.h"
#include "cli/fuse_command.h"
#include "imagefile/elf_image.h"
#include "imagefile/memory_writer.h"

namespace tavrik::cli {

namespace {

// One row of kCommands, tying the word as typed to its Command. find_command hands out pointers to
// these rows, so they must live as long as the program.
struct CommandName {
    const char* name;
    Command command;
};

// Read in both directions: find_command goes from word to Command, command_name from Command to
// word. The count 14 has to match the rows, because a larger count would still compile and leave
// rows with a null name, which find_command would then compare with a std::string.
constexpr std::array<CommandName, 14> kCommands{{
    {"check", Command::Check},
    {"signature", Command::Signature},
    {"reset", Command::Reset},
    {"erase", Command::Erase},
    {"bulk-erase", Command::BulkErase},
    {"read", Command::Read},
    {"write", Command::Write},
    {"verify", Command::Verify},
    {"lock", Command::Lock},
    {"rcen", Command::Rcen},
    {"send", Command::Send},
    {"eeprom", Command::Eeprom},
    {"fuses", Command::Fuses},
    {"terminal", Command::Terminal},
}};

// The spellings --port accepts, in upper case because take_option raises the typed value before
// comparing. A change here also needs the error text of --port and the help text changed, since
// both list the ports by hand.
constexpr std::array<const char*, 11> kPortNames{
    "0278", "0378", "03BC", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"};

// The codes by which take_option tells the options apart. They count up from 256, so kVersion is
// 257, and none equals a single-byte character such as 'h' (104). Only the names matter to the
// code here, so the order may change freely.
enum Code : int {
    kHelp = 256, kVersion, kPort, kSpeed, kDevice, kNoErase, kEep, kYes, kWait,
    kForce, kDeviceList, kQuiet, kVerbose, kFormat, kOutput, kUnsafeFuses, kFuses,
    kDryRun, kNoStepDown, kRescueClock,
    kLog, kNoLock, kAcceptDamaged, kFast, kTargetClock, kProgress,
};

// The options that belong to this program; --sim, --trace and their kin are not listed because the
// scan returns them separately in scan.bench. Each code needs a case in take_option, whose switch
// has no default: a code without one would be accepted and do nothing. An option with takes_value
// false must have a case that ignores the value.
constexpr auto kOptions = std::to_array<backend::ProgramOption>({
    {.name = "help", .takes_value = false, .code = kHelp, .short_name = 'h'},
    {.name = "version", .takes_value = false, .code = kVersion},
    {.name = "port", .takes_value = true, .code = kPort},
    {.name = "speed", .takes_value = true, .code = kSpeed},
    {.name = "device", .takes_value = true, .code = kDevice},
    {.name = "no-erase", .takes_value = false, .code = kNoErase},
    {.name = "eep", .takes_value = false, .code = kEep},
    {.name = "yes", .takes_value = false, .code = kYes, .short_name = 'y'},
    {.name = "wait", .takes_value = false, .code = kWait},
    {.name = "no-lock", .takes_value = false, .code = kNoLock},
    {.name = "force", .takes_value = false, .code = kForce},
    {.name = "device-list", .takes_value = true, .code = kDeviceList},
    {.name = "quiet", .takes_value = false, .code = kQuiet, .short_name = 'q'},
    {.name = "verbose", .takes_value = false, .code = kVerbose, .short_name = 'v'},
    {.name = "format", .takes_value = true, .code = kFormat},
    {.name = "output", .takes_value = true, .code = kOutput, .short_name = 'o'},
    {.name = "unsafe-fuses", .takes_value = false, .code = kUnsafeFuses},
    {.name = "fuses", .takes_value = false, .code = kFuses},
    {.name = "dry-run", .takes_value = false, .code = kDryRun, .short_name = 'n'},
    {.name = "no-step-down", .takes_value = false, .code = kNoStepDown},
    {.name = "rescue-clock", .takes_value = false, .code = kRescueClock},
    {.name = "log", .takes_value = true, .code = kLog},
    {.name = "accept-damaged", .takes_value = false, .code = kAcceptDamaged},
    {.name = "fast", .takes_value = false, .code = kFast},
    {.name = "target-clock", .takes_value = true, .code = kTargetClock},
    {.name = "progress", .takes_value = true, .code = kProgress},
});

// The slowest and fastest target clocks --target-clock takes.
constexpr uint64_t kLowestTargetClockHz = 1000;
constexpr uint64_t kHighestTargetClockHz = 100000000;

// "8000000", "8M", "8MHz", "500k", "500 kHz": the clock in Hz; nothing when
// it is none of these or out of range.
std::optional<uint32_t> clock_hz_of(const std::string& text)
{
    // i counts the leading digits, so it also marks where the unit starts: for "500 kHz" it stops
    // at 3 with hz at 500.
    std::size_t i = 0;
    uint64_t hz = 0;
    // The limit on hz ends the loop before a long number can overflow. The last digit is added to
    // at most 100000000, so hz never exceeds 1000000009, and even times 1000000 that fits in 64
    // bits. Digits left over after such a stop fall into the unit below and are refused there.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && hz <= kHighestTargetClockHz)
        hz = hz * 10 + static_cast<uint64_t>(text[i++] - '0');
    // Without a leading digit there is no number, which covers the empty text, "MHz" and "-8M".
    if (i == 0)
        return std::nullopt;
    // Lower case makes "8M", "8m" and "8MHZ" equal. A fraction does not pass: "0.5M" leaves ".5m"
    // as the unit, which matches nothing.
    std::string unit = to_lower_ascii(text.substr(i));
    // Just one space is dropped, so "500 kHz" passes and the same text with two spaces does not.
    if (!unit.empty() && unit[0] == ' ')
        unit.erase(0, 1);
    if (unit == "k" || unit == "khz")
        hz *= 1000;
    else if (unit == "m" || unit == "mhz")
        hz *= 1000000;
    else if (!unit.empty() && unit != "hz")
        return std::nullopt;
    // The range is tested after the unit is applied, with both ends allowed: "1k" gives 1000 and
    // passes, "999" fails, "100M" passes and "101M" fails.
    if (hz < kLowestTargetClockHz || hz > kHighestTargetClockHz)
        return std::nullopt;
    // The cast loses nothing, since the largest value left is 100000000 and a uint32_t holds up to
    // 4294967295.
    return static_cast<uint32_t>(hz);
}

// Stores one option in `o` and returns an empty string, or returns the error text and leaves that
// option's field as it was. It is called once per option in the order scanned, so for a repeated
// option with a value the later one wins. Conflicts between options are not judged here, because
// the other one may still follow; parse_command_line does that at the end.
std::string take_option(CliOptions& o, int code, const std::string& value)
{
    switch (code) {
    case kHelp: o.help = true; break;
    case kVersion: o.version = true; break;
    case kPort: {
        // Raised to upper case so that "com3" and "03bc" match the table; the raised form is what
        // gets stored, while the error text shows the value as typed.
        std::string port = to_upper_ascii(value);
        bool known = false;
        for (const char* p : kPortNames)
            known = known || port == p;
        if (!known)
            return "unknown port '" + value + "' (choose 0278, 0378, 03BC or COM1..COM8)";
        o.port = port;
        break;
    }
    case kSpeed:
        // The length is tested first, so an empty value never reaches value[0], and "12" or "02"
        // is refused rather than cut to one digit.
        if (value.size() != 1 || value[0] < '0' || value[0] > '3')
            return "unknown speed '" + value + "' (0 very low, 1 Low, 2 Normal, 3 High)";
        // '2' - '0' gives 2. The optional then holds a value even for speed 0, which is how a
        // given 0 differs from no --speed at all.
        o.speed = value[0] - '0';
        break;
    case kDevice:
        if (value.empty())
            return "option --device needs a device name";
        o.device = value;
        break;
    case kNoErase: o.no_erase = true; break;
    case kEep: o.eep = true; break;
    case kFuses: o.fuses = true; break;
    case kYes: o.yes = true; break;
    case kAcceptDamaged: o.accept_damaged = true; break;
    case kWait: o.wait = true; break;
    case kNoLock: o.no_lock = true; break;
    case kForce: o.force = true; break;
    case kDeviceList:
        if (value.empty())
            return "option --device-list needs a file";
        o.device_list = value;
        break;
    case kQuiet: o.verbosity = Verbosity::Quiet; break;
    case kVerbose:
        // Must come before the next assignment, since it reads the verbosity left by the options
        // so far. The first -v finds Normal and sets instructions to false, the second finds
        // Verbose and sets it to true. With -v -q -v the last one finds Quiet, so instructions
        // ends up false.
        o.instructions = o.verbosity == Verbosity::Verbose;
        o.verbosity = Verbosity::Verbose;
        break;
    case kFormat:
        // The other formats are told by the file's content.
        if (to_lower_ascii(value) != "binary")
            return "unknown format '" + value + "' (only binary is given by name: the others are "
                   "told by the file's content)";
        o.binary = true;
        break;
    case kOutput:
        // "-" means standard output and has no file extension, so it has to be accepted before the
        // check below that asks for a known one.
        if (value == "-") {
            o.output = value;
            break;
        }
        if (!output_format_of(value))
            return "option --output needs a .hex, .srec, .s19, .s28, .s37, .mot or .bin file (got '" + value + "')";
        // The EEPROM goes into a second file whose name is derived from this one. If the derived
        // name equals the given name, both memories would land in the same file, so such a name is
        // refused.
        if (eeprom_output_path(value) == value)
            return "option --output names the file the EEPROM goes into ('" + value + "'): name the FLASH file";
        o.output = value;
        break;
    case kUnsafeFuses: o.unsafe_fuses = true; break;
    case kDryRun: o.dry_run = true; break;
    case kNoStepDown: o.no_step_down = true; break;
    case kRescueClock: o.rescue_clock = true; break;
    case kLog:
        if (value.empty())
            return "option --log needs a file";
        o.log = value;
        break;
    case kFast: o.fast = true; break;
    case kProgress:
        // Compared exactly, so "JSON" is refused, unlike --format, which ignores case. "text"
        // writes false, so it also takes back an earlier --progress=json.
        if (value != "json" && value != "text")
            return "unknown progress format '" + value + "' (json or text)";
        o.progress_json = value == "json";
        break;
    case kTargetClock: {
        // An empty optional covers both a malformed text and a clock out of range, which is why
        // the one message below names the forms and the limits together.
        const std::optional<uint32_t> hz = clock_hz_of(value);
        if (!hz)
            return "unknown target clock '" + value + "' (Hz, or with k or M: 8M, 8MHz, 500k; 1 kHz to 100 MHz)";
        o.target_clock_hz = *hz;
        break;
    }
    }
    // Each case that succeeds breaks out to here; the empty string is the sign of success.
    return {};
}

} // namespace

// Returns a pointer to a string literal, which the caller must not free. "?" comes back for a
// value that has no row in kCommands.
const char* command_name(Command c)
{
    for (const auto& entry : kCommands)
        if (entry.command == c)
            return entry.name;
    return "?";
}

// Both take_steps and take_step_args rely on this. A command added here has the next word taken as
// its file without a look at whether it is a command name.
bool command_takes_file(Command c)
{
    return c == Command::Write || c == Command::Verify;
}

// Decides which steps go to take_tool_args. A command added here needs its own case there, because
// the default there accepts any arguments and drops them.
bool is_tool_command(Command c)
{
    return c == Command::Lock || c == Command::Rcen || c == Command::Send || c == Command::Eeprom;
}

// Answers from the parsed step alone, so the arguments must already be filled in. A new command
// that writes needs a case here, since the default reports that nothing changes.
bool changes_chip(const CommandStep& step)
{
    switch (step.command) {
    case Command::Erase:
    case Command::BulkErase:
    case Command::Write:
    case Command::Lock:
    case Command::Send:  // an instruction of the user's: it may write
    case Command::Terminal:
        return true;
    // take_tool_args leaves tool_args empty for a plain read, so any entry ("on" or "off") means a
    // write.
    case Command::Rcen: return !step.tool_args.empty();
    case Command::Fuses:
        // The test asks whether a byte was requested, not whether it is nonzero: a request for
        // 0x00 counts as a change. With all four entries empty the command only reads.
        for (const auto& byte : step.fuse_request)
            if (byte)
                return true;
        return false;
    default: return false;
    }
}

namespace {

// The match is exact and minds case, so "Write" is not a command. The result points into the
// static table and is null when the word is no command, which take_steps uses both to reject a
// word and to find where a step's arguments end.
const CommandName* find_command(const std::string& word)
{
    for (const auto& entry : kCommands)
        if (word == entry.name)
            return &entry;
    return nullptr;
}

// The arguments of a tool command, checked; an error text when they do not fit.
std::string take_tool_args(CommandStep& step, const std::vector<std::string>& args)
{
    switch (step.command) {
    case Command::Lock:
        // Each word is raised to upper case and kept in that form, so "lb1 LB2" stores LB1 and
        // LB2, while "lb1 LB1" is caught as a repeat. With no words the loop does not run and
        // tool_args stays empty.
        for (const auto& a : args) {
            const std::string bit = to_upper_ascii(a);
            if (bit != "LB1" && bit != "LB2")
                return "the command lock takes LB1 and/or LB2 (got '" + a + "')";
            for (const auto& seen : step.tool_args)
                if (seen == bit)
                    return "the command lock got " + bit + " twice";
            step.tool_args.push_back(bit);
        }
        return {};
    case Command::Rcen:
        // The size is tested before args[0] is read, so an empty list passes as the read form. The
        // words must be lower case.
        if (args.size() > 1 || (args.size() == 1 && args[0] != "on" && args[0] != "off"))
            return "the command rcen takes nothing (read) or on or off (write)";
        step.tool_args = args;
        return {};
    case Command::Send:
        // Only the number of words is checked here; they are kept as typed.
        if (args.size() != 4)
            return "the command send needs four bytes B1 B2 B3 B4 (two hex digits each)";
        step.tool_args = args;
        return {};
    case Command::Eeprom:
        if (!args.empty())
            return "the command eeprom takes no arguments (got '" + args[0] + "')";
        return {};
    default: return {};
    }
}

// The arguments of the step: `args` are the words up to the next command.
std::string take_step_args(CommandStep& step, const std::vector<std::string>& args)
{
    // take_fuse_arg gets the words one at a time and works on the step, and the first error ends
    // the loop. With no words fuse_request keeps its four empty entries, which is the read form.
    if (step.command == Command::Fuses) {
        for (const auto& arg : args)
            if (std::string error = take_fuse_arg(step, arg); !error.empty())
                return error;
        return {};
    }
    if (is_tool_command(step.command))
        return take_tool_args(step, args);
    if (command_takes_file(step.command)) {
        if (args.empty())
            return std::string("the command ") + command_name(step.command) + " needs a FILE";
        // An empty word can be a real argument, as from "" in a shell, so it is told apart from a
        // missing FILE.
        if (args[0].empty())
            return "the FILE name is empty";
        step.file = args[0];
        // Words here are neither the file nor a command name, because take_steps stops collecting
        // at one. "write a.hex b.hex" therefore reports 'b.hex' as no command, which also catches
        // a misspelt command after the file.
        if (args.size() > 1)
            return "too many arguments after " + args[0] + " ('" + args[1] + "' is no command)";
        return {};
    }
    // The commands left take no words at all, so "read out.hex" fails here with 'out.hex' in the
    // message.
    if (!args.empty())
        return std::string("the command ") + command_name(step.command) + " takes no FILE (got '" +
               args[0] + "')";
    return {};
}

// The commands in the order given, each with the words after it up to the
// next command's name. The FILE of write and verify is the word after them
// whatever it is, so a file may be called "check".
std::string take_steps(CliOptions& o, const std::vector<std::string>& positional)
{
    std::size_t i = 0;
    // Each round uses up at least the command name, so the loop ends. For "erase write fw.hex
    // verify fw.hex" it makes three steps: erase with no words, then write and verify with fw.hex
    // each.
    while (i < positional.size()) {
        const CommandName* name = find_command(positional[i]);
        if (!name)
            return "unknown command '" + positional[i] + "'";
        CommandStep step;
        step.command = name->command;
        std::vector<std::string> args;
        ++i;
        // Taken before the loop below, which would stop at a command name. The cost is that "write
        // verify fw.hex" opens a file called "verify" and then rejects fw.hex as one word too
        // many. When write is the last word, args stays empty and take_step_args asks for the
        // FILE.
        if (command_takes_file(step.command) && i < positional.size())
            args.push_back(positional[i++]);
        while (i < positional.size() && !find_command(positional[i]))
            args.push_back(positional[i++]);
        if (std::string error = take_step_args(step, args); !error.empty())
            return error;
        // Added only once its arguments have passed, so on an error the failed step is dropped
        // while the earlier ones stay in o.steps.
        o.steps.push_back(std::move(step));
    }
    return {};
}

} // namespace

// The checks run in a fixed order and the first failure is the one reported. On failure the
// options gathered so far are returned along with the error, so a caller must look at the error
// before using them.
ParseResult parse_command_line(const std::vector<std::string>& args)
{
    ParseResult r;
    CliOptions& o = r.options;
    // Returns a copy of r with the message set, so that each check below can fail in a single
    // return statement.
    auto fail = [&r](std::string message) {
        r.error = std::move(message);
        return r;
    };

    // take_option fills `o` while the scan runs, so the options are complete once this call
    // returns. The words that are no options come back in scan.positional.
    auto scan = backend::scan_options(
        args, kOptions, [&o](int code, const std::string& value) { return take_option(o, code, value); },
        /*options_first=*/false);
    o.bench = scan.bench;
    if (!scan.error.empty())
        return fail(scan.error);

    // Placed after the scan error, so a scan error is reported even beside --help, but before the
    // checks below, so --help alone passes without a command.
    if (o.help || o.version)
        return r;
    if (std::string error = backend::bench_options_error(o.bench); !error.empty())
        return fail(error);
    // Needed because take_steps accepts an empty list and would leave no steps to run.
    if (scan.positional.empty())
        return fail("no command given");
    if (std::string error = take_steps(o, scan.positional); !error.empty())
        return fail(error);
    // One read anywhere among the steps is enough, so "check read" with --output passes and "write
    // fw.hex" with --output fails.
    bool reads = false;
    for (const auto& step : o.steps)
        reads = reads || step.command == Command::Read;
    if (o.output && !reads)
        return fail("option --output is for the command read");
    // Tests whether --speed was given, not its value, so --fast with --speed 0 is refused too.
    if (o.fast && o.speed)
        return fail("options --fast and --speed choose the timing both: give one of them");
    return r;
}

// Written by hand and not built from kCommands or kOptions, so a new command or option has to be
// added here as well. The std::string in the middle is what makes the + signs join text, as two
// string literals cannot be added; it names ELF files only when elf_files_readable() says they can
// be read.
std::string usage_text()
{
    return "Usage: tavrik-cli [OPTIONS] COMMAND [FILE]\n"
           "       tavrik-cli [OPTIONS] lock|rcen|send|eeprom|fuses [ARGUMENTS]\n"
           "       tavrik-cli [OPTIONS] COMMAND [ARGUMENTS] COMMAND [ARGUMENTS]...\n"
           "Runs commands of the Tavrik main window, with its messages on standard error.\n"
           "Several commands run in the order given in one session and on one connection\n"
           "(the window set up once, the chip put into programming mode and identified\n"
           "once); the run stops at the first that fails, with its exit status:\n"
           "  tavrik-cli erase write fw.hex verify fw.hex fuses lfuse=0xE2\n"
           "\n"
           "Commands:\n"
           "  check          Check: connect and identify the target\n"
           "  signature      Read Signature Bytes\n"
           "  reset          Reset/Run\n"
           "  erase          Disable Codeprotection (Erase all)\n"
           "  bulk-erase     Bulk Erase Data (the EEPROM)\n"
           "  read           Read: FLASH and EEPROM into Readback.txt in the current folder\n"
           "  write FILE     open FILE (.hex, .eep, Readback.txt, S-records .srec/.s19/\n"
           "                 .s28/.s37/.mot, raw .bin" +
           std::string(elf_files_readable() ? ", avr-gcc .elf" : "") +
           "), then Write\n"
           "  verify FILE    open FILE, then Verify (FILE - for both: standard input)\n"
           "  lock [LB1] [LB2]  FuseBits: Write Lock Bits with the named lock bits programmed\n"
           "  rcen           FuseBits: Read RCEN; prints programmed or unprogrammed\n"
           "  rcen on|off    FuseBits: Write RCEN (on = programmed), read back and printed\n"
           "  send B1 B2 B3 B4  FuseBits: Send/Rec. of one instruction of four hex bytes;\n"
           "                 prints the bytes sent and the four bytes received\n"
           "  eeprom         Memory > Data Window: prints the EEPROM listing\n"
           "  fuses          reads the fuse and lock bytes three times each and prints\n"
           "                 their bits by name ([x] = programmed); reads that disagree\n"
           "                 stop the command\n"
           "  fuses lfuse=0xNN hfuse=0xNN efuse=0xNN lock=0xNN  (any of them) writes the\n"
           "                 bytes that change, prints them before and after and reads\n"
           "                 them back; RSTDISBL, DWEN and \"external clock\" are refused\n"
           "                 (--unsafe-fuses writes them), unprogramming SPIEN always\n"
           "  terminal       an interactive session on one connection, the chip kept in\n"
           "                 programming mode: sig, dump flash|eeprom ADDR LEN, write\n"
           "                 eeprom ADDR BYTES, send B1 B2 B3 B4, fuses, erase, help, quit;\n"
           "                 lines from a terminal or a pipe\n"
           "\n"
           "Options:\n"
           "  --port NAME          0278, 0378, 03BC or COM1..COM8 (otherwise the stored port)\n"
           "  --speed N            0 very low, 1 Low, 2 Normal, 3 High (otherwise the stored "
           "speed)\n"
           "  --no-step-down       a chip silent at the speed is not tried at the slower\n"
           "                       speeds (otherwise it is, each once, and the command runs\n"
           "                       at the one it answers at)\n"
           "  --rescue-clock       a square wave on data bit 2 (pin 4) of the parallel\n"
           "                       adapter, for the XTAL1 / CLKI of a chip set to an\n"
           "                       external clock or a crystal it lacks (not on COM ports)\n"
           "  --fast               fast (datasheet) timing in place of a classic speed: bits as\n"
           "                       short as the target's clock allows, writes waited for by\n"
           "                       polling, only what differs written\n"
           "  --target-clock HZ    the slowest clock the target may run at, for --fast\n"
           "                       (8M, 8MHz, 500k, 16000000; default: an internal RC\n"
           "                       oscillator's frequency as the fuses tell, else 1 MHz)\n"
           "  --progress=json      the passes' progress as one JSON object a line (pass,\n"
           "                       address, percent, bytes_per_second, seconds_left), and\n"
           "                       no phase lines; text (the default) shows bytes a second\n"
           "                       and the time left once a pass has run half a second;\n"
           "                       a write of more than a minute says first how long\n"
           "  --device NAME        Autodetection off, NAME (or its short name: m8, m328p,\n"
           "                       t85, 2313; listed at the end) chosen in the device box; a chip\n"
           "                       of another listed part is refused before anything is\n"
           "                       written\n"
           "  --force              use the chip as the --device part all the same\n"
           "  --device-list FILE   the device list to use in place of tavrik.ini\n"
           "  --no-erase           \"Erase bef. Write\" unchecked\n"
           "  -o, --output FILE    read: also FLASH into FILE as its name says (.hex Intel\n"
           "                       HEX, .srec/.s19/.s28/.s37 S-records, .bin raw) and the\n"
           "                       EEPROM beside it (x.eep, x.eep.srec, x.eep.bin); FILE -:\n"
           "                       the FLASH as Intel HEX on standard output, the summary\n"
           "                       on standard error\n"
           "  --fuses              write: an ELF file's .fuse and .lock sections too, after\n"
           "                       the memories, through the guard of the command fuses\n"
           "  --format binary      take FILE as a raw binary image from address 0 whatever\n"
           "                       its name (a .bin file is one anyway); Intel HEX,\n"
           "                       S-records and ELF are told by their content\n"
           "  --eep                \"Program eep- after hexfile\" on: write also writes, and\n"
           "                       verify also compares, FILE's .eep companion (for a\n"
           "                       Readback.txt, its EEPROM section)\n"
           "  -y, --yes            answer every OK/Cancel question with OK (otherwise Cancel);\n"
           "                       a damaged file is never accepted by it\n"
           "  --accept-damaged     write or verify a damaged HEX file all the same: a record\n"
           "                       with a wrong checksum, a file without end record (cut\n"
           "                       short). Its wrong bytes go to the chip as they stand, and\n"
           "                       what a cut copy lacks stays erased\n"
           "  -n, --dry-run        run the commands up to the first one that would change\n"
           "                       the chip: that one reads and checks its file, connects\n"
           "                       and identifies the chip (write --fuses: reads and\n"
           "                       judges its fuse bytes), prints what it would do and\n"
           "                       ends the run with status 0, nothing changed\n"
           "  --unsafe-fuses       fuses: write RSTDISBL, DWEN or \"external clock\" all the\n"
           "                       same (the chip then needs a high-voltage programmer or a\n"
           "                       clock on XTAL1 / CLKI)\n"
           "  --wait               wait while another Tavrik works in the start folder or on\n"
           "                       the simulated chip (otherwise the command is refused)\n"
           "  --no-lock            go on in a folder that cannot be locked at all (otherwise\n"
           "                       nothing is written there and the command is refused)\n"
           "  --sim[=DIR]          the simulated bench; the chip is kept in DIR (default\n"
           "                       $XDG_STATE_HOME/tavrik/sim, ~/.local/state/tavrik/sim)\n"
           "  --sim-part NAME      the part in a new simulated socket (default ATmega8)\n"
           "  --sim-adapter A      kavix1, kavix2 or none: the adapter between a selected COM\n"
           "                       port and the target (default kavix2)\n"
           "  --sim-fault F        no-target, miso-low, miso-high, out-of-step, slow-write\n"
           "                       (writes take 4 times as long), endless-write or miso-flip\n"
           "                       (the last bit of every seventh answer inverted)\n"
           "  --trace FILE.vcd     record the programming lines as a Value Change Dump; on the\n"
           "                       simulated bench also the chip's log in FILE.chip.txt\n"
           "  -q, --quiet          no progress, only messages and results\n"
           "  -v, --verbose        every text of the activity line, and the SCK of each speed;\n"
           "                       given twice (-v -v) also every instruction sent and the\n"
           "                       chip's answer\n"
           "  --log FILE           the whole session also into FILE (replaced): messages,\n"
           "                       activity lines, results, with -v -v the instructions\n"
           "  -h, --help           this text\n"
           "  --version            the version\n"
           "\n"
           "The current folder is the start folder: Readback.txt and hex.tmp are kept there.\n"
           "Its tavrik.ini is the device list; without one, the installed list is used (said\n"
           "with -v). Its tavrik.cfg, the window's settings, gives the port and speed and is\n"
           "never written; without one the port is the first parallel port, 0378, and\n"
           "without parallel-port access COM2 (on Linux the first COM port there is; said\n"
           "with -v). The options are for this run only. One Tavrik at a time works in a\n"
           "folder.\n"
           "Exit status: 0 success, 1 failure or a declined question, 2 device locked or\n"
           "verify stopped at a mismatch.\n";
}

} // namespace tavrik::cli
