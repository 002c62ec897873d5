// The command lines of tavrik-cli and of the window program, arguments split
// at zero bytes. Oracle: a command line is understood or refused with a
// message, never both; what is understood is a known command with the file
// only where it takes one, a known port and speed, bench details only with
// the bench.
#include "cli/cli_options.h"
#include "fuzz/fuzz_support.h"
#include "gui/command_line.h"

using namespace tavrik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back().push_back(static_cast<char>(data[i]));
    }
    const cli::ParseResult r = cli::parse_command_line(args);
    if (r.error.empty() && !r.options.help && !r.options.version) {
        const cli::CliOptions& o = r.options;
        for (const auto& c : o.steps) {
            fuzz::expect(cli::command_takes_file(c.command) || c.file.empty(), "file only for write and verify");
            fuzz::expect(!cli::command_takes_file(c.command) || !c.file.empty(), "write and verify name a file");
        }
        fuzz::expect(!o.steps.empty(), "a command");
        if (o.speed)
            fuzz::expect(*o.speed >= 0 && *o.speed <= 3, "speed");
        if (o.port)
            fuzz::expect(o.port->size() == 4, "port name", *o.port);
    }
    const gui::GuiParseResult g = gui::parse_gui_command_line(args);
    if (g.error.empty())
        fuzz::expect(backend::bench_options_error(g.options.bench).empty(),
                     "bench details only with --sim");
    return 0;
}
