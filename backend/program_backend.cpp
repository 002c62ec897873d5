#include <memory>

#include "backend/portless_system.h"
#include "backend/program_backend.h"
#include "backend/sim_backend.h"
#include "platform/clock.h"

#if TAVRIK_HAVE_LINUX_HW
#include "platform/linux/linux_host.h"
#endif

namespace tavrik::backend {

namespace {

class PortlessHost final : public ProgramBackend {
public:
    explicit PortlessHost(UiServices& ui)
    {
        platform_.clock = &clock_;
        platform_.os = &os_;
        platform_.com = &com_;
        platform_.ui = &ui;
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

} // namespace

std::unique_ptr<ProgramBackend> make_host_backend(UiServices& ui)
{
#if TAVRIK_HAVE_LINUX_HW
    return std::make_unique<LinuxHostBackend>(ui);
#else
    return make_portless_backend(ui);
#endif
}

std::unique_ptr<ProgramBackend> make_portless_backend(UiServices& ui)
{
    return std::make_unique<PortlessHost>(ui);
}

BackendChoice make_program_backend(const BenchOptions& options, UiServices& ui, BenchPace pace)
{
    if (!options.sim)
        return {make_host_backend(ui), {}};
    auto sim = std::make_unique<SimBackend>(ui, pace);
    if (std::string error = sim->set_up(options); !error.empty())
        return {nullptr, error};
    return {std::move(sim), {}};
}

} // namespace tavrik::backend
