/*
 * Joins the options common to the window programs with a program's own ones and runs a single scan
 * over them. Help and version end as flags here; other codes from the table go on to the program's
 * handler.
 */
#include "gui/window_options.h"

namespace tavrik::gui {

namespace {

enum Code : int { kHelp = 256, kVersion };
// kVersion is 257 and own codes start at 258, so the two ranges cannot meet.
static_assert(kVersion < kFirstOwnOptionCode);

} // namespace

backend::OptionScan scan_window_options(const std::vector<std::string>& args, WindowOptions& options,
                                        std::span<const backend::ProgramOption> own,
                                        const backend::OptionHandler& handle, bool options_first)
{
    std::vector<backend::ProgramOption> all{
        {.name = "help", .takes_value = false, .code = kHelp, .short_name = 'h'},
        {.name = "version", .takes_value = false, .code = kVersion},
    };
    all.insert(all.end(), own.begin(), own.end());
    auto scan = backend::scan_options(
        args, all,
        [&](int code, const std::string& value) -> std::string {
            if (code == kHelp || code == kVersion) {
                (code == kHelp ? options.help : options.version) = true;
                return {};
            }
            return handle(code, value);
        },
        options_first);
    // Filled only now, so a handler must not look at options.bench during the scan.
    options.bench = scan.bench;
    return scan;
}

} // namespace tavrik::gui
