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

    ComHandle open(const std::string& name) override;
    bool get_state(ComHandle h, ComSettings& out) override;
    // The record last read for the port with the four line settings
    // changed: every other field stays as the system reported it.
    bool set_state(ComHandle h, const ComSettings& settings) override;
    bool set_timeouts(ComHandle h, const ComTimeouts& timeouts) override;
    bool escape(ComHandle h, ComEscape request) override;
    bool get_modem_status(ComHandle h, uint32_t& status) override;
    bool close(ComHandle h) override;

private:
    struct Port {
        HANDLE handle = INVALID_HANDLE_VALUE;
        DCB dcb{};
    };
    Port* port(ComHandle h);

    std::vector<Port> ports_;
};

} // namespace tavrik::win32
