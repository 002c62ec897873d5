// Windows and menus described as data: the views build their widgets from
// these tables and the programs' logic addresses controls by id.
#pragma once

#include <string>
#include <vector>

namespace tavrik {

enum class ControlKind {
    GroupBox,
    PushButton,
    AutoCheckBox,   // a check box that toggles itself when clicked
    Label,
    Edit,           // single-line edit
    MultiLineEdit,
    DropDownCombo,  // drop-down combo box with an edit field
    ListBox,
    Bitmap,
};

struct ControlResource {
    int id;             // -1 for controls that no code addresses
    ControlKind kind;
    std::string text;
    int x, y, w, h;     // dialog units
    bool hidden = false;
    bool read_only = false;
    bool sorted = false;       // combo and list boxes: the list keeps its items sorted
    int bitmap = 0;            // ControlKind::Bitmap: the bitmap resource id
};

struct MenuItemResource {
    std::string text;   // "-" for a separator
    int id = 0;         // 0 for a popup
    std::vector<MenuItemResource> items;  // popup contents
};

struct DialogResource {
    int id;
    std::string caption;
    std::string font_name;
    int font_points;
    int w, h;           // dialog units
    bool centred = true;
    bool system_menu = true;
    bool minimise_box = true;
    int menu_id = 0;
    std::vector<ControlResource> controls;
    std::vector<MenuItemResource> menu;   // top-level entries of the menu bar
};

} // namespace tavrik
