// AppState: every process-wide item of the programmer, one instance per run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "image/image_state.h"
#include "dialog/dialog_model.h"

namespace tavrik {

struct AppState : ImageState {
    bool ProgramEepAfterHex = false;
    bool ExitAfterWrite = false;
    // The tool dialogs: the 32 bits received by the last Send/Receive of the
    // instruction dialog (its boxes show bytes 3 and 4; tavrik-cli prints
    // all four), and the program's copy of the EEPROM listing.
    uint32_t InstructionReply = 0;
    std::string EepromText;
    // The main window's model; MainWindow points at it while the window is open.
    std::unique_ptr<DialogModel> window;
    // Set while a command runs, so that a second one cannot start meanwhile.
    bool CommandRunning = false;
    // The speed chosen in the Speed menu and the port and manual selection
    // in force at the end become the stored defaults in tavrik.cfg. A batch
    // run clears it: its choices are for that run only.
    bool StoreChoices = true;
    // A write to tavrik.cfg failed and the user has been told (once per run).
    bool SettingsWriteFailureShown = false;
};

} // namespace tavrik
