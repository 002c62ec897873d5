/*
 * Builds the shared back end and gives the simulated chip its port before the caller sees it; a
 * failed choice passes through unchanged with its error.
 */
#include "gui/window_backend.h"

namespace tavrik::gui {

backend::BackendChoice make_window_backend(const backend::BenchOptions& options, UiServices& ui,
                                           backend::BenchPace pace)
{
    auto choice = backend::make_program_backend(options, ui, pace);
    if (choice.backend) {
        // Without --sim-adapter this is None, which takes the parallel branch at 0x378.
        const auto adapter = options.adapter.value_or(backend::SimAdapter::None);
        if (adapter == backend::SimAdapter::Kavix1 || adapter == backend::SimAdapter::Kavix2)
            choice.backend->hang_target_at(0, kSimKavixComPort);
        else
            choice.backend->hang_target_at(0x378, 0);
    }
    return choice;
}

} // namespace tavrik::gui
