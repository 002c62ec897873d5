// TesterState: every process-wide item of the adapter tester, one instance
// per run. It holds its own instance of the port-access items that the
// programmer has too, and the tester's settings.
#pragma once

#include <memory>
#include <string>

#include "dialog/dialog_model.h"
#include "portio/port_access.h"
#include "sondel/tester_reporter.h"

namespace tavrik::sondel {

struct TesterState : PortAccess {
    TesterState() { reporter = &window_reporter; }
    TesterState(const TesterState&) = delete;
    TesterState& operator=(const TesterState&) = delete;

    // The name the COM port is opened by ("COM1" or "COM2").
    std::string ComDeviceName;
    // PIC adapter on the parallel port: '0' none, '1' AN589 based,
    // '2' P16PRO with non-inverted buffers, '3' P16PRO with inverted buffers.
    char PicInterface = '0';
    // Data bit that switches Vpp on a P16PRO: '3' = D3, '4' = D4.
    char VppSwitch = '3';
    // The PIC side is selected; cleared only when AVR is chosen while a
    // parallel port is in use. It decides the write inversion.
    bool PicSideActive = true;
    // The PIC data line is read (Data-in buttons), not driven (Data-out).
    bool DataLineInput = true;
    // Bytes 4 and 5 of sondel.cfg, only kept.
    char FlagA = '0';
    char FlagB = '0';
    // sondel.cfg could be opened or created at start; only then is it written at exit.
    bool SettingsFileUsable = false;

    // The main window's model; MainWindow points at it while the window is open.
    std::unique_ptr<DialogModel> window;
    DialogModel* MainWindow = nullptr;
    // The port layer's failures are told in boxes and end the window.
    TesterReporter window_reporter{MainWindow, platform};
    // The "Parallelport Interface" dialog while it is open.
    std::unique_ptr<DialogModel> interface_dialog;
    // Set while a command runs, so that a second one cannot start meanwhile.
    bool CommandRunning = false;
};

} // namespace tavrik::sondel
