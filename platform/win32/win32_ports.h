// The two ways to the parallel-port registers on Windows: the port
// instructions themselves (the 9x family lets programs use them) and the
// port-driver library "DLPORTIO.dll", whose exports are looked up by name
// before every access.
#pragma once

#include <windows.h>

#include "platform/port_bus.h"

namespace tavrik::win32 {

class X86PortInstructions final : public PortInstructions {
public:
    void out8(uint16_t port, uint8_t value) override;
    uint8_t in8(uint16_t port) override;
    uint16_t in16(uint16_t port) override;
};

class DlPortIoLibrary final : public PortDriverLibrary {
public:
    explicit DlPortIoLibrary(HMODULE module) : module_(module) {}

    // GetProcAddress of the name; the address found serves the one access
    // that follows and is then forgotten.
    bool has_export(std::string_view name) override;
    void write_port_ushort(uint16_t port, uint16_t value) override;
    uint32_t read_port_ulong(uint16_t port) override;

private:
    HMODULE module_;
    FARPROC write_ = nullptr;
    FARPROC read_ = nullptr;
};

} // namespace tavrik::win32
