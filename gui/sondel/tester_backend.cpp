/*
 * Makes the back end for the tester's window and, when it is the simulated one, places the adapter
 * on a port that fits its kind. The port from the options, or a default by adapter kind, is looked
 * up in a table that gives its base or COM number. A port of the wrong kind ends in an error and
 * no back end. With the host's ports the bench pointer stays null and the place keeps its
 * defaults.
 */
#include "gui/sondel/tester_backend.h"

#include "backend/sim_backend.h"

namespace tavrik::gui {

namespace {

struct PortName {
    const char* name;
    uint16_t base;
    int com;
};
constexpr PortName kPorts[] = {
    {"0278", 0x278, 0}, {"0378", 0x378, 0}, {"03BC", 0x3BC, 0}, {"COM1", 0, 1}, {"COM2", 0, 2},
};

const PortName& port_named(const std::string& name)
{
    for (const auto& p : kPorts)
        if (name == p.name)
            return p;
    // Row 1 is 0378, so this fallback depends on the order of the table.
    return kPorts[1];
}

} // namespace

bool is_parallel_adapter(backend::SimAdapter adapter)
{
    using backend::SimAdapter;
    return adapter == SimAdapter::AvrDirect || adapter == SimAdapter::An589 || adapter == SimAdapter::P16Pro ||
           adapter == SimAdapter::P16ProInverted;
}

TesterBackendChoice make_tester_backend(const SondelOptions& options, UiServices& ui, backend::BenchPace pace)
{
    TesterBackendChoice r;
    auto choice = backend::make_program_backend(options.bench, ui, pace);
    if (!choice.backend) {
        r.error = choice.error;
        return r;
    }
    auto* sim = dynamic_cast<backend::SimBackend*>(choice.backend.get());
    if (!sim) {
        r.backend = std::move(choice.backend);
        return r;
    }
    const backend::SimAdapter adapter = options.bench.com_adapter();
    const bool parallel = is_parallel_adapter(adapter);
    const PortName& port = port_named(options.port.value_or(parallel ? "0378" : "COM2"));
    if (parallel && port.com != 0) {
        r.error = "a parallel-port adapter hangs on 0278, 0378 or 03BC, not on " + std::string(port.name);
        return r;
    }
    if (!parallel && port.com == 0) {
        r.error = "a COM adapter hangs on COM1 or COM2, not on " + std::string(port.name);
        return r;
    }
    for (int n : {1, 2})
        sim->bench().set_com_port(n, sim::ComPortState::Present);
    sim->hang_target_at(port.base, port.com);
    // This points into the object the back end owns. Moving the unique_ptr below leaves that
    // object where it is, but the pointer is valid only while r.backend lives.
    r.bench = &sim->bench();
    r.place = {.adapter = adapter, .base = port.base, .com = port.com};
    r.backend = std::move(choice.backend);
    return r;
}

} // namespace tavrik::gui
