#include "tavrik/resources/main_window.h"

namespace tavrik {

namespace {

DialogResource build()
{
    using K = ControlKind;
    DialogResource d{
        .id = kMainDialogId,
        .caption = "AVR-Programmer",
        .font_name = "MS Shell Dlg",
        .font_points = 8,
        .w = 198,
        .h = 162,
        .menu_id = kMainMenuId,
    };
    d.controls = {
        {.kind = K::GroupBox, .text = "Code + Data", .x = 12, .y = 12, .w = 86, .h = 92},
        {.id = id::kRead, .kind = K::PushButton, .text = "Read", .x = 21, .y = 25, .w = 68, .h = 15},
        {.id = id::kWrite, .kind = K::PushButton, .text = "Write", .x = 21, .y = 47, .w = 68, .h = 14},
        {.id = id::kEraseBeforeWrite, .kind = K::AutoCheckBox, .text = "Erase bef. Write",
         .x = 24, .y = 64, .w = 66, .h = 8},
        {.id = id::kVerify, .kind = K::PushButton, .text = "Verify", .x = 22, .y = 78, .w = 68, .h = 15},
        {.kind = K::GroupBox, .text = "HW", .x = 108, .y = 12, .w = 77, .h = 92},
        {.id = id::kCheck, .kind = K::PushButton, .text = "Check", .x = 117, .y = 26, .w = 58, .h = 14},
        {.id = id::kDeviceBox, .kind = K::DropDownCombo, .x = 117, .y = 48, .w = 58, .h = 67,
         .sorted = true},
        {.id = id::kAutodetection, .kind = K::AutoCheckBox, .text = "Autodetection",
         .x = 117, .y = 63, .w = 60, .h = 12},
        {.id = id::kResetRun, .kind = K::PushButton, .text = "Reset/Run", .x = 117, .y = 82, .w = 58, .h = 14},
        {.kind = K::Label, .text = "Current File:", .x = 15, .y = 123, .w = 52, .h = 8},
        {.id = id::kCurrentFile, .kind = K::Edit, .x = 12, .y = 134, .w = 80, .h = 12, .read_only = true},
        {.kind = K::Label, .text = "Activity:", .x = 106, .y = 123, .w = 30, .h = 8},
        {.id = id::kActivityLine, .kind = K::Edit, .x = 104, .y = 134, .w = 80, .h = 12, .read_only = true},
        {.kind = K::Label, .text = "Dev.ID", .x = 61, .y = 149, .w = 26, .h = 9, .hidden = true},
        {.id = id::kDevId, .kind = K::Edit, .x = 90, .y = 146, .w = 30, .h = 12, .hidden = true,
         .read_only = true},
    };
    // Decoration: the line bitmap four times, two rows of 15 dots.
    for (auto [x, y] : {std::pair{12, 3}, {87, 3}, {12, 115}, {87, 115}})
        d.controls.push_back({.kind = K::Bitmap, .x = x, .y = y, .w = 100, .h = 2, .bitmap = id::kBitmapLine});
    for (int i = 0; i < 15; ++i) {
        d.controls.push_back({.kind = K::Bitmap, .x = 138 + (177 - 138) * i / 14, .y = 3, .w = 4, .h = 2,
                              .bitmap = id::kBitmapDot});
        d.controls.push_back({.kind = K::Bitmap, .x = 141 + (180 - 141) * i / 14, .y = 115, .w = 4, .h = 2,
                              .bitmap = id::kBitmapDot});
    }
    d.menu = {
        {.text = "File", .items = {{.text = "Open", .id = id::kFileOpen}, {.text = "Exit", .id = id::kFileExit}}},
        {.text = "Port",
         .items = {{.text = "PP 0278", .id = id::kPort0278},
                   {.text = "PP 0378", .id = id::kPort0378},
                   {.text = "PP 03BC", .id = id::kPort03BC},
                   {.text = "COM1", .id = id::kCom1},
                   {.text = "COM2", .id = id::kCom2},
                   {.text = "COM3", .id = id::kCom3},
                   {.text = "COM4", .id = id::kCom4},
                   {.text = "COM5", .id = id::kCom5},
                   {.text = "COM6", .id = id::kCom6},
                   {.text = "COM7", .id = id::kCom7},
                   {.text = "COM8", .id = id::kCom8}}},
        {.text = "Memory",
         .items = {{.text = "Disable Codeprotection (Erase all)", .id = id::kEraseAll},
                   {.text = "Bulk Erase Data", .id = id::kBulkEraseData},
                   {.text = "Data Window", .id = id::kDataWindow}}},
        {.text = "FuseBits", .id = id::kFuseBits},
        {.text = "Options",
         .items = {{.text = "Speed",
                    .items = {{.text = "very low", .id = id::kSpeedVeryLow},
                              {.text = "Low", .id = id::kSpeedLow},
                              {.text = "Normal", .id = id::kSpeedNormal},
                              {.text = "High", .id = id::kSpeedHigh}}},
                   {.text = "Program eep- after hexfile", .id = id::kProgramEepAfterHex},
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
    static const DialogResource resource = build();
    return resource;
}

} // namespace tavrik
