// The Port menu both programs have: one item a port, in menu order, each
// with its port's name and, for a parallel port, its base address.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "dialog/dialog_resource.h"

namespace tavrik {

struct PortItem {
    int id;
    const char* name;
    uint16_t base;  // 0 for COM ports
};

// The menu bar's "Port" entry for `items`: "PP 0278" for a parallel port,
// "COM1" for a COM port.
inline MenuItemResource port_menu(std::span<const PortItem> items)
{
    MenuItemResource menu{.text = "Port"};
    for (const PortItem& p : items)
        menu.items.push_back({.text = (p.base != 0 ? "PP " : "") + std::string(p.name), .id = p.id});
    return menu;
}

} // namespace tavrik
