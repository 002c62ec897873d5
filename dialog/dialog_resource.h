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
    RadioButton,    // a radio button whose mark only the program sets
    AutoRadioButton,  // checks itself when clicked and unchecks its group
    Label,
    Edit,           // single-line edit
    MultiLineEdit,
    DropDownCombo,  // drop-down combo box with an edit field
    ListBox,
    Bitmap,
};

inline constexpr int kNoControlId = -1;  // a control that no code addresses

// Rows of these tables are written with designated initialisers
// ({.id = ..., .kind = ..., .text = ...}), so every value carries its name.
struct ControlResource {
    int id = kNoControlId;
    ControlKind kind = ControlKind::Label;
    std::string text{};
    int x = 0, y = 0, w = 0, h = 0;  // dialog units
    bool hidden = false;
    bool read_only = false;
    bool sorted = false;       // combo and list boxes: the list keeps its items sorted
    int bitmap = 0;            // ControlKind::Bitmap: the bitmap resource id
    bool upper_case = false;   // edits: typed letters become capitals
    bool default_button = false;  // push buttons: the one Enter presses
    bool disabled = false;     // disabled when the dialog opens
    int radio_group = 0;       // auto radio buttons of one group uncheck each other
};

struct MenuItemResource {
    std::string text{};   // "-" for a separator
    int id = 0;         // 0 for a popup
    std::vector<MenuItemResource> items{};  // popup contents
};

struct DialogResource {
    int id = 0;
    std::string caption{};
    std::string font_name{};
    int font_points = 0;
    int w = 0, h = 0;   // dialog units
    bool centred = true;
    bool system_menu = true;
    bool minimise_box = true;
    int menu_id = 0;
    std::vector<ControlResource> controls{};
    std::vector<MenuItemResource> menu{};   // top-level entries of the menu bar
};

} // namespace tavrik
