// What a program runs on, chosen once at start for every front end: the
// simulated bench (--sim) or the host's ports. The back end owns everything
// its Platform points at.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/bench_options.h"
#include "platform/platform.h"

namespace tavrik::wire {
class RecordingPorts;
}

namespace tavrik::backend {

class TraceFiles;

class ProgramBackend {
public:
    ProgramBackend();
    virtual ~ProgramBackend();
    ProgramBackend(const ProgramBackend&) = delete;
    ProgramBackend& operator=(const ProgramBackend&) = delete;
    Platform& platform() { return platform_; }

    // Records the programming lines into `files` from now on (--trace).
    void record_to(std::unique_ptr<TraceFiles> files);
    // After a command: what was recorded is handed to the trace files.
    // Empty (also without --trace), or the message of a failed write.
    std::string flush_trace();
    // At the end of the program, after the last access to the ports.
    std::string end_trace();

    // The port the program will reach the target on: a parallel port by base
    // address, or COMn (`com` 1..8, `base` 0). The bench hangs its adapter
    // and the target there; the real ports are where they are.
    virtual void hang_target_at(uint16_t base, int com) { (void)base, (void)com; }
    // After every command and at the end of the program: the bench keeps its
    // chip. Empty on success, else the message for the user; a chip whose
    // save failed once is not tried and reported again.
    virtual std::string save() { return {}; }

    // Problems of the host's port settings file, to be shown at start.
    virtual std::vector<std::string> port_settings_problems() const { return {}; }
    // A note for the user that stops nothing (a --sim-part that does not
    // apply to the kept chip); empty when there is none.
    virtual std::string note() const { return {}; }

protected:
    // How the recorder is fed. Here, for the real ports: the recording
    // decorators in place of the platform's ports, with the monotonic time
    // of each access.
    virtual void feed(TraceFiles& files);

    Platform platform_;

private:
    std::unique_ptr<TraceFiles> trace_;
    std::unique_ptr<wire::RecordingPorts> recording_ports_;
};

// Virtual: the program shares the bench's virtual clock (tests, batch runs).
// RealTime: a person watches; the program reads real time and the bench
// keeps pace (see PacedBenchClock).
enum class BenchPace { Virtual, RealTime };

struct BackendChoice {
    std::unique_ptr<ProgramBackend> backend;  // null when `error` says why not
    std::string error;
};

// The simulated bench when options.sim is set, with the chip kept in
// options.dir; otherwise the host's ports (the Linux back ends where they are
// built, a host without ports elsewhere). With options.trace the trace files
// are opened and the recording runs. `ui` is the dialog layer.
BackendChoice make_program_backend(const BenchOptions& options, UiServices& ui, BenchPace pace);

// The host's parallel and serial ports.
std::unique_ptr<ProgramBackend> make_host_backend(UiServices& ui);
// A host without any usable port: the window still opens, and every command
// that needs a port ends with its message.
std::unique_ptr<ProgramBackend> make_portless_backend(UiServices& ui);

} // namespace tavrik::backend
