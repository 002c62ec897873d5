/*
 * Builds the Fuses dialog as data for one part, so its height and controls depend on the fuse and
 * lock bits the part has. The cells are chosen first, their groups are placed two to a row, and
 * the status box and buttons go below the last row. Control ids are computed from the cell, bit
 * and field numbers, and the dialog's procedure computes the same ids to find the controls. Group
 * heights are worked out apart from the filling of the groups, so a change to the row steps or
 * contents must be made in both places.
 */
#include "tavrik/tools/fuses_dialog_resource.h"

#include <algorithm>
#include <string>

#include "fuses/fuse_fields.h"
#include "runs/fuse_access.h"
#include "tavrik/resources/ids.h"

namespace tavrik {

namespace {

using namespace fuses_id;

// Dialog units.
constexpr int kMargin = 7;
constexpr int kColumnWidth = 240;
constexpr int kGap = 6;
constexpr int kTop = 18;           // below the line that names the part
constexpr int kFirstBit = 28;      // a group's first bit, below its hex box
constexpr int kBitStep = 11;
constexpr int kFieldStep = 15;
constexpr int kMeaningX = 58;      // the meanings and the field lists, from the group's left
constexpr int kFieldListWidth = 150;
// Larger than the row step of a field, because it includes the part that drops down and covers
// what lies below only while open.
constexpr int kDroppedHeight = 120;  // a field list with its items dropped

const char* cell_title(FuseCell cell)
{
    switch (cell) {
    case FuseCell::Low: return "Low fuse (lfuse)";
    case FuseCell::High: return "High fuse (hfuse)";
    case FuseCell::Extended: return "Extended fuse (efuse)";
    case FuseCell::Lock: return "Lock bits (lock)";
    }
    return "";
}

// Must add up the same rows that add_group lays out. Eight bits and two fields give 28 + 11 * 8 +
// 15 * 2 + 2 = 148 units.
int group_height(const fuses::PartFuses& part, FuseCell cell, const std::vector<fuses::FuseField>& fields)
{
    const auto field_count = std::count_if(fields.begin(), fields.end(), [cell](const fuses::FuseField& f) {
        return f.byte == static_cast<unsigned>(cell);
    });
    return kFirstBit + kBitStep * static_cast<int>(cell_bit_list(part, cell).size()) +
           kFieldStep * static_cast<int>(field_count) + 2;
}

// The group of one cell with its left top corner at x, y.
void add_group(DialogResource& d, const fuses::PartFuses& part, FuseCell cell,
               const std::vector<fuses::FuseField>& fields, int x, int y)
{
    using K = ControlKind;
    const auto c = static_cast<unsigned>(cell);
    d.controls.push_back(group_box(cell_title(cell), x, y, kColumnWidth, group_height(part, cell, fields)));
    d.controls.push_back(label("Hex", x + 8, y + 14, 16));
    d.controls.push_back({.id = hex_box(c), .kind = K::Edit, .x = x + 26, .y = y + 12, .w = 20, .h = 12,
                          .upper_case = true, .notify = true});
    int row = y + kFirstBit;
    for (const CellBit& b : cell_bit_list(part, cell)) {
        // The name gets 58 - 10 = 48 units from x + 8, so it ends at x + 56, just short of the
        // meaning at x + 58.
        d.controls.push_back({.id = bit_box(c, b.bit), .kind = K::AutoCheckBox, .text = std::string(b.name),
                              .x = x + 8, .y = row, .w = kMeaningX - 10, .h = 10});
        d.controls.push_back(label(std::string(b.meaning), x + kMeaningX, row + 1, kColumnWidth - kMeaningX - 6));
        row += kBitStep;
    }
    // The index counts through the fields of the whole part, not those of this group, since the
    // list's id is made from it. Numbering per group would give two lists the same id.
    for (unsigned i = 0; i < fields.size(); ++i) {
        if (fields[i].byte != c)
            continue;
        d.controls.push_back(label(std::string(fields[i].kind), x + 8, row + 2, kMeaningX - 10));
        d.controls.push_back({.id = field_list(i), .kind = K::DropDownList, .x = x + kMeaningX, .y = row,
                              .w = kFieldListWidth, .h = kDroppedHeight});
        row += kFieldStep;
    }
}

} // namespace

// A cell without any bits in this part is left out, so later cells move up: without an extended
// fuse the lock bits come third.
std::vector<FuseCell> dialog_cells(const fuses::PartFuses& part)
{
    std::vector<FuseCell> cells;
    for (unsigned c = 0; c < kFuseCells; ++c)
        if (cell_bits(part, static_cast<FuseCell>(c)) != 0)
            cells.push_back(static_cast<FuseCell>(c));
    return cells;
}

DialogResource fuses_dialog_resource(const fuses::PartFuses& part)
{
    const std::vector<fuses::FuseField> fields = fuses::fuse_fields(part);
    const std::vector<FuseCell> cells = dialog_cells(part);
    const int width = 2 * kMargin + 2 * kColumnWidth + kGap;
    // The height is 0 for now; it is known only when the groups are placed, and is set at the end.
    DialogResource d = dialog_frame(kFusesDialogId, "Fuses", width, 0);
    // A part avr-libc has no header for has the bits of a stand-in, and says so.
    const std::string named_as =
        part.named_as.empty() ? std::string() : " (bits named as the " + std::string(part.named_as) + "'s)";
    d.controls.push_back({.id = kPart, .kind = ControlKind::Label,
                          .text = std::string(part.part) + named_as + ": a ticked box is a programmed bit (0).",
                          .x = kMargin, .y = 5, .w = width - 2 * kMargin, .h = 8});
    // Two groups a row: lfuse beside hfuse, efuse beside the lock bits.
    int y = kTop;
    // With an odd number of cells the last row holds one group, at the left. The taller group of a
    // row sets where the next begins: heights 148 and 118 from y = 18 lead to 18 + 148 + 6 = 172.
    for (std::size_t i = 0; i < cells.size(); i += 2) {
        int row_height = 0;
        for (std::size_t j = i; j < std::min(i + 2, cells.size()); ++j) {
            add_group(d, part, cells[j], fields, kMargin + static_cast<int>(j - i) * (kColumnWidth + kGap), y);
            row_height = std::max(row_height, group_height(part, cells[j], fields));
        }
        y += row_height + kGap;
    }
    d.controls.push_back(label("Status", kMargin, y + 3, 26));
    d.controls.push_back(read_only_edit(kStatus, kMargin + 29, y + 1, 200));
    d.controls.push_back(push_button(kRead, "Read", width - kMargin - 162, y, 50, 14));
    d.controls.push_back(push_button(kWrite, "Write", width - kMargin - 106, y, 50, 14));
    // Close is the default button, so the Enter key does not start a write.
    d.controls.push_back({.id = kClose, .kind = ControlKind::PushButton, .text = "Close",
                          .x = width - kMargin - 50, .y = y, .w = 50, .h = 14, .default_button = true});
    d.h = y + 14 + kMargin;
    return d;
}

} // namespace tavrik
