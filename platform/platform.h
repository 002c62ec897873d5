// The services a program runs on, chosen at start-up: the real back ends of
// the host or the simulated bench.
#pragma once

#include "platform/clock.h"
#include "platform/os.h"
#include "platform/serial.h"
#include "platform/wire_probe.h"
#include "dialog/ui.h"

namespace tavrik {

struct Platform {
    Clock* clock = nullptr;
    OsServices* os = nullptr;
    ComSystem* com = nullptr;
    UiServices* ui = nullptr;
    // Set while the program's lines are recorded (--trace).
    WireProbe* wire = nullptr;
};

} // namespace tavrik
