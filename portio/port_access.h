// The port-access items that the programmer and the tester share; each
// program owns one instance inside its own state.
#pragma once

#include <cstdint>
#include <string>

#include "dialog/dialog_model.h"
#include "platform/platform.h"

namespace tavrik {

enum class AdapterKind { ParallelAdapter, Kavix1, Kavix2 };

struct PortAccess {
    Platform* platform = nullptr;
    // The main window of the program; failures of the port layer end it.
    DialogModel* MainWindow = nullptr;
    std::string ErrorText;

    // Parallel port (port_io)
    bool DirectPortAccess = false;
    PortDriverLibrary* PortDriverModule = nullptr;
    bool PortDriverLoaded = false;
    uint16_t PortBase = 0x378;
    uint32_t LptDataImage = 0;
    uint16_t LastPortRead = 0;

    // COM port (com_adapter)
    std::string PortName;  // "0278", "0378", "03BC", "COM1".."COM8" (at most 4 characters)
    bool ComPortSelected = false;
    bool ComPortOpen = false;
    tavrik::ComHandle ComHandle = kInvalidComHandle;
    uint32_t ModemStatus = 0;
    bool Kavix1 = false;
    bool Kavix2 = false;

    AdapterKind adapter_kind() const
    {
        if (!ComPortSelected)
            return AdapterKind::ParallelAdapter;
        return Kavix1 ? AdapterKind::Kavix1 : AdapterKind::Kavix2;
    }
};

} // namespace tavrik
