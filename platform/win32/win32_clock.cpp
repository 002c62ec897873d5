#include "platform/win32/win32_clock.h"

#include <windows.h>

namespace tavrik::win32 {

uint32_t Win32Clock::tick_count() { return GetTickCount(); }

int64_t Win32Clock::monotonic_seconds()
{
    // The programs read this often (every poll of a run), far more often
    // than every 49 days, so each wrap of the tick is seen.
    const uint32_t now = GetTickCount();
    if (started_ && now < last_tick_)
        ++wraps_;
    started_ = true;
    last_tick_ = now;
    return (wraps_ * 4294967296LL + now) / 1000;
}

} // namespace tavrik::win32
