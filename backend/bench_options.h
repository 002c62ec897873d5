// The options that choose the simulated bench instead of the real ports:
// --sim[=DIR], --sim-part, --sim-adapter and --sim-fault, and --trace,
// which records the programming lines on the bench and on the real ports
// alike. Every program takes them with the same names, values and messages.
#pragma once

#include <optional>
#include <string>

namespace tavrik::backend {

// The adapter on the port the program uses. Kavix1, Kavix2: a COM adapter
// with the target behind it; None: the COM port is there with nothing on
// its modem lines. The tester's adapters on a parallel port: the AVR
// adapter (AvrDirect, the programming adapter with the target behind it)
// and the PIC adapters, with no AVR behind them.
enum class SimAdapter { Kavix1, Kavix2, None, AvrDirect, An589, P16Pro, P16ProInverted };
inline constexpr SimAdapter kDefaultSimAdapter = SimAdapter::Kavix2;

enum class SimFault { None, NoTarget, MisoLow, MisoHigh, MisoFlip, OutOfStep, SlowWrite, EndlessWrite };

inline constexpr const char* kDefaultSimFolder = "tavrik-sim";
inline constexpr const char* kDefaultSimPart = "ATmega8";

struct BenchOptions {
    bool sim = false;
    std::string dir = kDefaultSimFolder;
    bool dir_given = false;                 // --sim=DIR, not the program's default
    std::optional<std::string> part;        // the part of a new chip; kDefaultSimPart when not given
    std::optional<SimAdapter> adapter;      // kDefaultSimAdapter when not given
    SimFault fault = SimFault::None;
    // --trace FILE.vcd: the lines of the whole run as a Value Change Dump.
    std::optional<std::string> trace;

    SimAdapter com_adapter() const { return adapter.value_or(kDefaultSimAdapter); }
    std::string new_chip_part() const { return part.value_or(kDefaultSimPart); }
    // True when one of --sim-part, --sim-adapter, --sim-fault was given.
    bool bench_details_given() const { return part || adapter || fault != SimFault::None; }
};

// The message for bench details given without --sim; empty when they fit.
std::string bench_options_error(const BenchOptions& options);

} // namespace tavrik::backend
