// The COM ports through the Win32 communication functions: CreateFileA
// (no sharing, existing device), GetCommState/SetCommState,
// SetCommTimeouts, EscapeCommFunction, GetCommModemStatus, CloseHandle.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/serial.h"

namespace tavrik::win32 {

class Win32ComSystem final : public ComSystem {
public:
    ~Win32ComSystem() override;

    // set_state writes the record last read for the port with the four line
    // settings changed: every other field stays as the system reported it.
    TAVRIK_COM_SYSTEM_CALLS;

private:
    struct Port {
        HANDLE handle = INVALID_HANDLE_VALUE;
        DCB dcb{};
    };
    Port* port(ComHandle h);

    std::vector<Port> ports_;
};

} // namespace tavrik::win32
