// The simulated bench as a program's back end: the chip kept in a folder
// between runs, put in the socket at start with the fault asked for, and
// hung on the port the program says it uses.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backend/bench_options.h"
#include "backend/paced_bench_clock.h"
#include "backend/program_backend.h"
#include "bench/host/bench.h"
#include "platform/folder_lock.h"

namespace tavrik::backend {

class SimBackend final : public ProgramBackend {
public:
    SimBackend(UiServices& ui, BenchPace pace);

    // Loads the chip kept in options.dir, or puts a new erased chip of the
    // part asked for in the socket when the folder holds none; then applies
    // the fault. The folder is held for the back end's life: another program
    // working on the chip is refused. Empty on success, else the message for
    // the user.
    std::string set_up(const BenchOptions& options);

    void hang_target_at(uint16_t base, int com) override;
    std::string save() override;
    std::string note() const override { return note_; }

    sim::Bench& bench() { return bench_; }
    // The chip's folder as an absolute path.
    const std::string& folder() const { return folder_; }

protected:
    // The bench records the lines at its adapter and the chip's own log;
    // the program marks its samples at the bench's time.
    void feed(TraceFiles& files) override;

private:
    class SampleMarks final : public WireProbe {
    public:
        void miso_sampled() override;
        void com_line_map(bool) override {}
        sim::Bench* bench = nullptr;
        wire::WireRecorder* recorder = nullptr;
    };

    void apply_fault(SimFault fault);

    FolderLock folder_lock_;
    std::optional<sim::ChipFiles> loaded_;  // the chip as the folder held it
    // The chip of a save that failed and was reported: the same chip is not
    // reported twice.
    std::optional<sim::ChipFiles> unsaved_;
    sim::Bench bench_;
    SampleMarks marks_;
    std::unique_ptr<PacedBenchClock> paced_;
    SimAdapter com_adapter_ = kDefaultSimAdapter;
    std::string folder_;
    std::string shown_dir_;  // the folder as the user gave it, for messages
    std::string note_;
};

} // namespace tavrik::backend
