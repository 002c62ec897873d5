// What the command lines of both window programs have in common: --help,
// --version and the bench options, and the result of reading one.
#pragma once

#include <string>

#include "backend/bench_options.h"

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

} // namespace tavrik::gui
