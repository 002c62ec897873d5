#include "tavrik/resources/tool_dialogs.h"

namespace tavrik {

namespace {

DialogResource build()
{
    using K = ControlKind;
    using namespace fuse_id;
    DialogResource d{
        .id = kFuseBitsDialogId,
        .caption = "Serial Programming Instructions",
        .font_name = "MS Sans Serif",
        .font_points = 8,
        .w = 202,
        .h = 205,
        .system_menu = true,
        .minimise_box = false,
    };
    auto byte_box = [](int id, int x) {
        return ControlResource{.id = id, .kind = K::Edit, .x = x, .y = 52, .w = 24, .h = 12,
                               .upper_case = true};
    };
    auto digit_label = [](const char* text, int x) {
        return ControlResource{.kind = K::Label, .text = text, .x = x, .y = 43, .w = 8, .h = 8};
    };
    d.controls = {
        // Room for two lines, should the first text not fit on one.
        {.kind = K::Label, .text = "Use Serial Programming Instructions for all Fuse- and Lock Bits",
         .x = 7, .y = 5, .w = 188, .h = 16},
        {.kind = K::Label, .text = "Look in the AVR datasheet for details",
         .x = 7, .y = 21, .w = 188, .h = 8},
        {.kind = K::GroupBox, .text = "Byte", .x = 7, .y = 32, .w = 188, .h = 40},
        digit_label("1", 17),
        digit_label("2", 47),
        digit_label("3", 77),
        digit_label("4", 107),
        byte_box(kByte1, 14),
        byte_box(kByte2, 44),
        byte_box(kByte3, 74),
        byte_box(kByte4, 104),
        {.id = kSendReceive, .kind = K::PushButton, .text = "Send/Rec.",
         .x = 143, .y = 51, .w = 44, .h = 14},
        {.kind = K::GroupBox, .text = "RCEN", .x = 7, .y = 78, .w = 92, .h = 62},
        {.id = kReadRcen, .kind = K::PushButton, .text = "Read RCEN",
         .x = 15, .y = 90, .w = 76, .h = 14},
        {.id = kWriteRcen, .kind = K::PushButton, .text = "Write RCEN",
         .x = 15, .y = 107, .w = 76, .h = 14, .disabled = true},
        {.id = kRcen, .kind = K::AutoCheckBox, .text = "RCEN", .x = 17, .y = 125, .w = 60, .h = 10,
         .disabled = true},
        {.kind = K::GroupBox, .text = "Lock Bits", .x = 105, .y = 78, .w = 90, .h = 62},
        {.id = kReadLockBits, .kind = K::PushButton, .text = "Read Lock Bits",
         .x = 112, .y = 90, .w = 76, .h = 14, .hidden = true},
        {.id = kWriteLockBits, .kind = K::PushButton, .text = "Write Lock Bits",
         .x = 112, .y = 90, .w = 76, .h = 14},
        {.id = kLb1, .kind = K::AutoCheckBox, .text = "LB1", .x = 114, .y = 110, .w = 40, .h = 10},
        {.id = kLb2, .kind = K::AutoCheckBox, .text = "LB2", .x = 114, .y = 124, .w = 40, .h = 10},
        {.kind = K::Label, .text = "Status", .x = 7, .y = 152, .w = 26, .h = 8},
        {.id = kStatus, .kind = K::Edit, .x = 36, .y = 150, .w = 159, .h = 12, .read_only = true},
        {.id = kHelp, .kind = K::PushButton, .text = "Help", .x = 7, .y = 182, .w = 50, .h = 14},
        {.id = kDone, .kind = K::PushButton, .text = "Done", .x = 145, .y = 182, .w = 50, .h = 14,
         .default_button = true},
    };
    return d;
}

} // namespace

const DialogResource& fuse_bits_dialog_resource()
{
    static const DialogResource resource = build();
    return resource;
}

} // namespace tavrik
