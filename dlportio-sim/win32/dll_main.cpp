// The simulated DLPORTIO.dll: the exports DlPortWritePortUshort and
// DlPortReadPortUlong (stdcall, found by these names), and on the 9x family
// the port instructions of the process carried out on the same bench. The
// programs load it like the real library and do not know it is simulated.
//
// The bench is set up at the first access, outside the loader's lock. A
// problem with the settings or the chip is shown once in a message box and
// written to the log; the socket is then empty, so the program reports that
// it finds no device. The log "dlportio-sim.log" beside the DLL tells, at
// the end of the process, how the program reached the ports.
#include <cstdio>
#include <string>

#include "dlportio-sim/port_instruction.h"
#include "dlportio-sim/sim_dll.h"

// After the bench's headers: the Windows headers define macros named like
// the bench's COM requests.
#include <windows.h>

namespace {

using tavrik::simdll::SimDll;

SimDll* g_dll = nullptr;
std::string g_folder;
LARGE_INTEGER g_frequency{};
LARGE_INTEGER g_last{};
bool g_set_up = false;

constexpr const char* kCaption = "DLPORTIO.dll (simulated)";

std::string module_folder(HMODULE module)
{
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
    std::string p(path, n);
    const auto slash = p.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

void write_log(const std::string& text)
{
    if (std::FILE* f = std::fopen((g_folder + "\\dlportio-sim.log").c_str(), "ab")) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
}

SimDll& dll()
{
    if (!g_set_up) {
        g_set_up = true;
        g_dll = new SimDll;
        const std::string problem = g_dll->set_up(g_folder);
        if (!problem.empty()) {
            write_log(problem);
            MessageBoxA(nullptr, problem.c_str(), kCaption, MB_OK | MB_ICONWARNING);
        }
        QueryPerformanceFrequency(&g_frequency);
        QueryPerformanceCounter(&g_last);
    }
    // The bench keeps pace with real time.
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    const long long ticks = now.QuadPart - g_last.QuadPart;
    g_last = now;
    if (ticks > 0 && g_frequency.QuadPart > 0)
        g_dll->pass_real_time(static_cast<uint64_t>(ticks * 1000000000LL / g_frequency.QuadPart));
    return *g_dll;
}

bool windows_9x()
{
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    return GetVersionExA(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}

// A port instruction the processor refused: carried out on the bench, and
// the program goes on after it.
LONG CALLBACK port_instruction_handler(EXCEPTION_POINTERS* e)
{
    const DWORD code = e->ExceptionRecord->ExceptionCode;
    if (code != EXCEPTION_PRIV_INSTRUCTION && code != EXCEPTION_ACCESS_VIOLATION)
        return EXCEPTION_CONTINUE_SEARCH;
    CONTEXT* c = e->ContextRecord;
    const auto* ip = reinterpret_cast<const uint8_t*>(c->Eip);
    const auto p = tavrik::simdll::decode_port_instruction(ip, 3);
    if (!p)
        return EXCEPTION_CONTINUE_SEARCH;
    const auto port = static_cast<uint16_t>(p->port_in_dx ? (c->Edx & 0xFFFF) : p->port);
    if (p->input) {
        const uint32_t value = dll().in(port, p->width);
        const uint32_t keep = p->width == 8 ? 0xFFFFFF00u : p->width == 16 ? 0xFFFF0000u : 0u;
        c->Eax = (c->Eax & keep) | value;
    } else {
        dll().out(port, c->Eax, p->width);
    }
    c->Eip += static_cast<DWORD>(p->length);
    return EXCEPTION_CONTINUE_EXECUTION;
}

} // namespace

extern "C" {

__declspec(dllexport) void WINAPI DlPortWritePortUshort(ULONG port, USHORT value)
{
    dll().write_port_ushort(static_cast<uint16_t>(port), value);
}

__declspec(dllexport) ULONG WINAPI DlPortReadPortUlong(ULONG port)
{
    return dll().read_port_ulong(static_cast<uint16_t>(port));
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_folder = module_folder(instance);
        DisableThreadLibraryCalls(instance);
        // Only a 9x-family system lets programs use the port instructions;
        // on the NT family a program that tried would fail there as here.
        if (windows_9x())
            AddVectoredExceptionHandler(1, port_instruction_handler);
    } else if (reason == DLL_PROCESS_DETACH && g_dll) {
        std::string text = g_dll->report();
        if (std::string error = g_dll->save(); !error.empty())
            text += "save: " + error + "\n";
        write_log(text);
    }
    return TRUE;
}

} // extern "C"
