// The port-access items that the programmer and the tester share; each
// program owns one instance inside its own state.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "report/reporter.h"

namespace tavrik {

enum class AdapterKind { ParallelAdapter, Kavix1, Kavix2 };

struct PortAccess {
    Platform* platform = nullptr;
    // Where the program shows what the core does; null shows nothing. A
    // port that cannot be driven ends the program through it.
    Reporter* reporter = nullptr;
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
    // The levels of SCK and MOSI on a COM adapter as the fast bits last set
    // them (-1: unknown, as after any other line change).
    int KnownSck = -1;
    int KnownMosi = -1;
    // tavrik-cli's runs of several commands: the COM adapter last found on a
    // port is taken as found by the later commands' connections on that port
    // (the window looks for it at every connection). FoundAdapterPort: where
    // the last detection found it.
    bool KeepFoundAdapter = false;
    std::string FoundAdapterPort;

    AdapterKind adapter_kind() const
    {
        if (!ComPortSelected)
            return AdapterKind::ParallelAdapter;
        return Kavix1 ? AdapterKind::Kavix1 : AdapterKind::Kavix2;
    }
};

} // namespace tavrik
