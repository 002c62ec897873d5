#include "platform/win32/win32_os.h"

#include <windows.h>

namespace tavrik::win32 {

namespace {

static_assert(sizeof(OSVERSIONINFOEXA) == 156 && sizeof(OSVERSIONINFOA) == 148);

bool query_version(DWORD record_size, DWORD& platform)
{
    OSVERSIONINFOEXA info{};
    info.dwOSVersionInfoSize = record_size;
    if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info)))
        return false;
    platform = info.dwPlatformId;
    return true;
}

} // namespace

OsFamily windows_family()
{
    DWORD platform = 0;
    if (!query_version(sizeof(OSVERSIONINFOEXA), platform) &&
        !query_version(sizeof(OSVERSIONINFOA), platform))
        return OsFamily::Unknown;
    switch (platform) {
    case VER_PLATFORM_WIN32_WINDOWS: return OsFamily::Win9x;
    case VER_PLATFORM_WIN32_NT: return OsFamily::NT;
    default: return OsFamily::Unknown;
    }
}

std::optional<std::string> Win32Os::current_directory()
{
    char buf[MAX_PATH];
    const DWORD n = GetCurrentDirectoryA(MAX_PATH, buf);
    if (n == 0 || n >= MAX_PATH)
        return std::nullopt;
    return std::string(buf, n);
}

std::string Win32Os::machine_name()
{
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof name;
    if (!GetComputerNameA(name, &size))
        return {};
    return std::string(name, size);
}

std::string Win32Os::beside_program(const std::string& name)
{
    char path[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return {};
    std::string folder(path, n);
    const auto slash = folder.find_last_of("\\/");
    if (slash == std::string::npos)
        return {};
    return folder.substr(0, slash + 1) + name;
}

bool Win32Os::set_current_directory(const std::string& dir)
{
    return SetCurrentDirectoryA(dir.c_str()) != 0;
}

PortDriverLibrary* Win32Os::load_port_driver(const std::string& name)
{
    if (!driver_) {
        HMODULE module = LoadLibraryA(name.c_str());
        if (!module)
            return nullptr;
        driver_ = std::make_unique<DlPortIoLibrary>(module);
        claimed_driver_ = std::make_unique<ClaimedPortDriver>(*driver_, claim_);
    }
    return claimed_driver_.get();
}

} // namespace tavrik::win32
