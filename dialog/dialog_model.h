// The portable model of an open dialog: what its controls and menu hold.
// Program logic reads and writes only this model; views render it and send
// the user's actions back as commands by id.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dialog/dialog_resource.h"

namespace tavrik {

struct ControlState {
    ControlKind kind = ControlKind::Label;
    std::string text;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    bool read_only = false;
    bool notify = false;   // an edit that sends a command with each change the user makes
    int radio_group = 0;
    // combo and list boxes
    bool sorted = false;
    std::vector<std::string> items;
    int cur_sel = -1;
    // multi-line edits
    std::size_t caret = 0;
    std::size_t sel_start = 0, sel_end = 0;
    bool modified = false;
    // The box shows the system's fixed-width font instead of the dialog's.
    bool fixed_font = false;
};

class DialogModel {
public:
    DialogModel() = default;
    explicit DialogModel(const DialogResource& resource);

    const DialogResource* resource() const { return resource_; }

    bool has_control(int id) const { return controls_.count(id) != 0; }
    ControlState& control(int id);
    const ControlState& control(int id) const;

    void set_text(int id, const std::string& text);
    const std::string& text(int id) const { return control(id).text; }
    void enable(int id, bool on) { control(id).enabled = on; }
    bool enabled(int id) const { return control(id).enabled; }
    void set_checked(int id, bool on) { control(id).checked = on; }
    bool checked(int id) const { return control(id).checked; }
    // A click on an auto radio button: it is checked and every other auto
    // radio button of its group unchecked.
    void click_auto_radio(int id);
    // What a click does to the control by itself, before its command
    // arrives: an auto radio button or auto check box takes its mark.
    void take_own_click(int id);

    // Combo box rules the program relies on.
    // Adds an item; a sorted box inserts it in case-insensitive order after
    // equal items. Returns the index.
    int combo_add(int id, const std::string& item);
    // Adds many items with the same result as adding them one by one, in
    // time n log n instead of n squared (a long list from outside).
    void combo_add_all(int id, std::vector<std::string> items);
    // Case-insensitive prefix search that begins after `start` and wraps
    // around; start -1 searches from the first item. -1 when nothing matches.
    int combo_find_string(int id, int start, const std::string& prefix) const;
    void combo_set_cur_sel(int id, int index);
    int combo_cur_sel(int id) const { return control(id).cur_sel; }
    std::optional<std::string> combo_text(int id, int index) const;

    // Menu check marks and enabled states by command id.
    void check_menu(int id, bool on) { menu_checks_[id] = on; }
    bool menu_checked(int id) const;
    void enable_menu(int id, bool on) { menu_enabled_[id] = on; }
    bool menu_enabled(int id) const;
    bool has_menu_item(int id) const;

    // End of the dialog with its result; the view closes it when control
    // returns to it.
    void end(int result);
    bool ended() const { return ended_; }
    int end_result() const { return end_result_; }

private:
    const DialogResource* resource_ = nullptr;
    std::map<int, ControlState> controls_;
    std::map<int, bool> menu_checks_;
    std::map<int, bool> menu_enabled_;
    bool ended_ = false;
    int end_result_ = 0;
};

} // namespace tavrik
