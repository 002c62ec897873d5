#include "platform/win32/win32_ports.h"

namespace tavrik::win32 {

namespace {

// The exports of DLPORTIO.dll: stdcall, the port as a 32-bit value.
using WritePortUshortFn = void(WINAPI*)(ULONG port, USHORT value);
using ReadPortUlongFn = ULONG(WINAPI*)(ULONG port);

// FARPROC is a generic function address; the detour through void(*)()
// tells the compiler the cast to the real signature is meant.
template <typename Fn>
Fn as(FARPROC p)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(p));
}

} // namespace

void X86PortInstructions::out8(uint16_t port, uint8_t value)
{
    asm volatile("outb %0, %1" : : "a"(value), "d"(port));
}

uint8_t X86PortInstructions::in8(uint16_t port)
{
    uint8_t value;
    asm volatile("inb %1, %0" : "=a"(value) : "d"(port));
    return value;
}

uint16_t X86PortInstructions::in16(uint16_t port)
{
    uint16_t value;
    asm volatile("inw %1, %0" : "=a"(value) : "d"(port));
    return value;
}

bool DlPortIoLibrary::has_export(std::string_view name)
{
    if (name == kWritePortUshortExport) {
        write_ = GetProcAddress(module_, kWritePortUshortExport.data());
        return write_ != nullptr;
    }
    if (name == kReadPortUlongExport) {
        read_ = GetProcAddress(module_, kReadPortUlongExport.data());
        return read_ != nullptr;
    }
    return false;
}

void DlPortIoLibrary::write_port_ushort(uint16_t port, uint16_t value)
{
    FARPROC fn = write_;
    write_ = nullptr;
    if (fn)
        as<WritePortUshortFn>(fn)(port, value);
}

uint32_t DlPortIoLibrary::read_port_ulong(uint16_t port)
{
    FARPROC fn = read_;
    read_ = nullptr;
    return fn ? as<ReadPortUlongFn>(fn)(port) : 0;
}

} // namespace tavrik::win32
