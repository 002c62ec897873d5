// Tavrik's main window (dialog 103) and its menu (111), as data.
#pragma once

#include "dialog/dialog_resource.h"
#include "dialog/port_menu.h"
#include "tavrik/resources/ids.h"

namespace tavrik {

// The reference stays valid until the program ends, and repeated calls return the same object.
const DialogResource& main_window_resource();

// The eleven Port items.
inline constexpr PortItem kPortItems[] = {
    {.id = id::kPort0278, .name = "0278", .base = 0x278},
    {.id = id::kPort0378, .name = "0378", .base = 0x378},
    {.id = id::kPort03BC, .name = "03BC", .base = 0x3BC},
    {.id = id::kCom1, .name = "COM1", .base = 0},
    {.id = id::kCom2, .name = "COM2", .base = 0},
    {.id = id::kCom3, .name = "COM3", .base = 0},
    {.id = id::kCom4, .name = "COM4", .base = 0},
    {.id = id::kCom5, .name = "COM5", .base = 0},
    {.id = id::kCom6, .name = "COM6", .base = 0},
    {.id = id::kCom7, .name = "COM7", .base = 0},
    {.id = id::kCom8, .name = "COM8", .base = 0},
};

// The four Speed items by SpeedLevel 0..3.
inline constexpr int kSpeedItems[4] = {id::kSpeedVeryLow, id::kSpeedLow, id::kSpeedNormal,
                                       id::kSpeedHigh};

} // namespace tavrik
