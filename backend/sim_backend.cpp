#include "backend/sim_backend.h"

#include "backend/trace_files.h"
#include "base/shown_name.h"

#include <filesystem>
#include <system_error>

namespace tavrik::backend {

SimBackend::SimBackend(UiServices& ui, BenchPace pace)
{
    platform_ = bench_.platform(ui);
    // The rescue line stays wired to the chip's clock pin: it toggles only
    // when the program is asked for the rescue clock.
    bench_.wire_rescue_clock(true);
    if (pace == BenchPace::RealTime) {
        paced_ = std::make_unique<PacedBenchClock>(bench_.clock());
        platform_.clock = paced_.get();
    }
}

std::string SimBackend::set_up(const BenchOptions& options)
{
    com_adapter_ = options.com_adapter();
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::absolute(options.dir, ec);
    if (ec)
        return "the simulated bench cannot use the folder '" + options.dir + "'";
    folder_ = dir.string();
    shown_dir_ = options.dir;

    const std::string part = options.new_chip_part();
    const sim::AvrPartInfo* asked = sim::find_avr_part(part);
    if (!asked)
        return "the simulated bench knows no part '" + part + "'; it knows " +
               sim::known_part_names();
    std::filesystem::create_directories(dir, ec);
    if (folder_lock_.try_take(folder_) == LockResult::Busy)
        return "another Tavrik is working on the simulated chip in " + options.dir +
               "; try again when it has finished";
    if (sim::folder_holds_chip(folder_)) {
        if (std::string error = bench_.load_target(folder_); !error.empty())
            return shown_name("the simulated chip in " + options.dir + " cannot be used: " + error);
        loaded_ = sim::chip_files(*bench_.target());
        // A kept chip is never replaced behind the user's back.
        const sim::AvrPartInfo& kept = bench_.target()->part();
        if (options.part && asked != &kept)
            note_ = "the chip kept in '" + folder_ + "' is an " + std::string(kept.name) +
                    "; --sim-part " + *options.part +
                    " applies to a new chip (empty the folder for one)";
    } else {
        bench_.insert_target(*asked);
    }
    apply_fault(options.fault);
    return {};
}

void SimBackend::apply_fault(SimFault fault)
{
    sim::AvrTarget* t = bench_.target();
    switch (fault) {
    case SimFault::None: break;
    case SimFault::NoTarget: bench_.remove_target(); break;
    case SimFault::MisoLow: t->faults().miso = sim::MisoFault::StuckLow; break;
    case SimFault::MisoHigh: t->faults().miso = sim::MisoFault::StuckHigh; break;
    // A flaky line: one bit of every seventh answer inverted.
    case SimFault::MisoFlip: t->faults().miso_flip_every = 7; break;
    // A few stray edges: the connection has to find the frame again.
    case SimFault::OutOfStep: t->faults().out_of_step_bits = 3; break;
    // A slow chip: every write and erase takes four times its datasheet time.
    case SimFault::SlowWrite: t->faults().busy_time_factor = 4.0; break;
    case SimFault::EndlessWrite: t->faults().write_never_finishes = true; break;
    }
}

void SimBackend::hang_target_at(uint16_t base, int com)
{
    if (com == 0) {
        switch (com_adapter_) {
        case SimAdapter::An589: bench_.set_parallel_adapter(base, sim::ParallelAdapterKind::An589); break;
        case SimAdapter::P16Pro: bench_.set_parallel_adapter(base, sim::ParallelAdapterKind::P16Pro); break;
        case SimAdapter::P16ProInverted:
            bench_.set_parallel_adapter(base, sim::ParallelAdapterKind::P16ProInverted);
            break;
        default: bench_.connect_parallel(base); break;
        }
        return;
    }
    switch (com_adapter_) {
    case SimAdapter::Kavix1: bench_.connect_com(com, sim::ComAdapter::Kavix1); break;
    case SimAdapter::Kavix2: bench_.connect_com(com, sim::ComAdapter::Kavix2); break;
    default:
        // A parallel adapter named for a COM port: the port has nothing on it.
        bench_.set_com_port(com, sim::ComPortState::Present, sim::ComAdapter::None);
        break;
    }
}

void SimBackend::feed(TraceFiles& files)
{
    marks_.bench = &bench_;
    marks_.recorder = &files.recorder();
    platform_.wire = &marks_;
    bench_.tracer().enable(true);
    bench_.tracer().write_to(files.chip_log());
    bench_.record_wire(&files.recorder());
}

void SimBackend::SampleMarks::miso_sampled()
{
    recorder->sample(bench->clock().now_ns());
}

std::string SimBackend::save()
{
    // With no chip in the socket (--sim-fault no-target) the folder is not touched.
    if (folder_.empty() || !bench_.target())
        return {};
    // A command that changed nothing leaves the folder as it was, so that
    // even a full disk lets a check through.
    const sim::ChipFiles now = sim::chip_files(*bench_.target());
    if ((loaded_ && now == *loaded_) || (unsaved_ && now == *unsaved_))
        return {};
    if (std::string error = bench_.save_target(folder_); !error.empty()) {
        unsaved_ = now;
        return shown_name("the simulated chip cannot be saved in " + shown_dir_ + ": " + error);
    }
    loaded_ = now;
    return {};
}

} // namespace tavrik::backend
