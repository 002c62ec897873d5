// AppState: every process-wide item of the programmer, one instance per run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "dialog/dialog_model.h"
#include "runs/image_state.h"
#include "tavrik/app/command_outcome.h"
#include "tavrik/app/window_reporter.h"

namespace tavrik {

struct CommandFiles;
struct FileFusePlan;

struct AppItems : ImageState {
    bool ProgramEepAfterHex = false;
    // An ELF file's .fuse and .lock sections are written after its memories.
    bool ProgramFusesFromFile = false;
    bool ExitAfterWrite = false;
    // A trial run (tavrik-cli --dry-run): Write ends with its success once
    // the files are checked and the chip is connected and judged, before
    // its first instruction that changes the chip.
    bool DryRun = false;
    // What the trial Write found of the ELF file's fuse and lock bytes
    // (file_fuses.h), for the front end to say; none when it writes none.
    std::shared_ptr<const FileFusePlan> DryRunFuses;
    // The last file of tavrik.cfg is reopened at start without the question
    // "Open '...' ?" (a batch run, which must not unmark it by declining).
    bool ReopenLastFileUnasked = false;
    // The tool dialogs: the 32 bits received by the last Send/Receive of the
    // instruction dialog (its boxes show bytes 3 and 4; tavrik-cli prints
    // all four), and the program's copy of the EEPROM listing.
    uint32_t InstructionReply = 0;
    std::string EepromText;
    // The main window's model; MainWindow points at it while the window is open.
    std::unique_ptr<DialogModel> window;
    DialogModel* MainWindow = nullptr;
    // What the command that ran last came to.
    CommandOutcome outcome;
    // Set while a command runs, so that a second one cannot start meanwhile.
    bool CommandRunning = false;
    // The speed chosen in the Speed menu and the port and manual selection
    // in force at the end become the stored defaults in tavrik.cfg. A batch
    // run clears it: its choices are for that run only.
    bool StoreChoices = true;
    // tavrik.cfg is created and written as the window does it; tavrik-cli
    // clears it and only reads the file (its port, speed and last file).
    bool WritesSettingsFile = true;
    // tavrik-cli: with no tavrik.cfg on a host without parallel access the
    // port is the first COM port the system shows there (the window keeps
    // COM2, which it stores in the tavrik.cfg it creates).
    bool DefaultPortFirstComThere = false;
    // Set by a batch run: in fast timing its result texts ("OK", "Readback.txt
    // saved") are not held for the second the window shows them, as nobody
    // reads them there. The classic timing holds them as always.
    bool SkipResultHolds = false;
    // A write to tavrik.cfg failed and the user has been told (once per run).
    bool SettingsWriteFailureShown = false;
    // The files of the next Write or Verify, read by a front end that needs
    // them before the command (tavrik-cli, for its progress and summary).
    // The command takes them when they are of its current file, so that each
    // file is read once; otherwise it reads its files itself.
    std::shared_ptr<const CommandFiles> GivenFiles;
};

struct AppState : AppItems {
    // The core reports to the main window unless a front end puts its own
    // reporter in place.
    AppState()
    {
        reporter = &window_reporter;
        device_choice = &window_reporter;
    }
    AppState(const AppState&) = delete;
    // A state assigned from another one keeps reporting through its own
    // window reporter where the other used its own.
    AppState& operator=(AppState&& other) noexcept
    {
        AppItems::operator=(std::move(other));
        if (reporter == &other.window_reporter)
            reporter = &window_reporter;
        if (device_choice == &other.window_reporter)
            device_choice = &window_reporter;
        return *this;
    }

    WindowReporter window_reporter{MainWindow, platform};
};

} // namespace tavrik
