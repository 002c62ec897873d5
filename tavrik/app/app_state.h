// AppState: every process-wide item of the programmer, one instance per run.
#pragma once

#include <memory>
#include <string>

#include "image/image_state.h"
#include "dialog/dialog_model.h"

namespace tavrik {

struct AppState : ImageState {
    bool ProgramEepAfterHex = false;
    bool ExitAfterWrite = false;
    // The main window's model; MainWindow points at it while the window is open.
    std::unique_ptr<DialogModel> window;
    // Set while a command runs, so that a second one cannot start meanwhile.
    bool CommandRunning = false;
    // A write to tavrik.cfg failed and the user has been told (once per run).
    bool SettingsWriteFailureShown = false;
};

} // namespace tavrik
