/*
 * Turns the tester's arguments into options or one error text, and supplies the help text. The
 * scan shared with the other window program sets help, version and the bench options and passes
 * the tester's own option to a handler that accepts known port names only. Checks that need the
 * whole command line follow the scan, and each is skipped once an error stands, so the first
 * problem found is the one reported.
 */
#include "gui/sondel/sondel_options.h"

#include <array>

namespace tavrik::gui {

namespace {

// This is 258. scan_window_options keeps 256 and 257 for --help and --version, so an option with
// one of those codes would not reach the handler here.
constexpr int kSimPort = kFirstOwnOptionCode;

constexpr backend::ProgramOption kOwnOptions[] = {
    {.name = "sim-port", .takes_value = true, .code = kSimPort},
};

// The port table of the tester's back end must hold the same names: its lookup falls back to 0378
// for a name it does not know.
constexpr std::array<const char*, 5> kPorts{"0278", "0378", "03BC", "COM1", "COM2"};

} // namespace

SondelParseResult parse_sondel_command_line(const std::vector<std::string>& args)
{
    SondelParseResult r;
    SondelOptions& o = r.options;
    // The handler ignores the code because kOwnOptions has one entry; a second option would need a
    // test of it.
    const auto scan = scan_window_options(
        args, o, kOwnOptions,
        [&o](int, const std::string& value) -> std::string {
            for (const char* p : kPorts)
                if (value == p) {
                    o.port = value;
                    return {};
                }
            return "unknown port '" + value + "' (choose 0278, 0378, 03BC, COM1 or COM2)";
        },
        /*options_first=*/false);
    r.error = scan.error;
    if (r.error.empty() && !scan.positional.empty())
        r.error = "sondel takes no file ('" + scan.positional.front() + "')";
    if (r.error.empty())
        r.error = backend::bench_options_error(o.bench);
    // The tester's line actions are not a programming session: no trace is kept.
    if (r.error.empty() && o.bench.trace)
        r.error = "sondel records no trace (--trace is an option of tavrik and tavrik-cli)";
    // Tested after the scan, since --sim may stand behind --sim-port on the command line.
    if (r.error.empty() && o.port && !o.bench.sim)
        r.error = "the option --sim-port needs --sim";
    return r;
}

std::string sondel_usage_text()
{
    return "Usage: sondel [OPTIONS]\n"
           "The adapter line tester's window: drive the lines of a PIC or AVR programming\n"
           "adapter one at a time and read its input line back.\n"
           "\n"
           "Options:\n"
           "  --sim[=DIR]          the simulated bench instead of the real ports, with a panel\n"
           "                       of the adapter's pins beside the window; an AVR behind the\n"
           "                       adapter is the chip kept in DIR (default tavrik-sim), if\n"
           "                       any, and is never saved\n"
           "  --sim-adapter A      the adapter on the bench: avr (the AVR adapter on a parallel\n"
           "                       port), an589, p16pro, p16pro-inverted (PIC adapters on a\n"
           "                       parallel port), kavix1, kavix2 (COM adapters, the default) or\n"
           "                       none (nothing on the port)\n"
           "  --sim-port P         the port it hangs on: 0278, 0378, 03BC, COM1 or COM2 (default\n"
           "                       0378 for the parallel adapters, COM2 for the others); every\n"
           "                       other port answers as an empty port does\n"
           "  --sim-part NAME      the AVR behind the avr, kavix1 and kavix2 adapters (ATmega8)\n"
           "  --sim-fault F        no-target, miso-low, miso-high, out-of-step, slow-write or\n"
           "                       endless-write: a fault on that AVR\n"
           "  --help, --version    this text, the version\n"
           "\n"
           "The settings file sondel.cfg is kept in the current folder.\n";
}

} // namespace tavrik::gui
