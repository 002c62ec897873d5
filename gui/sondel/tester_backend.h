// What the tester's window runs on: the shared choice of the simulated bench
// or the host's ports; on the bench the chosen adapter hangs on the chosen
// port, and COM1 and COM2 are there with nothing on them otherwise, as on
// a real PC.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "backend/program_backend.h"
#include "gui/sondel/sondel_options.h"

namespace tavrik::sim {
class Bench;
}

namespace tavrik::gui {

// Where the simulated adapter hangs: a parallel port by base (com 0) or COMn.
struct SimAdapterPlace {
    backend::SimAdapter adapter = backend::SimAdapter::None;
    uint16_t base = 0;
    int com = 0;
};

struct TesterBackendChoice {
    std::unique_ptr<backend::ProgramBackend> backend;  // null when `error` says why not
    std::string error;
    sim::Bench* bench = nullptr;  // the bench with --sim, else null
    SimAdapterPlace place;
};

TesterBackendChoice make_tester_backend(const SondelOptions& options, UiServices& ui,
                                        backend::BenchPace pace);

// True for the adapters that hang on a parallel port.
bool is_parallel_adapter(backend::SimAdapter adapter);

} // namespace tavrik::gui
