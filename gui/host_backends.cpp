/*
 * Supplies the platform the window program runs on, behind one owning object. Each implementation
 * keeps its services as members and fills the inherited platform_ from them, so they last as long
 * as the object does. A build switch decides which one make_host_backends returns.
 */
#include "gui/host_backends.h"

#include "gui/portless_system.h"
#include "platform/clock.h"

#if TAVRIK_HAVE_LINUX_HW
#include "platform/linux/linux_host.h"
#endif

namespace tavrik::gui {

namespace {

class PortlessHost final : public HostBackends {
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
class LinuxHostBackends final : public HostBackends {
public:
    // host_ has to exist before its platform can be taken, so platform_ is filled in the body,
    // after the member initialisers.
    explicit LinuxHostBackends(UiServices& ui) : host_(ui) { platform_ = host_.platform(); }
    std::vector<std::string> problems() const override { return host_.settings_problems(); }

private:
    linux_hw::LinuxHost host_;
};
#endif

} // namespace

std::unique_ptr<HostBackends> make_host_backends(UiServices& ui)
{
#if TAVRIK_HAVE_LINUX_HW
    return std::make_unique<LinuxHostBackends>(ui);
#else
    return make_portless_backends(ui);
#endif
}

std::unique_ptr<HostBackends> make_portless_backends(UiServices& ui)
{
    return std::make_unique<PortlessHost>(ui);
}

} // namespace tavrik::gui
