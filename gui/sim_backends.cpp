/*
 * Puts a simulated bench behind the window program. The constructor takes the platform from the
 * bench and may exchange its clock; set_up then fixes the folder, loads or inserts a chip and
 * wires one adapter, and save writes the chip back to the same folder. The folder path ties the
 * two together: until set_up has stored it, save does nothing and reports success.
 */
#include "gui/sim_backends.h"

#include <filesystem>
#include <system_error>

namespace tavrik::gui {

namespace {

constexpr const char* kDefaultPart = "ATmega8";

} // namespace

SimBackends::SimBackends(UiServices& ui, bool real_time)
{
    platform_ = bench_.platform(ui);
    if (real_time) {
        // The platform gets only a bare pointer to this clock, so the object is owned by a member
        // and not by a local.
        paced_ = std::make_unique<PacedBenchClock>(bench_.clock());
        platform_.clock = paced_.get();
    }
}

std::string SimBackends::set_up(const GuiOptions& options)
{
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::absolute(options.sim_dir, ec);
    if (ec)
        return "Simulated bench: cannot use the folder '" + options.sim_dir + "'.";
    // Kept as an absolute path, so that a later change of the working directory does not move the
    // place save writes to.
    folder_ = dir.string();

    // Checked before anything is loaded: an unknown name fails even when the folder holds a chip
    // and the option would not be applied.
    if (options.sim_part && !sim::find_avr_part(*options.sim_part))
        return "Simulated bench: unknown part '" + *options.sim_part + "'; it knows " +
               sim::known_part_names() + ".";
    if (sim::folder_holds_chip(dir.string())) {
        if (std::string error = bench_.load_target(folder_); !error.empty())
            return "Simulated bench: the chip kept in '" + folder_ + "' cannot be used: " + error;
        // A kept chip is never replaced behind the user's back.
        const sim::AvrPartInfo& kept = bench_.target()->part();
        // Compares the addresses of the part entries, not the spelling of the names.
        if (options.sim_part && sim::find_avr_part(*options.sim_part) != &kept)
            note_ = "The chip kept in '" + folder_ + "' is an " + std::string(kept.name) +
                    "; --sim-part " + *options.sim_part +
                    " applies to a new chip (empty the folder for one).";
    } else {
        bench_.insert_target(options.sim_part.value_or(kDefaultPart));
    }

    switch (options.sim_adapter) {
    case SimAdapter::Parallel:
        bench_.connect_parallel(0x378);
        break;
    case SimAdapter::Kavix1:
        bench_.connect_com(kSimKavixComPort, sim::ComAdapter::Kavix1);
        break;
    case SimAdapter::Kavix2:
        bench_.connect_com(kSimKavixComPort, sim::ComAdapter::Kavix2);
        break;
    }
    return {};
}

std::string SimBackends::save()
{
    if (folder_.empty() || !bench_.target())
        return {};
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // The error code is tested, not the return value, which is also false when the folder already
    // exists.
    if (ec)
        return "Simulated bench: cannot create the folder '" + folder_ + "'.";
    return bench_.save_target(folder_);
}

} // namespace tavrik::gui
