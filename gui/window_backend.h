// The window program's back end: the shared choice of the simulated bench or
// the host's ports, with the simulated chip hung where the window expects it.
#pragma once

#include "backend/program_backend.h"

namespace tavrik::gui {

// The COM port the simulated chip hangs on when a Kavix adapter is chosen.
inline constexpr int kSimKavixComPort = 2;

// make_program_backend, then the simulated chip behind the Kavix adapter at
// COM2 when --sim-adapter names one, otherwise on the parallel adapter at PP 0378.
backend::BackendChoice make_window_backend(const backend::BenchOptions& options, UiServices& ui,
                                           backend::BenchPace pace);

} // namespace tavrik::gui
