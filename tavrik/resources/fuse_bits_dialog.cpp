/*
 * Builds the layout of the Serial Programming Instructions dialog as plain data: four byte boxes
 * with a send button, an RCEN group, a lock-bit group and a status line. Nothing here reacts to a
 * click; the controls carry ids from fuse_id, through which other code addresses them. The
 * description is built once and then handed out by constant reference.
 */
#include "tavrik/resources/tool_dialogs.h"

namespace tavrik {

namespace {

DialogResource build()
{
    using K = ControlKind;
    using namespace fuse_id;
    DialogResource d = dialog_frame(kFuseBitsDialogId, "Serial Programming Instructions", 202, 205);
    // The ids of the four boxes are not consecutive (1107, 1108, 1113, 1114), so each is passed
    // in, not counted up. Boxes step by 30 units, and each digit label starts 3 units right of its
    // box: 14 goes with 17, 104 with 107.
    auto byte_box = [](int id, int x) {
        return ControlResource{.id = id, .kind = K::Edit, .x = x, .y = 52, .w = 24, .h = 12,
                               .upper_case = true};
    };
    auto digit_label = [](const char* text, int x) {
        return label(text, x, 43, 8);
    };
    // Read Lock Bits is hidden and has the same rectangle as Write Lock Bits (112, 90, 76 by 14),
    // so showing both would put one over the other.
    d.controls = {
        // Room for two lines, should the first text not fit on one.
        label("Use Serial Programming Instructions for all Fuse- and Lock Bits", 7, 5, 188, 16),
        label("Look in the AVR datasheet for details", 7, 21, 188),
        group_box("Byte", 7, 32, 188, 40),
        digit_label("1", 17),
        digit_label("2", 47),
        digit_label("3", 77),
        digit_label("4", 107),
        byte_box(kByte1, 14),
        byte_box(kByte2, 44),
        byte_box(kByte3, 74),
        byte_box(kByte4, 104),
        push_button(kSendReceive, "Send/Rec.", 143, 51, 44, 14),
        group_box("RCEN", 7, 78, 92, 62),
        push_button(kReadRcen, "Read RCEN", 15, 90, 76, 14),
        {.id = kWriteRcen, .kind = K::PushButton, .text = "Write RCEN",
         .x = 15, .y = 107, .w = 76, .h = 14, .disabled = true},
        {.id = kRcen, .kind = K::AutoCheckBox, .text = "RCEN", .x = 17, .y = 125, .w = 60, .h = 10,
         .disabled = true},
        group_box("Lock Bits", 105, 78, 90, 62),
        {.id = kReadLockBits, .kind = K::PushButton, .text = "Read Lock Bits",
         .x = 112, .y = 90, .w = 76, .h = 14, .hidden = true},
        push_button(kWriteLockBits, "Write Lock Bits", 112, 90, 76, 14),
        {.id = kLb1, .kind = K::AutoCheckBox, .text = "LB1", .x = 114, .y = 110, .w = 40, .h = 10},
        {.id = kLb2, .kind = K::AutoCheckBox, .text = "LB2", .x = 114, .y = 124, .w = 40, .h = 10},
        label("Status", 7, 152, 26),
        read_only_edit(kStatus, 36, 150, 159),
        push_button(kHelp, "Help", 7, 182, 50, 14),
        {.id = kDone, .kind = K::PushButton, .text = "Done", .x = 145, .y = 182, .w = 50, .h = 14,
         .default_button = true},
    };
    return d;
}

} // namespace

const DialogResource& fuse_bits_dialog_resource()
{
    // Built on the first call; later calls return the same object, so the reference stays valid
    // until the program ends.
    static const DialogResource resource = build();
    return resource;
}

} // namespace tavrik
