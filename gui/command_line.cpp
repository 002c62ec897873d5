/*
 * Reads the window program's arguments from left to right into GuiOptions and supplies the help
 * text. Options are taken until the first file name or "--", and the first error ends the parse
 * with a message in the result. Help and version are merely flagged, so acting on them is left to
 * the caller.
 */
#include "gui/command_line.h"

namespace tavrik::gui {

namespace {

// compare() cuts the range to the length of `s`, so a string shorter than the prefix compares
// unequal.
bool starts_with(const std::string& s, const std::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

GuiParseResult parse_gui_command_line(const std::vector<std::string>& args)
{
    GuiParseResult r;
    GuiOptions& o = r.options;
    bool sim_option_seen = false;
    // Stores the message and returns a copy of the result, so the options read before the error
    // are still in it.
    auto fail = [&r](std::string message) {
        r.error = std::move(message);
        return r;
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // After "--" the next argument is the file even when it begins with a dash; a "--" at the
        // end leaves no file.
        if (a == "--") {
            if (i + 1 < args.size())
                o.file = args[i + 1];
            break;
        }
        // An empty argument and a lone "-" count as file names, not as options.
        if (a.empty() || a[0] != '-' || a == "-") {
            o.file = a;
            break;
        }
        // "--name=value" or "--name value" for the options with a value.
        std::string name = a;
        std::optional<std::string> value;
        // The first '=' splits, so "--sim-part=a=b" has the value "a=b". Short options are not
        // split: "-h=1" ends as an unknown option.
        if (const auto eq = a.find('='); starts_with(a, "--") && eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
        }
        // An attached value comes first, even an empty one. Otherwise the next argument is used,
        // and ++i keeps the loop from parsing it a second time.
        auto take_value = [&]() -> std::optional<std::string> {
            if (value)
                return value;
            if (i + 1 < args.size())
                return args[++i];
            return std::nullopt;
        };

        if (name == "--help" || name == "-h") {
            o.help = true;
        } else if (name == "--version") {
            o.version = true;
        } else if (name == "--sim") {
            o.sim = true;
            // The folder is accepted only with '='. In "--sim a.hex" the second word is therefore
            // the file, not the folder.
            if (value) {
                if (value->empty())
                    return fail("option --sim= needs a folder");
                o.sim_dir = *value;
            }
        } else if (name == "--sim-part") {
            auto v = take_value();
            if (!v || v->empty())
                return fail("option --sim-part needs a part name");
            o.sim_part = *v;
            sim_option_seen = true;
        } else if (name == "--sim-adapter") {
            auto v = take_value();
            if (v && *v == "kavix1")
                o.sim_adapter = SimAdapter::Kavix1;
            else if (v && *v == "kavix2")
                o.sim_adapter = SimAdapter::Kavix2;
            else
                return fail("option --sim-adapter needs kavix1 or kavix2");
            sim_option_seen = true;
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    // Tested after the loop, so "--sim-part X --sim" is as good as the reverse order.
    if (sim_option_seen && !o.sim)
        return fail("the options --sim-part and --sim-adapter need --sim");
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
           "                       (otherwise on the parallel adapter at PP 0378)\n"
           "  --help, --version    this text, the version\n"
           "\n"
           "The current folder is the start folder: tavrik.ini must be there, tavrik.cfg,\n"
           "Readback.txt and hex.tmp are kept there. tavrik-start sets up such a folder in\n"
           "~/.local/share/tavrik and starts the program there.\n";
}

} // namespace tavrik::gui
