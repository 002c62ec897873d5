// What the simulated DLPORTIO.dll carries: a bench with the chip kept in
// the folder its settings file names, reached through the two exports (the
// NT family's path) and through the port instructions (the 9x family's
// path). The bench keeps pace with real time, so that the program's waits
// and the chip's busy times agree as on hardware. The chip is saved each
// time the program lets it run (RESET raised) and when the process ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "backend/sim_backend.h"
#include "dlportio-sim/sim_dll_settings.h"

namespace tavrik::simdll {

class SimDll {
public:
    SimDll();
    ~SimDll();

    // Reads dlportio-sim.ini in `dll_folder` (defaults when it is missing)
    // and puts the chip on the bench. Empty on success, else the message for
    // the user; the bench then has an empty socket.
    std::string set_up(const std::string& dll_folder);

    // Real time passed since the last call, in nanoseconds; the bench's
    // clock moves on by it before the next access.
    void pass_real_time(uint64_t ns);

    // The two exports.
    void write_port_ushort(uint16_t port, uint16_t value);
    uint32_t read_port_ulong(uint16_t port);
    // The port instructions, each as one access of its width.
    void out(uint16_t port, uint32_t value, int width);
    uint32_t in(uint16_t port, int width);

    // Saves the chip when it changed; empty on success, else the message.
    std::string save();
    // The access counts of the run, for the log beside the settings file.
    std::string report() const;

    uint64_t driver_calls() const { return driver_calls_; }
    uint64_t port_instructions() const { return port_instructions_; }
    sim::Bench& bench();

private:
    void after_write(uint16_t port, uint8_t data);

    std::unique_ptr<UiServices> ui_;
    std::unique_ptr<backend::SimBackend> backend_;
    SimDllSettings settings_;
    uint8_t last_data_ = 0;
    uint64_t driver_calls_ = 0;
    uint64_t port_instructions_ = 0;
    std::string save_error_;
};

} // namespace tavrik::simdll
