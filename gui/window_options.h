// What the command lines of both window programs have in common: --help,
// --version and the bench options, and the result of reading one.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "backend/bench_options.h"
#include "backend/option_scan.h"

namespace tavrik::gui {

struct WindowOptions {
    bool help = false;
    bool version = false;
    backend::BenchOptions bench;
};

template <typename Options>
struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
};

// The codes of a window program's own options start here.
inline constexpr int kFirstOwnOptionCode = 258;

// Scans `args` for --help and --version (set in `options`), the bench
// options (also set there) and the program's `own` options, each of which
// goes to `handle`.
backend::OptionScan scan_window_options(const std::vector<std::string>& args, WindowOptions& options,
                                        std::span<const backend::ProgramOption> own,
                                        const backend::OptionHandler& handle, bool options_first);

} // namespace tavrik::gui
