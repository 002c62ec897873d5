/*
 * Describes the main window as data: its controls, the decorative bitmaps and the menu tree. The
 * ids given here are the link to the rest of the program, which sets texts, check marks and
 * enabled states through them. process_start makes the window's model from this description, and
 * the start-up code then fills in the changing state.
 */
#include "tavrik/resources/main_window.h"

namespace tavrik {

namespace {

DialogResource build()
{
    using K = ControlKind;
    DialogResource d = main_window_frame(kMainDialogId, "AVR-Programmer", 198, 162, kMainMenuId);
    // Neither check box gets its mark here: run_window_initialisation sets both Erase bef. Write
    // and Autodetection. The Dev.ID label and its box both start hidden, and the label has no id
    // of its own, so code that looks controls up by id reaches only the box.
    d.controls = {
        group_box("Code + Data", 12, 12, 86, 92),
        push_button(id::kRead, "Read", 21, 25, 68, 15),
        push_button(id::kWrite, "Write", 21, 47, 68, 14),
        {.id = id::kEraseBeforeWrite, .kind = K::AutoCheckBox, .text = "Erase bef. Write",
         .x = 24, .y = 64, .w = 66, .h = 8},
        push_button(id::kVerify, "Verify", 22, 78, 68, 15),
        group_box("HW", 108, 12, 77, 92),
        push_button(id::kCheck, "Check", 117, 26, 58, 14),
        {.id = id::kDeviceBox, .kind = K::DropDownCombo, .x = 117, .y = 48, .w = 58, .h = 67,
         .sorted = true},
        {.id = id::kAutodetection, .kind = K::AutoCheckBox, .text = "Autodetection",
         .x = 117, .y = 63, .w = 60, .h = 12},
        push_button(id::kResetRun, "Reset/Run", 117, 82, 58, 14),
        label("Current File:", 15, 123, 52),
        read_only_edit(id::kCurrentFile, 12, 134, 80),
        label("Activity:", 106, 123, 30),
        read_only_edit(id::kActivityLine, 104, 134, 80),
        {.kind = K::Label, .text = "Dev.ID", .x = 61, .y = 149, .w = 26, .h = 9, .hidden = true},
        {.id = id::kDevId, .kind = K::Edit, .x = 90, .y = 146, .w = 30, .h = 12, .hidden = true,
         .read_only = true},
    };
    // Decoration: the line bitmap four times, two rows of 15 dots.
    for (auto [x, y] : {std::pair{12, 3}, {87, 3}, {12, 115}, {87, 115}})
        d.controls.push_back({.kind = K::Bitmap, .x = x, .y = y, .w = 100, .h = 2, .bitmap = id::kBitmapLine});
    // Multiplying by i before dividing by 14 spreads the integer rounding over the row and lands
    // the last dot exactly on the end value. In the upper row i = 1 gives 138 + 39 / 14 = 140 and
    // i = 14 gives 177; dividing first would give steps of 2 and stop at 166.
    for (int i = 0; i < 15; ++i) {
        d.controls.push_back({.kind = K::Bitmap, .x = 138 + (177 - 138) * i / 14, .y = 3, .w = 4, .h = 2,
                              .bitmap = id::kBitmapDot});
        // The lower row runs from 141 to 180, 3 units right of the upper one.
        d.controls.push_back({.kind = K::Bitmap, .x = 141 + (180 - 141) * i / 14, .y = 115, .w = 4, .h = 2,
                              .bitmap = id::kBitmapDot});
    }
    // The port entries come from kPortItems, so a port is added in that table and not here.
    // FuseBits has an id and no items: it is a command directly in the menu bar. Fast and Rescue
    // clock are not in kSpeedItems, so code that walks that table does not reach them.
    d.menu = {
        {.text = "File",
         .items = {{.text = "Open", .id = id::kFileOpen},
                   {.text = "Save read-back as...", .id = id::kSaveReadbackAs},
                   {.text = "Exit", .id = id::kFileExit}}},
        port_menu(kPortItems),
        {.text = "Memory",
         .items = {{.text = "Disable Codeprotection (Erase all)", .id = id::kEraseAll},
                   {.text = "Bulk Erase Data", .id = id::kBulkEraseData},
                   {.text = "Data Window", .id = id::kDataWindow},
                   {.text = "Fuses...", .id = id::kFuses}}},
        {.text = "FuseBits", .id = id::kFuseBits},
        {.text = "Options",
         .items = {{.text = "Speed",
                    .items = {{.text = "very low", .id = id::kSpeedVeryLow},
                              {.text = "Low", .id = id::kSpeedLow},
                              {.text = "Normal", .id = id::kSpeedNormal},
                              {.text = "High", .id = id::kSpeedHigh},
                              {.text = "Fast", .id = id::kSpeedFast},
                              {.text = "Rescue clock", .id = id::kSpeedRescueClock}}},
                   {.text = "Program eep- after hexfile", .id = id::kProgramEepAfterHex},
                   {.text = "Program fuses from ELF file", .id = id::kProgramFusesFromFile},
                   {.text = "Read Signature Bytes", .id = id::kReadSignature}}},
        {.text = "Help",
         .items = {{.text = "Help Topics", .id = id::kHelpTopics},
                   {.text = "Look for new version", .id = id::kNewVersion},
                   {.text = "About...", .id = id::kAbout}}},
    };
    return d;
}

} // namespace

const DialogResource& main_window_resource()
{
    // Initialised on the first call, not during static initialisation, and shared by all later
    // callers.
    static const DialogResource resource = build();
    return resource;
}

} // namespace tavrik
