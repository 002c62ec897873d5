// The simulated bench as the window program's back end: the chip kept in a
// folder between runs, the chip's adapter on PP 0378 or on COM2.
#pragma once

#include <memory>
#include <string>

#include "gui/command_line.h"
#include "gui/paced_bench_clock.h"
#include "gui/program_backends.h"
#include "bench/host/bench.h"

namespace tavrik::gui {

// The port the chip hangs on when a Kavix adapter is chosen.
inline constexpr int kSimKavixComPort = 2;

class SimBackends final : public ProgramBackends {
public:
    // `real_time`: the program reads real time (a person watches); otherwise
    // it shares the bench's virtual clock (tests).
    SimBackends(UiServices& ui, bool real_time);

    // Loads the chip kept in the folder, or puts a new erased `part` there
    // when the folder holds none; then wires the adapter. Empty on success,
    // else the message for the user.
    std::string set_up(const GuiOptions& options);
    std::string save() override;

    sim::Bench& bench() { return bench_; }
    const std::string& folder() const { return folder_; }
    // The note for the user when --sim-part was not applied (empty otherwise).
    const std::string& note() const { return note_; }

private:
    sim::Bench bench_;
    std::unique_ptr<PacedBenchClock> paced_;
    std::string folder_;
    std::string note_;
};

} // namespace tavrik::gui
