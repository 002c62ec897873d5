#include "platform/win32/port_claim.h"

#include <cstdio>

namespace tavrik::win32 {

namespace {

constexpr uint16_t kParallelBases[] = {0x278, 0x378, 0x3BC};

std::string hex4(uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value));
    return text;
}

enum class Opened { Created, HeldElsewhere, Failed };

// Creates the named object; it exists only while some program has it open,
// so finding it there means another program holds the port.
Opened create_claim(const std::string& name, HANDLE& handle)
{
    SetLastError(ERROR_SUCCESS);
    handle = CreateMutexA(nullptr, FALSE, name.c_str());
    const DWORD error = GetLastError();
    if (handle && error == ERROR_ALREADY_EXISTS) {
        CloseHandle(handle);
        handle = nullptr;
        return Opened::HeldElsewhere;
    }
    if (handle)
        return Opened::Created;
    // Another user's program made it, and this one may not open it.
    return error == ERROR_ACCESS_DENIED ? Opened::HeldElsewhere : Opened::Failed;
}

} // namespace

uint16_t parallel_port_base(uint16_t address)
{
    for (uint16_t base : kParallelBases)
        if (address >= base && address - base < 8)
            return base;
    return address;
}

std::string port_in_use_text(uint16_t base)
{
    return "The parallel port " + hex4(base) +
           " is held by another program, usually another Tavrik or Sondel: stop the program that uses "
           "the port.";
}

bool PortClaim::take(uint16_t base)
{
    release();
    base_ = base;
    // "Global\" makes the name one for every session of a Windows with
    // several users logged on; a system that does not know the prefix
    // refuses the name, and the plain one is the machine's there.
    const std::string name = "Tavrik port " + hex4(base);
    Opened opened = create_claim("Global\\" + name, handle_);
    if (opened == Opened::Failed)
        opened = create_claim(name, handle_);
    // A claim the system cannot make at all leaves the port to the program,
    // as it was before there were claims.
    held_ = opened != Opened::HeldElsewhere;
    refusal_ = held_ ? std::string() : port_in_use_text(base);
    return held_;
}

void PortClaim::release()
{
    if (handle_)
        CloseHandle(handle_);
    handle_ = nullptr;
    base_.reset();
    held_ = false;
}

} // namespace tavrik::win32
