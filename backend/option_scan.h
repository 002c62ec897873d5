// The command line of every program, read with getopt_long: the program's
// own options and the bench options, defined once in option_scan.cpp.
// Long options take their value as "--name VALUE" or "--name=VALUE" and must
// be written in full.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "backend/bench_options.h"

namespace tavrik::backend {

// One option of a program besides the bench options.
struct ProgramOption {
    const char* name;       // without the leading "--"
    bool takes_value;
    int code;               // handed back to the program; 256 and above
    char short_name = 0;    // the one-letter form ('h' for -h), 0 for none
};

struct OptionScan {
    BenchOptions bench;
    std::vector<std::string> positional;  // in the order given
    std::string error;                    // empty when the command line was understood
};

// What a program does with one of its own options: the code and the value
// ("" for an option without value); returns an error message, or empty.
using OptionHandler = std::function<std::string(int code, const std::string& value)>;

// getopt_long keeps its state in globals: one scan at a time, from one thread.
// `args` without the program name. With `options_first` the options end at
// the first other argument: it and everything after it are positional.
// Otherwise options and other arguments may be mixed. "--" ends the options.
OptionScan scan_options(const std::vector<std::string>& args, std::span<const ProgramOption> own,
                        const OptionHandler& handle, bool options_first);

} // namespace tavrik::backend
