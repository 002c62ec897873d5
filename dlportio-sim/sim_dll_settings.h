// The settings file "dlportio-sim.ini" beside the simulated DLPORTIO.dll:
// where its chip is kept, the part of a new chip, and what hangs on which
// parallel port. One "name=value" a line; '#' or ';' starts a comment line.
//
//   chip=tavrik-sim     the chip's folder; a relative name is taken beside the DLL
//   part=ATmega8        the part of a new chip (a kept chip stays as it is)
//   port=0378           the parallel port of the adapter: 0278, 0378 or 03BC
//   adapter=avr         avr (the programming adapter with the chip behind it),
//                       an589, p16pro or p16pro-inverted (the tester's PIC adapters)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/host/bench.h"

namespace tavrik::simdll {

inline constexpr const char* kSettingsFileName = "dlportio-sim.ini";

struct SimDllSettings {
    std::string chip = "tavrik-sim";
    std::string part = "ATmega8";
    uint16_t port = 0x378;
    sim::ParallelAdapterKind adapter = sim::ParallelAdapterKind::AvrProgramming;
};

struct SettingsRead {
    SimDllSettings settings;
    std::vector<std::string> problems;  // "line N: ..." for every line refused
};

// The settings from the file's text; lines that are refused keep the default.
SettingsRead parse_sim_dll_settings(const std::string& text);

} // namespace tavrik::simdll
