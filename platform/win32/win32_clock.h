// The system tick of Windows (GetTickCount): milliseconds since the system
// started, wrapping at 2^32. The monotonic seconds count on across the wrap.
#pragma once

#include "platform/clock.h"

namespace tavrik::win32 {

class Win32Clock final : public Clock {
public:
    uint32_t tick_count() override;
    int64_t monotonic_seconds() override;

private:
    uint32_t last_tick_ = 0;
    int64_t wraps_ = 0;
    bool started_ = false;
};

} // namespace tavrik::win32
