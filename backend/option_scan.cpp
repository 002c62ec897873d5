#include "backend/option_scan.h"

#include "base/ascii_case.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <optional>

namespace tavrik::backend {

namespace {

// Codes of the bench options, above every program's own codes.
enum BenchCode : int { kSim = 0x10000, kSimPart, kSimAdapter, kSimFault, kTrace };

struct BenchOption {
    const char* name;
    int has_arg;
    BenchCode code;
};

constexpr std::array<BenchOption, 5> kBenchOptions{{
    {.name = "sim", .has_arg = optional_argument, .code = kSim},
    {.name = "sim-part", .has_arg = required_argument, .code = kSimPart},
    {.name = "sim-adapter", .has_arg = required_argument, .code = kSimAdapter},
    {.name = "sim-fault", .has_arg = required_argument, .code = kSimFault},
    {.name = "trace", .has_arg = required_argument, .code = kTrace},
}};

// A value of an option by the name it is given on the command line.
template <typename Value>
struct Named {
    const char* name;
    Value value;
};

constexpr Named<SimAdapter> kAdapters[] = {
    {"kavix1", SimAdapter::Kavix1}, {"kavix2", SimAdapter::Kavix2}, {"none", SimAdapter::None},
    {"avr", SimAdapter::AvrDirect}, {"an589", SimAdapter::An589},   {"p16pro", SimAdapter::P16Pro},
    {"p16pro-inverted", SimAdapter::P16ProInverted},
};

constexpr Named<SimFault> kFaults[] = {
    {"no-target", SimFault::NoTarget},   {"miso-low", SimFault::MisoLow},     {"miso-high", SimFault::MisoHigh},
    {"out-of-step", SimFault::OutOfStep}, {"slow-write", SimFault::SlowWrite}, {"endless-write", SimFault::EndlessWrite},
    {"miso-flip", SimFault::MisoFlip},
};

// The value named `name` in `table`; nothing when the table has no such name.
template <typename Value, std::size_t N>
std::optional<Value> value_named(const Named<Value> (&table)[N], const std::string& name)
{
    for (const auto& entry : table)
        if (name == entry.name)
            return entry.value;
    return std::nullopt;
}

bool has_vcd_ending(std::string_view name)
{
    constexpr std::string_view kEnding = ".vcd";
    return name.size() > kEnding.size() &&
           equal_nocase(name.substr(name.size() - kEnding.size()), kEnding);
}

std::string bench_option(int code, const char* arg, BenchOptions& o)
{
    const std::string value = arg ? arg : "";
    switch (code) {
    case kSim:
        o.sim = true;
        if (arg) {
            if (value.empty())
                return "option --sim= needs a folder";
            o.dir = value;
            o.dir_given = true;
        }
        return {};
    case kSimPart:
        if (value.empty())
            return "option --sim-part needs a part name";
        o.part = value;
        return {};
    case kSimAdapter:
        if (const auto adapter = value_named(kAdapters, value)) {
            o.adapter = adapter;
            return {};
        }
        return "unknown adapter '" + value +
               "' (choose kavix1, kavix2 or none; the tester also takes avr, an589, p16pro or p16pro-inverted)";
    case kSimFault:
        if (const auto fault = value_named(kFaults, value)) {
            o.fault = *fault;
            return {};
        }
        return "unknown fault '" + value +
               "' (choose no-target, miso-low, miso-high, out-of-step, slow-write, "
               "endless-write or miso-flip)";
    case kTrace:
        // The name must say what the file is: a slip such as "--trace prog.hex"
        // would otherwise overwrite the user's own files.
        if (!has_vcd_ending(value))
            return "the trace file '" + value + "' must be named FILE.vcd";
        o.trace = value;
        return {};
    }
    return {};
}

bool is_bench_code(int code)
{
    return code >= kSim && code <= kTrace;
}

// The option table as getopt_long reads it, with the name of every code.
class OptionTable {
public:
    OptionTable(std::span<const ProgramOption> own, bool options_first)
    {
        for (const auto& b : kBenchOptions)
            longs_.push_back({b.name, b.has_arg, nullptr, b.code});
        // '+': stop at the first other argument; ':': report a missing value as ':'.
        shorts_ = options_first ? "+:" : ":";
        for (const auto& p : own) {
            longs_.push_back({p.name, p.takes_value ? required_argument : no_argument, nullptr, p.code});
            if (p.short_name) {
                shorts_ += p.short_name;
                if (p.takes_value)
                    shorts_ += ':';
                letters_.push_back({p.short_name, p.code});
            }
        }
        longs_.push_back({nullptr, 0, nullptr, 0});
    }

    const option* longs() const { return longs_.data(); }
    const char* shorts() const { return shorts_.c_str(); }

    // The program's code of what getopt_long returned (a letter for a short option).
    int code_of(int returned) const
    {
        for (const auto& [letter, code] : letters_)
            if (returned == letter)
                return code;
        return returned;
    }

    const char* long_name(int code) const
    {
        for (const auto& l : longs_)
            if (l.name && l.val == code)
                return l.name;
        return nullptr;
    }

private:
    std::vector<option> longs_;
    std::string shorts_;
    std::vector<std::pair<char, int>> letters_;
};

// The message for what getopt_long refused: '?' an unknown option or a
// value given to an option without one, ':' a missing value.
std::string refusal(int returned, const OptionTable& table, char* const* argv, int optind_now)
{
    const char* name = optopt >= 256 ? table.long_name(optopt) : nullptr;
    if (returned == ':') {
        if (optopt == kSimPart)
            return "option --sim-part needs a part name";
        if (name)
            return std::string("option --") + name + " needs a value";
        return std::string("option -") + static_cast<char>(optopt) + " needs a value";
    }
    if (name)
        return std::string("option --") + name + " takes no value";
    if (optopt > 0)
        return std::string("unknown option '-") + static_cast<char>(optopt) + "'";
    return std::string("unknown option '") + argv[optind_now - 1] + "'";
}

// getopt_long also takes an unambiguous beginning of a long name ("--ver");
// these programs want the names in full. `token` is the argument the option
// came from.
bool written_in_full(const char* token, const char* name)
{
    const std::size_t n = std::strlen(name);
    return std::strncmp(token, "--", 2) == 0 && std::strncmp(token + 2, name, n) == 0 &&
           (token[2 + n] == '\0' || token[2 + n] == '=');
}

} // namespace

std::string bench_options_error(const BenchOptions& options)
{
    if (options.bench_details_given() && !options.sim)
        return "the options --sim-part, --sim-adapter and --sim-fault need --sim";
    return {};
}

OptionScan scan_options(const std::vector<std::string>& args, std::span<const ProgramOption> own,
                        const OptionHandler& handle, bool options_first)
{
    OptionScan r;
    const OptionTable table(own, options_first);

    // getopt_long reorders its argument vector: it works on a copy.
    std::vector<std::string> words{"program"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    optind = 0;  // a fresh scan (glibc resets its whole state)
    opterr = 0;  // the messages are the program's own
    for (;;) {
        int index = -1;
        const int returned = getopt_long(argc, argv.data(), table.shorts(), table.longs(), &index);
        if (returned == -1)
            break;
        if (returned == '?' || returned == ':') {
            r.error = refusal(returned, table, argv.data(), optind);
            return r;
        }
        if (index >= 0) {
            const bool separate_value = optarg && optind >= 2 && optarg == argv[static_cast<std::size_t>(optind - 1)];
            const char* token = argv[static_cast<std::size_t>(optind - (separate_value ? 2 : 1))];
            if (!written_in_full(token, table.longs()[index].name)) {
                r.error = std::string("unknown option '") + token + "'";
                return r;
            }
        }
        const int code = table.code_of(returned);
        r.error = is_bench_code(code) ? bench_option(code, optarg, r.bench)
                                      : handle(code, optarg ? optarg : "");
        if (!r.error.empty())
            return r;
    }
    for (int i = optind; i < argc; ++i)
        r.positional.emplace_back(argv[static_cast<std::size_t>(i)]);
    return r;
}

} // namespace tavrik::backend
