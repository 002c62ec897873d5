// Windows and menus described as data: the views build their widgets from
// these tables and the programs' logic addresses controls by id.
#pragma once

#include <string>
#include <utility>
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
    DropDownList,   // drop-down list: a choice among its items, nothing typed
    ListBox,
    Bitmap,
};

inline constexpr int kNoControlId = -1;  // a control that no code addresses

// Rows of these tables are written with designated initialisers
// ({.id = ..., .kind = ..., .text = ...}), so every value carries its name,
// or, for the rows every window repeats, with the row functions below.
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
    bool notify = false;       // edits: each change the user makes reaches the dialog as a command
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
    // The Qt view lets the user resize a window that names a control here:
    // that control takes the room gained, the controls right of it keep
    // their distance to the right edge. The window never gets smaller than
    // its table's size. The Win32 view keeps the window's size.
    int grows_with_window = kNoControlId;
    int menu_id = 0;
    std::vector<ControlResource> controls{};
    std::vector<MenuItemResource> menu{};   // top-level entries of the menu bar
};

// The frames of the programs' windows: a main window in "MS Shell Dlg" 8
// with its menu bar, and a dialog over it in "MS Sans Serif" 8 without a
// minimise box.
inline DialogResource main_window_frame(int id, std::string caption, int w, int h, int menu_id)
{
    return {.id = id, .caption = std::move(caption), .font_name = "MS Shell Dlg", .font_points = 8,
            .w = w, .h = h, .menu_id = menu_id};
}
inline DialogResource dialog_frame(int id, std::string caption, int w, int h)
{
    return {.id = id, .caption = std::move(caption), .font_name = "MS Sans Serif", .font_points = 8,
            .w = w, .h = h, .minimise_box = false};
}

// The control rows the windows repeat, in a resource script's order: id,
// text, then x, y, w, h. A row with more to say is written out in full.
inline ControlResource push_button(int id, std::string text, int x, int y, int w, int h)
{
    return {.id = id, .kind = ControlKind::PushButton, .text = std::move(text),
            .x = x, .y = y, .w = w, .h = h};
}
inline ControlResource group_box(std::string text, int x, int y, int w, int h)
{
    return {.kind = ControlKind::GroupBox, .text = std::move(text), .x = x, .y = y, .w = w, .h = h};
}
inline ControlResource label(std::string text, int x, int y, int w, int h = 8)
{
    return {.kind = ControlKind::Label, .text = std::move(text), .x = x, .y = y, .w = w, .h = h};
}
inline ControlResource read_only_edit(int id, int x, int y, int w, int h = 12)
{
    return {.id = id, .kind = ControlKind::Edit, .x = x, .y = y, .w = w, .h = h, .read_only = true};
}

} // namespace tavrik
