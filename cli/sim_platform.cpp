// --sim: the simulated bench, with the chip kept in a folder between runs.
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "cli/cli_platform.h"
#include "bench/host/bench.h"

namespace tavrik::cli {

namespace {

// Runs the tool's commands on a simulated bench. load() comes first: it puts a chip in the socket
// and sets the chosen fault. use_port() then attaches the adapter to a port, and finish() saves
// the chip for the next run. bench_ is declared before platform_ because platform_ is built from
// it.
class SimPlatform final : public CliPlatform {
public:
    SimPlatform(const CliOptions& o, UiServices& ui) : options_(o), platform_(bench_.platform(ui)) {}

    std::string load()
    {
        // A chip saved in the folder wins; sim_part decides only when the folder holds none.
        if (sim::folder_holds_chip(options_.sim_dir)) {
            std::string error = bench_.load_target(options_.sim_dir);
            if (!error.empty())
                return "the simulated chip in " + options_.sim_dir + " cannot be used: " + error;
        } else {
            // An unknown part arrives as an exception and is turned into a returned text, like the
            // error of load_target.
            try {
                bench_.insert_target(options_.sim_part);
            } catch (const std::invalid_argument&) {
                return "the simulated bench knows no part '" + options_.sim_part +
                       "'; it knows " + sim::known_part_names();
            }
        }
        // Faults are set on the chip in the socket, so this has to follow loading or inserting it.
        apply_fault();
        return {};
    }

    Platform& platform() override { return platform_; }

    void use_port(uint16_t base, int com) override
    {
        // A `com` of 0 selects the parallel port at `base`; for a COM port `base` is not used.
        if (com == 0) {
            bench_.connect_parallel(base);
            return;
        }
        switch (options_.sim_adapter) {
        case SimAdapter::Kavix1: bench_.connect_com(com, sim::ComAdapter::Kavix1); break;
        case SimAdapter::Kavix2: bench_.connect_com(com, sim::ComAdapter::Kavix2); break;
        case SimAdapter::None:
            bench_.set_com_port(com, sim::ComPortState::Present, sim::ComAdapter::None);
            break;
        }
    }

    std::string finish() override
    {
        // With no target in the socket the folder's chip was never touched.
        if (options_.sim_fault == SimFault::NoTarget)
            return {};
        std::string error = bench_.save_target(options_.sim_dir);
        if (!error.empty())
            return "the simulated chip cannot be saved in " + options_.sim_dir + ": " + error;
        return {};
    }

private:
    void apply_fault()
    {
        // NoTarget empties the socket, while the later cases change the chip `t` points to.
        sim::AvrTarget* t = bench_.target();
        switch (options_.sim_fault) {
        case SimFault::None: break;
        case SimFault::NoTarget: bench_.remove_target(); break;
        case SimFault::MisoLow: t->faults().miso = sim::MisoFault::StuckLow; break;
        case SimFault::MisoHigh: t->faults().miso = sim::MisoFault::StuckHigh; break;
        // A few stray edges: the connection has to find the frame again.
        case SimFault::OutOfStep: t->faults().out_of_step_bits = 3; break;
        case SimFault::SlowWrite: t->faults().write_never_finishes = true; break;
        }
    }

    // Kept by reference and read again in use_port() and finish(), so the caller's options have to
    // outlive this object.
    const CliOptions& options_;
    sim::Bench bench_;
    Platform platform_;
};

} // namespace

std::unique_ptr<CliPlatform> make_sim_platform(const CliOptions& options, UiServices& ui,
                                               std::string& error)
{
    auto p = std::make_unique<SimPlatform>(options, ui);
    // A failed load destroys the object and returns null, with the reason in `error`.
    error = p->load();
    if (!error.empty())
        return nullptr;
    return p;
}

} // namespace tavrik::cli
