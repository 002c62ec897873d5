#include "gui/sim_backends.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace tavrik::gui {

namespace {

constexpr const char* kDefaultPart = "ATmega8";

bool folder_holds_chip(const std::filesystem::path& dir)
{
    std::error_code ec;
    return std::filesystem::exists(dir / "flash.bin", ec);
}

} // namespace

SimBackends::SimBackends(UiServices& ui, bool real_time)
{
    platform_ = bench_.platform(ui);
    if (real_time) {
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
    folder_ = dir.string();

    if (folder_holds_chip(dir)) {
        std::string error = bench_.load_target(folder_);
        if (!error.empty())
            return "Simulated bench: the chip in '" + folder_ + "' cannot be loaded: " + error;
        if (options.sim_part && bench_.target() &&
            !sim::find_avr_part(*options.sim_part))
            return "Simulated bench: unknown part '" + *options.sim_part + "'.";
        if (options.sim_part && bench_.target() &&
            sim::find_avr_part(*options.sim_part) != &bench_.target()->part())
            note_ = "The chip kept in '" + folder_ + "' is an " +
                    std::string(bench_.target()->part().name) + "; --sim-part " +
                    *options.sim_part + " applies to a new chip (empty the folder for one).";
    } else {
        const std::string part = options.sim_part.value_or(kDefaultPart);
        try {
            bench_.insert_target(part);
        } catch (const std::invalid_argument&) {
            return "Simulated bench: unknown part '" + part + "'.";
        }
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
    if (ec)
        return "Simulated bench: cannot create the folder '" + folder_ + "'.";
    return bench_.save_target(folder_);
}

} // namespace tavrik::gui
