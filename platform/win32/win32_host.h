// The real Windows platform of a program: the system tick, the operating
// system with DLPORTIO.dll and the port instructions, the COM ports.
#pragma once

#include "platform/platform.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_com.h"
#include "platform/win32/win32_os.h"

namespace tavrik::win32 {

class Win32Host {
public:
    explicit Win32Host(UiServices& ui) : platform_{.clock = &clock_, .os = &os_, .com = &com_, .ui = &ui} {}
    Win32Host(const Win32Host&) = delete;
    Win32Host& operator=(const Win32Host&) = delete;

    Platform& platform() { return platform_; }

private:
    Win32Clock clock_;
    Win32Os os_;
    Win32ComSystem com_;
    Platform platform_;
};

} // namespace tavrik::win32
