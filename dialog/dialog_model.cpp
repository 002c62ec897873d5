/*
 * Holds the state of an open dialog by control id and applies the rules its controls follow when
 * clicked, filled or searched. The constructor copies the starting state out of the resource
 * table; later calls change only those copies. Controls are reached through control(), which
 * throws for an unknown id, while the menu queries answer false for one.
 */
#include "dialog/dialog_model.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "base/ascii_case.h"

namespace tavrik {

namespace {

void collect_menu_ids(const std::vector<MenuItemResource>& items, std::map<int, bool>& enabled)
{
    for (const auto& item : items) {
        // Entries with id 0, such as popups, get no state of their own, but their contents are
        // still visited.
        if (item.id != 0)
            enabled[item.id] = true;
        collect_menu_ids(item.items, enabled);
    }
}

} // namespace

// Only a pointer to the resource is kept, so the resource must outlive the model.
DialogModel::DialogModel(const DialogResource& resource) : resource_(&resource)
{
    for (const auto& c : resource.controls) {
        // Controls without an id all share the same value and would overwrite one another in the
        // map.
        if (c.id == kNoControlId)
            continue;
        ControlState s;
        s.kind = c.kind;
        // Edits and drop-downs start empty whatever text their row gives; the other kinds take it
        // as their caption.
        s.text = (c.kind == ControlKind::DropDownCombo || c.kind == ControlKind::DropDownList ||
                  c.kind == ControlKind::Edit || c.kind == ControlKind::MultiLineEdit)
                     ? std::string()
                     : c.text;
        s.visible = !c.hidden;
        s.enabled = !c.disabled;
        s.radio_group = c.radio_group;
        s.read_only = c.read_only;
        s.notify = c.notify;
        s.sorted = c.sorted;
        controls_[c.id] = s;
    }
    collect_menu_ids(resource.menu, menu_enabled_);
}

void DialogModel::click_auto_radio(int id)
{
    ControlState& clicked = control(id);
    // One pass both checks the clicked button and clears its group. Buttons whose rows name no
    // group share group 0 and so exclude each other.
    for (auto& [other_id, c] : controls_)
        if (c.kind == ControlKind::AutoRadioButton && c.radio_group == clicked.radio_group)
            c.checked = other_id == id;
}

void DialogModel::take_own_click(int id)
{
    ControlState& c = control(id);
    if (c.kind == ControlKind::AutoRadioButton)
        click_auto_radio(id);
    else if (c.kind == ControlKind::AutoCheckBox)
        c.checked = !c.checked;
}

ControlState& DialogModel::control(int id)
{
    auto it = controls_.find(id);
    if (it == controls_.end())
        throw std::out_of_range("no control " + std::to_string(id));
    return it->second;
}

const ControlState& DialogModel::control(int id) const
{
    auto it = controls_.find(id);
    if (it == controls_.end())
        throw std::out_of_range("no control " + std::to_string(id));
    return it->second;
}

void DialogModel::set_text(int id, const std::string& text)
{
    auto& c = control(id);
    c.text = text;
    // Text set by the program counts as unmodified, and the caret and selection return to the
    // start because old positions may lie beyond the new text.
    if (c.kind == ControlKind::MultiLineEdit) {
        c.caret = 0;
        c.sel_start = c.sel_end = 0;
        c.modified = false;
    }
}

int DialogModel::combo_add(int id, const std::string& item)
{
    auto& c = control(id);
    std::size_t pos = c.items.size();
    if (c.sorted) {
        pos = 0;
        // Stepping past equal items puts a new "b" into "a", "B", "c" at index 2.
        while (pos < c.items.size() && compare_nocase(c.items[pos], item) <= 0)
            ++pos;
    }
    c.items.insert(c.items.begin() + static_cast<std::ptrdiff_t>(pos), item);
    // Keeps the selection on the same item when one is inserted at or before it; with nothing
    // selected, -1 is below every position and stays.
    if (c.cur_sel >= static_cast<int>(pos))
        ++c.cur_sel;
    return static_cast<int>(pos);
}

void DialogModel::combo_add_all(int id, std::vector<std::string> items)
{
    auto& c = control(id);
    if (!c.sorted) {
        c.items.insert(c.items.end(), std::make_move_iterator(items.begin()),
                       std::make_move_iterator(items.end()));
        return;
    }
    const auto before = [](const std::string& a, const std::string& b) { return compare_nocase(a, b) < 0; };
    // Each item goes after the equal ones already there: a stable sort of the
    // new items, merged after the old ones on ties, gives the same order.
    std::stable_sort(items.begin(), items.end(), before);
    // The selection moves by the number of new items that sort strictly before the selected one,
    // since equal ones land after it. With "a", "c" and index 1, adding "b", "c", "d" gives index
    // 2. This must precede the merge, which moves the old strings away.
    if (c.cur_sel >= 0 && c.cur_sel < static_cast<int>(c.items.size())) {
        const std::string& selected = c.items[static_cast<std::size_t>(c.cur_sel)];
        c.cur_sel += static_cast<int>(std::lower_bound(items.begin(), items.end(), selected, before) -
                                      items.begin());
    }
    std::vector<std::string> merged;
    merged.reserve(c.items.size() + items.size());
    // On ties std::merge takes from the first range, so old items stay ahead of equal new ones.
    // Both ranges must already be in this order.
    std::merge(std::make_move_iterator(c.items.begin()), std::make_move_iterator(c.items.end()),
               std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()),
               std::back_inserter(merged), before);
    c.items = std::move(merged);
}

int DialogModel::combo_find_string(int id, int start, const std::string& prefix) const
{
    const auto& c = control(id);
    const int n = static_cast<int>(c.items.size());
    if (n == 0)
        return -1;
    // The item at `start` is tried last: with 5 items and start 2 the order is 3, 4, 0, 1, 2. A
    // start outside the list begins at item 0.
    int first = (start < 0 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        int i = (first + k) % n;
        if (starts_with_nocase(c.items[static_cast<std::size_t>(i)], prefix))
            return i;
    }
    return -1;
}

void DialogModel::combo_set_cur_sel(int id, int index)
{
    auto& c = control(id);
    // An index outside the list clears both the selection and the shown text.
    if (index < 0 || index >= static_cast<int>(c.items.size())) {
        c.cur_sel = -1;
        c.text.clear();
        return;
    }
    c.cur_sel = index;
    c.text = c.items[static_cast<std::size_t>(index)];
}

std::optional<std::string> DialogModel::combo_text(int id, int index) const
{
    const auto& c = control(id);
    if (index < 0 || index >= static_cast<int>(c.items.size()))
        return std::nullopt;
    return c.items[static_cast<std::size_t>(index)];
}

bool DialogModel::menu_checked(int id) const
{
    auto it = menu_checks_.find(id);
    return it != menu_checks_.end() && it->second;
}

bool DialogModel::menu_enabled(int id) const
{
    auto it = menu_enabled_.find(id);
    return it != menu_enabled_.end() && it->second;
}

// enable_menu creates an entry for whatever id it is given, even when disabling, so such an id
// counts as present from then on.
bool DialogModel::has_menu_item(int id) const { return menu_enabled_.count(id) != 0; }

void DialogModel::end(int result)
{
    // The first result stands; later calls are ignored.
    if (ended_)
        return;
    ended_ = true;
    end_result_ = result;
}

} // namespace tavrik
