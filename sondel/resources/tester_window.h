// The tester's main window (dialog 103) with its menu (111) and the
// "Parallelport Interface" dialog (1102), as data.
#pragma once

#include "dialog/dialog_resource.h"
#include "dialog/port_menu.h"
#include "sondel/resources/ids.h"

namespace tavrik::sondel {

const DialogResource& tester_window_resource();
const DialogResource& interface_dialog_resource();

// The five Port items.
inline constexpr PortItem kTesterPortItems[] = {
    {.id = id::kPort0278, .name = "0278", .base = 0x278},
    {.id = id::kPort0378, .name = "0378", .base = 0x378},
    {.id = id::kPort03BC, .name = "03BC", .base = 0x3BC},
    {.id = id::kCom1, .name = "COM1", .base = 0},
    {.id = id::kCom2, .name = "COM2", .base = 0},
};

} // namespace tavrik::sondel
