/*
 * Builds the back end a program runs on and, when a trace is asked for, sets up its recording.
 * make_program_backend picks the bench or the host's ports, opens the trace files and hands them
 * to record_to, which keeps them and calls the virtual feed. On the real ports feed replaces
 * platform_, so a copy of the Platform taken earlier would bypass the recorder.
 */
#include <chrono>
#include <memory>

#include "backend/portless_system.h"
#include "backend/program_backend.h"
#include "backend/sim_backend.h"
#include "backend/trace_files.h"
#include "platform/clock.h"
#include "wiretrace/recording_ports.h"

#if TAVRIK_HAVE_LINUX_HW
#include "platform/linux/linux_host.h"
#endif
#if TAVRIK_HAVE_WIN32_HW
#include "platform/win32/win32_host.h"
#endif

namespace tavrik::backend {

namespace {

class PortlessHost final : public ProgramBackend {
public:
    explicit PortlessHost(UiServices& ui)
    {
        // Set in the body because platform_ belongs to the base class; it points at the members
        // below, which live as long as the back end.
        platform_ = Platform{.clock = &clock_, .os = &os_, .com = &com_, .ui = &ui};
    }

private:
    RealClock clock_;
    PortlessOs os_;
    PortlessComSystem com_;
};

#if TAVRIK_HAVE_LINUX_HW
class LinuxHostBackend final : public ProgramBackend {
public:
    explicit LinuxHostBackend(UiServices& ui) : host_(ui) { platform_ = host_.platform(); }
    std::vector<std::string> port_settings_problems() const override
    {
        return host_.settings_problems();
    }

private:
    linux_hw::LinuxHost host_;
};
#endif

#if TAVRIK_HAVE_WIN32_HW
// The ports of Windows as tavrik.exe reaches them: DLPORTIO.dll (or the port
// instructions on the 9x family) and the Win32 COM functions.
class Win32HostBackend final : public ProgramBackend {
public:
    explicit Win32HostBackend(UiServices& ui) : host_(ui) { platform_ = host_.platform(); }

private:
    win32::Win32Host host_;
};
#endif

constexpr const char* kPortsTraceComment =
    "Tavrik on the real ports: the lines as the program wrote them, MISO and the modem "
    "inputs as it read them, MISO_SAMPLE where it took a bit; the time of each access "
    "on the monotonic clock";
constexpr const char* kBenchTraceComment =
    "Tavrik on the simulated bench: the lines as the target sees them, MISO as it "
    "drives it, the modem inputs as the adapter drives them, MISO_SAMPLE where the "
    "program took a bit; the bench's device time";

} // namespace

ProgramBackend::ProgramBackend() = default;
ProgramBackend::~ProgramBackend() = default;

void ProgramBackend::record_to(std::unique_ptr<TraceFiles> files)
{
    // Kept before feeding, since feed passes on the recorder reached through these files.
    trace_ = std::move(files);
    feed(*trace_);
}

void ProgramBackend::feed(TraceFiles& files)
{
    const auto start = std::chrono::steady_clock::now();
    // Holds `start` by value because it is called after feed has returned; an access 2 ms after
    // the start is stamped 2000000.
    auto now = [start] {
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                         std::chrono::steady_clock::now() - start)
                                         .count());
    };
    // The decorators must be built on the undecorated platform; only then does platform_ switch to
    // theirs.
    recording_ports_ = std::make_unique<wire::RecordingPorts>(platform_, files.recorder(), now);
    platform_ = recording_ports_->platform();
}

std::string ProgramBackend::flush_trace()
{
    return trace_ ? trace_->flush() : std::string();
}

std::string ProgramBackend::end_trace()
{
    return trace_ ? trace_->finish() : std::string();
}

// Never returns null: a build with neither hardware back end gets the portless host.
std::unique_ptr<ProgramBackend> make_host_backend(UiServices& ui)
{
#if TAVRIK_HAVE_LINUX_HW
    return std::make_unique<LinuxHostBackend>(ui);
#elif TAVRIK_HAVE_WIN32_HW
    return std::make_unique<Win32HostBackend>(ui);
#else
    return make_portless_backend(ui);
#endif
}

std::unique_ptr<ProgramBackend> make_portless_backend(UiServices& ui)
{
    return std::make_unique<PortlessHost>(ui);
}

namespace {

BackendChoice make_untraced_backend(const BenchOptions& options, UiServices& ui, BenchPace pace)
{
    if (!options.sim)
        return {make_host_backend(ui), {}};
    auto sim = std::make_unique<SimBackend>(ui, pace);
    // On an error the bench is destroyed on return, and the caller gets null with the message.
    if (std::string error = sim->set_up(options); !error.empty())
        return {nullptr, error};
    return {std::move(sim), {}};
}

} // namespace

BackendChoice make_program_backend(const BenchOptions& options, UiServices& ui, BenchPace pace)
{
    BackendChoice choice = make_untraced_backend(options, ui, pace);
    // A refused bench returns here with its error, before a trace file is opened.
    if (!choice.backend || !options.trace)
        return choice;
    auto opened = TraceFiles::open(*options.trace, options.sim,
                                   options.sim ? kBenchTraceComment : kPortsTraceComment);
    // A trace that cannot be opened fails the whole choice: the back end already built is dropped
    // rather than run unrecorded.
    if (!opened.files)
        return {nullptr, opened.error};
    // Called on the finished object, so the virtual feed reaches SimBackend's override for the
    // bench.
    choice.backend->record_to(std::move(opened.files));
    return choice;
}

} // namespace tavrik::backend
