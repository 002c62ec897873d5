#include "platform/win32/win32_com.h"

#include <string_view>
#include <utility>

namespace tavrik::win32 {

namespace {

// The system's escape codes are macros under the same names as the
// requests, so the request is matched by its name.
DWORD escape_code(ComEscape request)
{
    const std::string_view name = escape_name(request);
    const std::pair<std::string_view, DWORD> codes[] = {
        {"SETRTS", SETRTS}, {"CLRRTS", CLRRTS},     {"SETDTR", SETDTR},
        {"CLRDTR", CLRDTR}, {"SETBREAK", SETBREAK}, {"CLRBREAK", CLRBREAK},
    };
    for (const auto& [n, code] : codes)
        if (n == name)
            return code;
    return 0;
}

} // namespace

Win32ComSystem::~Win32ComSystem()
{
    for (auto& p : ports_)
        if (p.handle != INVALID_HANDLE_VALUE)
            CloseHandle(p.handle);
}

Win32ComSystem::Port* Win32ComSystem::port(ComHandle h)
{
    if (h < 0 || static_cast<std::size_t>(h) >= ports_.size() ||
        ports_[static_cast<std::size_t>(h)].handle == INVALID_HANDLE_VALUE)
        return nullptr;
    return &ports_[static_cast<std::size_t>(h)];
}

ComHandle Win32ComSystem::open(const std::string& name)
{
    HANDLE handle = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return kInvalidComHandle;
    Port fresh;
    fresh.handle = handle;
    fresh.dcb.DCBlength = sizeof(DCB);
    for (std::size_t i = 0; i < ports_.size(); ++i) {
        if (ports_[i].handle == INVALID_HANDLE_VALUE) {
            ports_[i] = fresh;
            return static_cast<ComHandle>(i);
        }
    }
    ports_.push_back(fresh);
    return static_cast<ComHandle>(ports_.size() - 1);
}

bool Win32ComSystem::get_state(ComHandle h, ComSettings& out)
{
    Port* p = port(h);
    if (!p)
        return false;
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    if (!GetCommState(p->handle, &dcb))
        return false;
    p->dcb = dcb;
    out.BaudRate = dcb.BaudRate;
    out.ByteSize = dcb.ByteSize;
    out.Parity = static_cast<ComParity>(dcb.Parity);
    out.StopBits = static_cast<ComStopBits>(dcb.StopBits);
    return true;
}

bool Win32ComSystem::set_state(ComHandle h, const ComSettings& settings)
{
    Port* p = port(h);
    if (!p)
        return false;
    DCB dcb = p->dcb;
    dcb.BaudRate = settings.BaudRate;
    dcb.ByteSize = settings.ByteSize;
    dcb.Parity = static_cast<BYTE>(settings.Parity);
    dcb.StopBits = static_cast<BYTE>(settings.StopBits);
    if (!SetCommState(p->handle, &dcb))
        return false;
    p->dcb = dcb;
    return true;
}

bool Win32ComSystem::set_timeouts(ComHandle h, const ComTimeouts& t)
{
    Port* p = port(h);
    if (!p)
        return false;
    COMMTIMEOUTS ct{};
    ct.ReadIntervalTimeout = t.ReadIntervalTimeout;
    ct.ReadTotalTimeoutMultiplier = t.ReadTotalTimeoutMultiplier;
    ct.ReadTotalTimeoutConstant = t.ReadTotalTimeoutConstant;
    ct.WriteTotalTimeoutMultiplier = t.WriteTotalTimeoutMultiplier;
    ct.WriteTotalTimeoutConstant = t.WriteTotalTimeoutConstant;
    return SetCommTimeouts(p->handle, &ct) != 0;
}

bool Win32ComSystem::escape(ComHandle h, ComEscape request)
{
    Port* p = port(h);
    return p && EscapeCommFunction(p->handle, escape_code(request)) != 0;
}

bool Win32ComSystem::get_modem_status(ComHandle h, uint32_t& status)
{
    Port* p = port(h);
    DWORD value = 0;
    if (!p || !GetCommModemStatus(p->handle, &value))
        return false;
    status = value;
    return true;
}

bool Win32ComSystem::close(ComHandle h)
{
    Port* p = port(h);
    if (!p)
        return false;
    const bool ok = CloseHandle(p->handle) != 0;
    p->handle = INVALID_HANDLE_VALUE;
    return ok;
}

} // namespace tavrik::win32
