// Stand-ins for the system functions that the C++ runtime (mostly
// std::filesystem and the file streams) imports but that Windows 95/98/Me
// either lack (GetFileSizeEx, CreateHardLinkW, the volume enumeration, the
// 64-bit-time stat functions of newer msvcrt.dll) or export only as stubs
// that fail (the kernel32 W functions, the wide msvcrt file functions).
//
// The linker takes the import pointers (__imp__Name@n) and the direct call
// symbols from this object instead of from the import libraries, so these
// names never reach the import table and the programs start on the 9x
// family. On the NT family each stand-in looks the real function up by name
// at first use and calls it: there the programs do what they did before. On
// the 9x family, or where the real function is missing, the stand-in does the
// same with the ANSI functions every Win32 system has, converting paths
// through the ANSI code page (a name the code page cannot spell is refused,
// never replaced by one with '?' in it). Hard links and volume enumeration
// fail there with ERROR_CALL_NOT_IMPLEMENTED, as on those systems.
//
// tests/win32/win98_imports.txt lists what the programs may import; the test
// windows_imports checks the import tables against it.
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <sys/stat.h>

namespace {

// A looked-up address as the function it is (through the generic function
// type, which converts to every other).
template <class F> F as_function(FARPROC proc)
{
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(proc));
}

bool nt_family() { return (GetVersion() & 0x80000000u) == 0; }

// A function of a DLL the program has loaded, looked up once. It is found on
// the NT family only: the 9x systems export many of these names as failing
// stubs.
class RealFunction {
public:
    constexpr RealFunction(const char* dll, const char* name) : dll_(dll), name_(name) {}

    template <class F> F get()
    {
        // Plain atomics, no guarded static: the runtime's locks themselves
        // come through CreateSemaphoreW below.
        if (state_.load(std::memory_order_acquire) == 0) {
            FARPROC found = nullptr;
            if (nt_family()) {
                if (HMODULE module = GetModuleHandleA(dll_))
                    found = GetProcAddress(module, name_);
            }
            proc_.store(found, std::memory_order_relaxed);
            state_.store(1, std::memory_order_release);
        }
        return as_function<F>(proc_.load(std::memory_order_relaxed));
    }

private:
    const char* dll_;
    const char* name_;
    std::atomic<FARPROC> proc_{nullptr};
    std::atomic<int> state_{0};
};

// A function of the program's msvcrt.dll that every version has (the ANSI
// ones the 9x fallbacks use), looked up on any system.
template <class F> F crt_function(const char* name)
{
    HMODULE module = GetModuleHandleA("msvcrt.dll");
    return module ? as_function<F>(GetProcAddress(module, name)) : nullptr;
}

// A wide string in the ANSI code page; false when it has a character the
// code page lacks.
bool to_ansi(const wchar_t* wide, std::string& out)
{
    out.clear();
    if (!wide)
        return false;
    const int size = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return false;
    out.resize(static_cast<size_t>(size));
    BOOL lossy = FALSE;
    if (WideCharToMultiByte(CP_ACP, 0, wide, -1, out.data(), size, nullptr, &lossy) != size || lossy)
        return false;
    out.pop_back();
    return true;
}

std::wstring to_wide(const char* ansi)
{
    std::wstring out;
    const int size = MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
    if (size <= 0)
        return out;
    out.resize(static_cast<size_t>(size));
    MultiByteToWideChar(CP_ACP, 0, ansi, -1, out.data(), size);
    out.pop_back();
    return out;
}

// The Win32 convention for a result copied into the caller's buffer: the
// length without the zero when it fits, else the size it needs.
DWORD copy_out(const std::wstring& text, LPWSTR buffer, DWORD size)
{
    const DWORD need = static_cast<DWORD>(text.size()) + 1;
    if (!buffer || size < need)
        return need;
    std::memcpy(buffer, text.c_str(), need * sizeof(wchar_t));
    return need - 1;
}

// The C runtime's convention for _wgetcwd and _wfullpath: a buffer of its
// own (malloc) when the caller gives none, ERANGE when the caller's is short.
wchar_t* crt_copy_out(const std::wstring& text, wchar_t* buffer, size_t size)
{
    const size_t need = text.size() + 1;
    if (!buffer) {
        buffer = static_cast<wchar_t*>(std::malloc((need > size ? need : size) * sizeof(wchar_t)));
        if (!buffer) {
            errno = ENOMEM;
            return nullptr;
        }
    } else if (size < need) {
        errno = ERANGE;
        return nullptr;
    }
    std::memcpy(buffer, text.c_str(), need * sizeof(wchar_t));
    return buffer;
}

template <class T> T refuse_name(T result)
{
    SetLastError(ERROR_INVALID_NAME);
    return result;
}

template <class T> T not_implemented(T result)
{
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return result;
}

int crt_refuse_name()
{
    errno = ENOENT;
    return -1;
}

int crt_missing()
{
    errno = ENOSYS;
    return -1;
}

// ANSI(name in the ANSI code page, rest...), or `refused` with
// ERROR_INVALID_NAME for a name the code page cannot spell.
template <class R, class Ansi, class... Rest> R call_ansi(R refused, Ansi ansi, LPCWSTR name, Rest... rest)
{
    std::string a;
    if (!to_ansi(name, a))
        return refuse_name(refused);
    return ansi(a.c_str(), rest...);
}

// The same for an ANSI function of msvcrt.dll that answers 0 or -1 and errno.
template <class... Rest> int call_crt_ansi(const char* ansi_name, const wchar_t* name, Rest... rest)
{
    auto ansi = crt_function<int(__cdecl*)(const char*, Rest...)>(ansi_name);
    if (!ansi)
        return crt_missing();
    std::string a;
    if (!to_ansi(name, a))
        return crt_refuse_name();
    return ansi(a.c_str(), rest...);
}

// msvcrt.dll 6's stat record: 64-bit size, 32-bit times.
struct Stati64 {
    _dev_t st_dev;
    _ino_t st_ino;
    unsigned short st_mode;
    short st_nlink;
    short st_uid;
    short st_gid;
    _dev_t st_rdev;
    long long st_size;
    long st_atime;
    long st_mtime;
    long st_ctime;
};
static_assert(sizeof(Stati64) == 48, "msvcrt's struct _stati64");
static_assert(sizeof(struct _stat64) == 56, "msvcrt's struct _stat64");

void widen(const Stati64& from, struct _stat64* to)
{
    to->st_dev = from.st_dev;
    to->st_ino = from.st_ino;
    to->st_mode = from.st_mode;
    to->st_nlink = from.st_nlink;
    to->st_uid = from.st_uid;
    to->st_gid = from.st_gid;
    to->st_rdev = from.st_rdev;
    to->st_size = from.st_size;
    to->st_atime = from.st_atime;
    to->st_mtime = from.st_mtime;
    to->st_ctime = from.st_ctime;
}

// A stat function of msvcrt.dll 6 called, its record widened to _stat64.
template <class Arg> int stat_widened(int(__cdecl* stat)(Arg, Stati64*), Arg arg, struct _stat64* st)
{
    if (!stat)
        return crt_missing();
    Stati64 narrow{};
    const int result = stat(arg, &narrow);
    if (result == 0)
        widen(narrow, st);
    return result;
}

// msvcrt.dll 6's _finddata_t: 32-bit times and size, an ANSI name.
struct FindDataA {
    unsigned attrib;
    long time_create;
    long time_access;
    long time_write;
    unsigned long size;
    char name[260];
};
static_assert(sizeof(FindDataA) == 280, "msvcrt's struct _finddata_t");
static_assert(sizeof(struct _wfinddata32_t) == 540, "msvcrt's struct _wfinddata_t");

int widen(const FindDataA& from, struct _wfinddata32_t* to)
{
    const std::wstring name = to_wide(from.name);
    if (name.size() >= sizeof to->name / sizeof to->name[0]) {
        errno = ENOENT;
        return -1;
    }
    to->attrib = from.attrib;
    to->time_create = from.time_create;
    to->time_access = from.time_access;
    to->time_write = from.time_write;
    to->size = from.size;
    std::memcpy(to->name, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
    return 0;
}

} // namespace

// Each stand-in has the assembler name of the function it replaces (stdcall
// names carry @ and the size of the arguments) and a pointer under the import
// pointer's name, for callers declared dllimport.
#define TAVRIK_STAND_IN(symbol, function)                                                           \
    extern "C" {                                                                                    \
    void* tavrik_imp_##function asm("__imp_" symbol) = reinterpret_cast<void*>(&function);          \
    }

// ---- KERNEL32 ----------------------------------------------------------------

extern "C" HANDLE WINAPI win9x_CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                          DWORD disposition, DWORD flags, HANDLE templ) asm("_CreateFileW@28");
HANDLE WINAPI win9x_CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                DWORD disposition, DWORD flags, HANDLE templ)
{
    static RealFunction real("kernel32.dll", "CreateFileW");
    if (auto f = real.get<decltype(&win9x_CreateFileW)>())
        return f(name, access, share, security, disposition, flags, templ);
    return call_ansi(INVALID_HANDLE_VALUE, CreateFileA, name, access, share, security, disposition, flags, templ);
}
TAVRIK_STAND_IN("_CreateFileW@28", win9x_CreateFileW)

extern "C" BOOL WINAPI win9x_CreateHardLinkW(LPCWSTR link, LPCWSTR target, LPSECURITY_ATTRIBUTES security)
    asm("_CreateHardLinkW@12");
BOOL WINAPI win9x_CreateHardLinkW(LPCWSTR link, LPCWSTR target, LPSECURITY_ATTRIBUTES security)
{
    static RealFunction real("kernel32.dll", "CreateHardLinkW");
    if (auto f = real.get<decltype(&win9x_CreateHardLinkW)>())
        return f(link, target, security);
    return not_implemented(FALSE);
}
TAVRIK_STAND_IN("_CreateHardLinkW@12", win9x_CreateHardLinkW)

extern "C" HANDLE WINAPI win9x_CreateSemaphoreW(LPSECURITY_ATTRIBUTES security, LONG initial, LONG maximum,
                                               LPCWSTR name) asm("_CreateSemaphoreW@16");
HANDLE WINAPI win9x_CreateSemaphoreW(LPSECURITY_ATTRIBUTES security, LONG initial, LONG maximum, LPCWSTR name)
{
    static RealFunction real("kernel32.dll", "CreateSemaphoreW");
    if (auto f = real.get<decltype(&win9x_CreateSemaphoreW)>())
        return f(security, initial, maximum, name);
    if (!name)
        return CreateSemaphoreA(security, initial, maximum, nullptr);
    std::string a;
    if (!to_ansi(name, a))
        return refuse_name(HANDLE{});
    return CreateSemaphoreA(security, initial, maximum, a.c_str());
}
TAVRIK_STAND_IN("_CreateSemaphoreW@16", win9x_CreateSemaphoreW)

extern "C" BOOL WINAPI win9x_DeleteFileW(LPCWSTR name) asm("_DeleteFileW@4");
BOOL WINAPI win9x_DeleteFileW(LPCWSTR name)
{
    static RealFunction real("kernel32.dll", "DeleteFileW");
    if (auto f = real.get<decltype(&win9x_DeleteFileW)>())
        return f(name);
    return call_ansi(FALSE, DeleteFileA, name);
}
TAVRIK_STAND_IN("_DeleteFileW@4", win9x_DeleteFileW)

extern "C" HANDLE WINAPI win9x_FindFirstVolumeW(LPWSTR name, DWORD size) asm("_FindFirstVolumeW@8");
HANDLE WINAPI win9x_FindFirstVolumeW(LPWSTR name, DWORD size)
{
    static RealFunction real("kernel32.dll", "FindFirstVolumeW");
    if (auto f = real.get<decltype(&win9x_FindFirstVolumeW)>())
        return f(name, size);
    return not_implemented(INVALID_HANDLE_VALUE);
}
TAVRIK_STAND_IN("_FindFirstVolumeW@8", win9x_FindFirstVolumeW)

extern "C" BOOL WINAPI win9x_FindNextVolumeW(HANDLE find, LPWSTR name, DWORD size) asm("_FindNextVolumeW@12");
BOOL WINAPI win9x_FindNextVolumeW(HANDLE find, LPWSTR name, DWORD size)
{
    static RealFunction real("kernel32.dll", "FindNextVolumeW");
    if (auto f = real.get<decltype(&win9x_FindNextVolumeW)>())
        return f(find, name, size);
    return not_implemented(FALSE);
}
TAVRIK_STAND_IN("_FindNextVolumeW@12", win9x_FindNextVolumeW)

extern "C" BOOL WINAPI win9x_FindVolumeClose(HANDLE find) asm("_FindVolumeClose@4");
BOOL WINAPI win9x_FindVolumeClose(HANDLE find)
{
    static RealFunction real("kernel32.dll", "FindVolumeClose");
    if (auto f = real.get<decltype(&win9x_FindVolumeClose)>())
        return f(find);
    return not_implemented(FALSE);
}
TAVRIK_STAND_IN("_FindVolumeClose@4", win9x_FindVolumeClose)

extern "C" BOOL WINAPI win9x_GetDiskFreeSpaceExW(LPCWSTR dir, PULARGE_INTEGER caller_free, PULARGE_INTEGER total,
                                                PULARGE_INTEGER total_free) asm("_GetDiskFreeSpaceExW@16");
BOOL WINAPI win9x_GetDiskFreeSpaceExW(LPCWSTR dir, PULARGE_INTEGER caller_free, PULARGE_INTEGER total,
                                      PULARGE_INTEGER total_free)
{
    static RealFunction real("kernel32.dll", "GetDiskFreeSpaceExW");
    if (auto f = real.get<decltype(&win9x_GetDiskFreeSpaceExW)>())
        return f(dir, caller_free, total, total_free);
    // The ANSI form came with Windows 95 OSR2: looked up, not imported.
    using Ansi = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    auto ansi = kernel ? as_function<Ansi>(GetProcAddress(kernel, "GetDiskFreeSpaceExA")) : nullptr;
    if (!ansi)
        return not_implemented(FALSE);
    std::string a;
    if (dir && !to_ansi(dir, a))
        return refuse_name(FALSE);
    return ansi(dir ? a.c_str() : nullptr, caller_free, total, total_free);
}
TAVRIK_STAND_IN("_GetDiskFreeSpaceExW@16", win9x_GetDiskFreeSpaceExW)

// GetEnvironmentVariableW through the ANSI function: 0 when the variable is
// not set or its name cannot be spelt in the code page.
static DWORD environment_variable_from_ansi(LPCWSTR name, LPWSTR buffer, DWORD size)
{
    std::string a;
    if (!to_ansi(name, a)) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    std::string value(MAX_PATH, '\0');
    DWORD n = GetEnvironmentVariableA(a.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n >= value.size()) {
        value.resize(n);
        n = GetEnvironmentVariableA(a.c_str(), value.data(), static_cast<DWORD>(value.size()));
    }
    if (n == 0 || n >= value.size())
        return 0;
    value.resize(n);
    return copy_out(to_wide(value.c_str()), buffer, size);
}

extern "C" DWORD WINAPI win9x_GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size)
    asm("_GetEnvironmentVariableW@12");
DWORD WINAPI win9x_GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size)
{
    static RealFunction real("kernel32.dll", "GetEnvironmentVariableW");
    auto f = real.get<decltype(&win9x_GetEnvironmentVariableW)>();
    return f ? f(name, buffer, size) : environment_variable_from_ansi(name, buffer, size);
}
TAVRIK_STAND_IN("_GetEnvironmentVariableW@12", win9x_GetEnvironmentVariableW)

extern "C" DWORD WINAPI win9x_GetFileAttributesW(LPCWSTR name) asm("_GetFileAttributesW@4");
DWORD WINAPI win9x_GetFileAttributesW(LPCWSTR name)
{
    static RealFunction real("kernel32.dll", "GetFileAttributesW");
    if (auto f = real.get<decltype(&win9x_GetFileAttributesW)>())
        return f(name);
    return call_ansi(INVALID_FILE_ATTRIBUTES, GetFileAttributesA, name);
}
TAVRIK_STAND_IN("_GetFileAttributesW@4", win9x_GetFileAttributesW)

extern "C" BOOL WINAPI win9x_GetFileSizeEx(HANDLE file, PLARGE_INTEGER size) asm("_GetFileSizeEx@8");
BOOL WINAPI win9x_GetFileSizeEx(HANDLE file, PLARGE_INTEGER size)
{
    static RealFunction real("kernel32.dll", "GetFileSizeEx");
    if (auto f = real.get<decltype(&win9x_GetFileSizeEx)>())
        return f(file, size);
    DWORD high = 0;
    const DWORD low = GetFileSize(file, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        return FALSE;
    size->LowPart = low;
    size->HighPart = static_cast<LONG>(high);
    return TRUE;
}
TAVRIK_STAND_IN("_GetFileSizeEx@8", win9x_GetFileSizeEx)

extern "C" DWORD WINAPI win9x_GetFullPathNameW(LPCWSTR name, DWORD size, LPWSTR buffer, LPWSTR* file_part)
    asm("_GetFullPathNameW@16");
DWORD WINAPI win9x_GetFullPathNameW(LPCWSTR name, DWORD size, LPWSTR buffer, LPWSTR* file_part)
{
    static RealFunction real("kernel32.dll", "GetFullPathNameW");
    if (auto f = real.get<decltype(&win9x_GetFullPathNameW)>())
        return f(name, size, buffer, file_part);
    std::string a;
    if (!to_ansi(name, a))
        return refuse_name(DWORD{0});
    std::string full(MAX_PATH, '\0');
    DWORD n = GetFullPathNameA(a.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n >= full.size()) {
        full.resize(n);
        n = GetFullPathNameA(a.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    if (n == 0 || n >= full.size())
        return 0;
    full.resize(n);
    const std::wstring wide = to_wide(full.c_str());
    const DWORD result = copy_out(wide, buffer, size);
    if (file_part && result < size) {
        const size_t slash = wide.find_last_of(L"\\/");
        const size_t start = slash == std::wstring::npos ? 0 : slash + 1;
        *file_part = start < wide.size() ? buffer + start : nullptr;
    }
    return result;
}
TAVRIK_STAND_IN("_GetFullPathNameW@16", win9x_GetFullPathNameW)

extern "C" HMODULE WINAPI win9x_GetModuleHandleW(LPCWSTR name) asm("_GetModuleHandleW@4");
HMODULE WINAPI win9x_GetModuleHandleW(LPCWSTR name)
{
    static RealFunction real("kernel32.dll", "GetModuleHandleW");
    if (auto f = real.get<decltype(&win9x_GetModuleHandleW)>())
        return f(name);
    return name ? call_ansi(HMODULE{}, GetModuleHandleA, name) : GetModuleHandleA(nullptr);
}
TAVRIK_STAND_IN("_GetModuleHandleW@4", win9x_GetModuleHandleW)

extern "C" DWORD WINAPI win9x_GetTempPathW(DWORD size, LPWSTR buffer) asm("_GetTempPathW@8");
DWORD WINAPI win9x_GetTempPathW(DWORD size, LPWSTR buffer)
{
    static RealFunction real("kernel32.dll", "GetTempPathW");
    if (auto f = real.get<decltype(&win9x_GetTempPathW)>())
        return f(size, buffer);
    std::string path(MAX_PATH + 1, '\0');
    const DWORD n = GetTempPathA(static_cast<DWORD>(path.size()), path.data());
    if (n == 0 || n >= path.size())
        return 0;
    path.resize(n);
    return copy_out(to_wide(path.c_str()), buffer, size);
}
TAVRIK_STAND_IN("_GetTempPathW@8", win9x_GetTempPathW)

extern "C" BOOL WINAPI win9x_GetVolumeInformationW(LPCWSTR root, LPWSTR volume, DWORD volume_size, LPDWORD serial,
                                                  LPDWORD max_component, LPDWORD fs_flags, LPWSTR fs_name,
                                                  DWORD fs_name_size) asm("_GetVolumeInformationW@32");
BOOL WINAPI win9x_GetVolumeInformationW(LPCWSTR root, LPWSTR volume, DWORD volume_size, LPDWORD serial,
                                        LPDWORD max_component, LPDWORD fs_flags, LPWSTR fs_name, DWORD fs_name_size)
{
    static RealFunction real("kernel32.dll", "GetVolumeInformationW");
    if (auto f = real.get<decltype(&win9x_GetVolumeInformationW)>())
        return f(root, volume, volume_size, serial, max_component, fs_flags, fs_name, fs_name_size);
    // Only the free-space check of the C library's ftruncate64 asks for
    // it, after enumerating volumes, which the 9x family cannot do.
    return not_implemented(FALSE);
}
TAVRIK_STAND_IN("_GetVolumeInformationW@32", win9x_GetVolumeInformationW)

extern "C" BOOL WINAPI win9x_IsDBCSLeadByteEx(UINT code_page, BYTE c) asm("_IsDBCSLeadByteEx@8");
BOOL WINAPI win9x_IsDBCSLeadByteEx(UINT code_page, BYTE c)
{
    static RealFunction real("kernel32.dll", "IsDBCSLeadByteEx");
    if (auto f = real.get<decltype(&win9x_IsDBCSLeadByteEx)>())
        return f(code_page, c);
    CPINFO info;
    if (!GetCPInfo(code_page, &info))
        return FALSE;
    for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2) {
        if (c >= info.LeadByte[i] && c <= info.LeadByte[i + 1])
            return TRUE;
    }
    return FALSE;
}
TAVRIK_STAND_IN("_IsDBCSLeadByteEx@8", win9x_IsDBCSLeadByteEx)

extern "C" HMODULE WINAPI win9x_LoadLibraryW(LPCWSTR name) asm("_LoadLibraryW@4");
HMODULE WINAPI win9x_LoadLibraryW(LPCWSTR name)
{
    static RealFunction real("kernel32.dll", "LoadLibraryW");
    if (auto f = real.get<decltype(&win9x_LoadLibraryW)>())
        return f(name);
    return call_ansi(HMODULE{}, LoadLibraryA, name);
}
TAVRIK_STAND_IN("_LoadLibraryW@4", win9x_LoadLibraryW)

extern "C" BOOL WINAPI win9x_MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) asm("_MoveFileExW@12");
BOOL WINAPI win9x_MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    static RealFunction real("kernel32.dll", "MoveFileExW");
    if (auto f = real.get<decltype(&win9x_MoveFileExW)>())
        return f(from, to, flags);
    if ((flags & MOVEFILE_DELAY_UNTIL_REBOOT) || !to)
        return not_implemented(FALSE);
    std::string a_from;
    std::string a_to;
    if (!to_ansi(from, a_from) || !to_ansi(to, a_to))
        return refuse_name(FALSE);
    if (MoveFileA(a_from.c_str(), a_to.c_str()))
        return TRUE;
    const DWORD error = GetLastError();
    const bool exists = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
    if (!(flags & MOVEFILE_REPLACE_EXISTING) || !exists)
        return FALSE;
    // The 9x family cannot replace a file in one step: the old file goes
    // first. Should the move then fail, the data is still under the old name.
    const DWORD target = GetFileAttributesA(a_to.c_str());
    if (target != INVALID_FILE_ATTRIBUTES && (target & FILE_ATTRIBUTE_DIRECTORY)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!DeleteFileA(a_to.c_str()))
        return FALSE;
    return MoveFileA(a_from.c_str(), a_to.c_str());
}
TAVRIK_STAND_IN("_MoveFileExW@12", win9x_MoveFileExW)

extern "C" BOOL WINAPI win9x_RemoveDirectoryW(LPCWSTR name) asm("_RemoveDirectoryW@4");
BOOL WINAPI win9x_RemoveDirectoryW(LPCWSTR name)
{
    static RealFunction real("kernel32.dll", "RemoveDirectoryW");
    if (auto f = real.get<decltype(&win9x_RemoveDirectoryW)>())
        return f(name);
    return call_ansi(FALSE, RemoveDirectoryA, name);
}
TAVRIK_STAND_IN("_RemoveDirectoryW@4", win9x_RemoveDirectoryW)

// ---- msvcrt ------------------------------------------------------------------
// The 64-bit-time functions came with msvcrt.dll 7 (Windows XP); the wide file
// functions of older versions call the W functions the 9x family lacks.

extern "C" int __cdecl win9x_fstat64(int fd, struct _stat64* st) asm("__fstat64");
int __cdecl win9x_fstat64(int fd, struct _stat64* st)
{
    static RealFunction real("msvcrt.dll", "_fstat64");
    if (auto f = real.get<decltype(&win9x_fstat64)>())
        return f(fd, st);
    return stat_widened(crt_function<int(__cdecl*)(int, Stati64*)>("_fstati64"), fd, st);
}
TAVRIK_STAND_IN("__fstat64", win9x_fstat64)

extern "C" int __cdecl win9x_wstat64(const wchar_t* name, struct _stat64* st) asm("__wstat64");
int __cdecl win9x_wstat64(const wchar_t* name, struct _stat64* st)
{
    static RealFunction real("msvcrt.dll", "_wstat64");
    if (auto f = real.get<decltype(&win9x_wstat64)>())
        return f(name, st);
    if (nt_family()) {
        // msvcrt.dll 6 on the NT family: the wide function of its own kind.
        if (auto wstati64 = crt_function<int(__cdecl*)(const wchar_t*, Stati64*)>("_wstati64"))
            return stat_widened(wstati64, name, st);
    }
    std::string a;
    if (!to_ansi(name, a))
        return crt_refuse_name();
    return stat_widened(crt_function<int(__cdecl*)(const char*, Stati64*)>("_stati64"), a.c_str(), st);
}
TAVRIK_STAND_IN("__wstat64", win9x_wstat64)

extern "C" int __cdecl win9x_wchmod(const wchar_t* name, int mode) asm("__wchmod");
int __cdecl win9x_wchmod(const wchar_t* name, int mode)
{
    static RealFunction real("msvcrt.dll", "_wchmod");
    if (auto f = real.get<decltype(&win9x_wchmod)>())
        return f(name, mode);
    return call_crt_ansi("_chmod", name, mode);
}
TAVRIK_STAND_IN("__wchmod", win9x_wchmod)

extern "C" int __cdecl win9x_wchdir(const wchar_t* name) asm("__wchdir");
int __cdecl win9x_wchdir(const wchar_t* name)
{
    static RealFunction real("msvcrt.dll", "_wchdir");
    if (auto f = real.get<decltype(&win9x_wchdir)>())
        return f(name);
    return call_crt_ansi("_chdir", name);
}
TAVRIK_STAND_IN("__wchdir", win9x_wchdir)

extern "C" int __cdecl win9x_wmkdir(const wchar_t* name) asm("__wmkdir");
int __cdecl win9x_wmkdir(const wchar_t* name)
{
    static RealFunction real("msvcrt.dll", "_wmkdir");
    if (auto f = real.get<decltype(&win9x_wmkdir)>())
        return f(name);
    return call_crt_ansi("_mkdir", name);
}
TAVRIK_STAND_IN("__wmkdir", win9x_wmkdir)

extern "C" int __cdecl win9x_wutime32(const wchar_t* name, void* times) asm("__wutime32");
int __cdecl win9x_wutime32(const wchar_t* name, void* times)
{
    // msvcrt's _wutime and _utime take the record of two 32-bit times.
    static RealFunction real("msvcrt.dll", "_wutime");
    if (auto f = real.get<decltype(&win9x_wutime32)>())
        return f(name, times);
    return call_crt_ansi("_utime", name, times);
}
TAVRIK_STAND_IN("__wutime32", win9x_wutime32)

extern "C" int __cdecl win9x_wopen(const wchar_t* name, int flags, ...) asm("__wopen");
int __cdecl win9x_wopen(const wchar_t* name, int flags, ...)
{
    int mode = 0;
    if (flags & _O_CREAT) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, int);
        va_end(args);
    }
    static RealFunction real("msvcrt.dll", "_wopen");
    if (auto f = real.get<decltype(&win9x_wopen)>())
        return f(name, flags, mode);
    // _open reads its mode as the int after the flags.
    return call_crt_ansi("_open", name, flags, mode);
}
TAVRIK_STAND_IN("__wopen", win9x_wopen)

extern "C" FILE* __cdecl win9x_wfopen(const wchar_t* name, const wchar_t* mode) asm("__wfopen");
FILE* __cdecl win9x_wfopen(const wchar_t* name, const wchar_t* mode)
{
    static RealFunction real("msvcrt.dll", "_wfopen");
    if (auto f = real.get<decltype(&win9x_wfopen)>())
        return f(name, mode);
    auto fopen = crt_function<FILE*(__cdecl*)(const char*, const char*)>("fopen");
    std::string a;
    std::string a_mode;
    if (!fopen || !to_ansi(name, a) || !to_ansi(mode, a_mode)) {
        errno = fopen ? ENOENT : ENOSYS;
        return nullptr;
    }
    return fopen(a.c_str(), a_mode.c_str());
}
TAVRIK_STAND_IN("__wfopen", win9x_wfopen)

extern "C" wchar_t* __cdecl win9x_wgetcwd(wchar_t* buffer, int size) asm("__wgetcwd");
wchar_t* __cdecl win9x_wgetcwd(wchar_t* buffer, int size)
{
    static RealFunction real("msvcrt.dll", "_wgetcwd");
    if (auto f = real.get<decltype(&win9x_wgetcwd)>())
        return f(buffer, size);
    char cwd[MAX_PATH + 1];
    const DWORD n = GetCurrentDirectoryA(sizeof cwd, cwd);
    if (n == 0 || n >= sizeof cwd) {
        errno = ENOENT;
        return nullptr;
    }
    return crt_copy_out(to_wide(cwd), buffer, size < 0 ? 0 : static_cast<size_t>(size));
}
TAVRIK_STAND_IN("__wgetcwd", win9x_wgetcwd)

extern "C" wchar_t* __cdecl win9x_wfullpath(wchar_t* buffer, const wchar_t* name, size_t size) asm("__wfullpath");
wchar_t* __cdecl win9x_wfullpath(wchar_t* buffer, const wchar_t* name, size_t size)
{
    static RealFunction real("msvcrt.dll", "_wfullpath");
    if (auto f = real.get<decltype(&win9x_wfullpath)>())
        return f(buffer, name, size);
    auto fullpath = crt_function<char*(__cdecl*)(char*, const char*, size_t)>("_fullpath");
    std::string a;
    if (!fullpath || !to_ansi(name, a)) {
        errno = fullpath ? ENOENT : ENOSYS;
        return nullptr;
    }
    char full[MAX_PATH + 1];
    if (!fullpath(full, a.c_str(), sizeof full))
        return nullptr;
    return crt_copy_out(to_wide(full), buffer, size);
}
TAVRIK_STAND_IN("__wfullpath", win9x_wfullpath)

extern "C" intptr_t __cdecl win9x_wfindfirst32(const wchar_t* pattern, struct _wfinddata32_t* data)
    asm("__wfindfirst32");
intptr_t __cdecl win9x_wfindfirst32(const wchar_t* pattern, struct _wfinddata32_t* data)
{
    static RealFunction real("msvcrt.dll", "_wfindfirst");
    if (auto f = real.get<decltype(&win9x_wfindfirst32)>())
        return f(pattern, data);
    auto findfirst = crt_function<intptr_t(__cdecl*)(const char*, FindDataA*)>("_findfirst");
    auto findclose = crt_function<int(__cdecl*)(intptr_t)>("_findclose");
    if (!findfirst || !findclose)
        return crt_missing();
    std::string a;
    if (!to_ansi(pattern, a))
        return crt_refuse_name();
    FindDataA found{};
    const intptr_t handle = findfirst(a.c_str(), &found);
    if (handle != -1 && widen(found, data) != 0) {
        findclose(handle);
        return -1;
    }
    return handle;
}
TAVRIK_STAND_IN("__wfindfirst32", win9x_wfindfirst32)

extern "C" int __cdecl win9x_wfindnext32(intptr_t handle, struct _wfinddata32_t* data) asm("__wfindnext32");
int __cdecl win9x_wfindnext32(intptr_t handle, struct _wfinddata32_t* data)
{
    static RealFunction real("msvcrt.dll", "_wfindnext");
    if (auto f = real.get<decltype(&win9x_wfindnext32)>())
        return f(handle, data);
    auto findnext = crt_function<int(__cdecl*)(intptr_t, FindDataA*)>("_findnext");
    if (!findnext)
        return crt_missing();
    FindDataA found{};
    const int result = findnext(handle, &found);
    return result == 0 ? widen(found, data) : result;
}
TAVRIK_STAND_IN("__wfindnext32", win9x_wfindnext32)
