#include "gui/host_backends.h"

#include "gui/portless_system.h"
#include "platform/clock.h"

namespace tavrik::gui {

namespace {

// ---------------------------------------------------------------------------
// HOST BACK ENDS: the Linux parallel-port and tty back ends of platform/linux
// (namespace tavrik::linux_hw) plug in here once that folder offers an
// OsServices and a ComSystem. Until then the host has no ports: an NT-family
// system without the port driver and COM ports that never open.
// ---------------------------------------------------------------------------
class PortlessHost final : public ProgramBackends {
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

} // namespace

std::unique_ptr<ProgramBackends> make_host_backends(UiServices& ui)
{
    return std::make_unique<PortlessHost>(ui);
}

} // namespace tavrik::gui
