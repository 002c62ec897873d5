/*
 * Turns the window program's arguments into options, an optional file and one error text, and
 * holds the help text. scan_window_options fills the options in place; what it returns supplies
 * the file and the first error to report.
 */
#include "gui/command_line.h"

namespace tavrik::gui {

GuiParseResult parse_gui_command_line(const std::vector<std::string>& args)
{
    GuiParseResult r;
    const auto scan = scan_window_options(args, r.options, {}, {}, /*options_first=*/true);
    // Without a positional argument the file stays unset. With several, the first counts: "a.hex
    // b.hex" gives a.hex and no error from this step.
    if (!scan.positional.empty())
        r.options.file = scan.positional.front();
    // The bench options are checked only after a scan without error, so a scan error is the one
    // reported. Options and file may be filled in even then, so callers must look at the error
    // first.
    r.error = scan.error.empty() ? backend::bench_options_error(r.options.bench) : scan.error;
    return r;
}

std::string gui_usage_text()
{
    return "Usage: tavrik [OPTIONS] [FILE]\n"
           "The AVR programmer's window. With FILE (.hex, .eep or Readback.txt) the file is\n"
           "written at once and the program ends when that succeeds.\n"
           "\n"
           "Options:\n"
           "  --sim[=DIR]          the simulated bench instead of the real ports; the chip is\n"
           "                       kept in DIR (default tavrik-sim in the current folder)\n"
           "  --sim-part NAME      the part of a new simulated chip (default ATmega8)\n"
           "  --sim-adapter A      kavix1 or kavix2: the chip hangs on that adapter at COM2\n"
           "                       (otherwise, or with none, on the parallel adapter at PP 0378)\n"
           "  --sim-fault F        no-target, miso-low, miso-high, out-of-step, slow-write\n"
           "                       (writes take 4 times as long) or endless-write\n"
           "  --trace FILE.vcd     record the programming lines as a Value Change Dump; on the\n"
           "                       simulated bench also the chip's log in FILE.chip.txt\n"
           "  --help, --version    this text, the version\n"
           "\n"
           "The current folder is the start folder: tavrik.ini must be there, tavrik.cfg,\n"
           "Readback.txt and hex.tmp are kept there. tavrik-start sets up such a folder,\n"
           "the user's own, in ~/.local/share/tavrik and starts the program there.\n";
}

} // namespace tavrik::gui
