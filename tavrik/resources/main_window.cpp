/*
 * Describes the main window as plain data: controls with their positions, decorative bitmaps and
 * the menu tree. build runs once, on the first call of main_window_resource, and callers share the
 * one constant result, from which process_start makes the window model. The ids are the only link
 * between an entry and the command it starts.
 */
#include "tavrik/resources/main_window.h"

namespace tavrik {

namespace {

DialogResource build()
{
    using K = ControlKind;
    DialogResource d;
    d.id = kMainDialogId;
    d.caption = "AVR-Programmer";
    d.font_name = "MS Shell Dlg";
    d.font_points = 8;
    d.w = 198;
    d.h = 162;
    d.menu_id = kMainMenuId;
    // The values are positional: id, kind, text, x, y, width, height, then flags, with omitted
    // trailing ones left at their defaults. -1 marks entries that have no id of their own; cut to
    // 16 bits it would equal kFileOpen, 65535.
    d.controls = {
        {-1, K::GroupBox, "Code + Data", 12, 12, 86, 92},
        {id::kRead, K::PushButton, "Read", 21, 25, 68, 15},
        {id::kWrite, K::PushButton, "Write", 21, 47, 68, 14},
        {id::kEraseBeforeWrite, K::AutoCheckBox, "Erase bef. Write", 24, 64, 66, 8},
        {id::kVerify, K::PushButton, "Verify", 22, 78, 68, 15},
        {-1, K::GroupBox, "HW", 108, 12, 77, 92},
        {id::kCheck, K::PushButton, "Check", 117, 26, 58, 14},
        {id::kDeviceBox, K::DropDownCombo, "", 117, 48, 58, 67, false, false, true},
        {id::kAutodetection, K::AutoCheckBox, "Autodetection", 117, 63, 60, 12},
        {id::kResetRun, K::PushButton, "Reset/Run", 117, 82, 58, 14},
        {-1, K::Label, "Current File:", 15, 123, 52, 8},
        {id::kCurrentFile, K::Edit, "", 12, 134, 80, 12, false, true},
        {-1, K::Label, "Activity:", 106, 123, 30, 8},
        {id::kActivityLine, K::Edit, "", 104, 134, 80, 12, false, true},
        {-1, K::Label, "Dev.ID", 61, 149, 26, 9, true},
        {id::kDevId, K::Edit, "", 90, 146, 30, 12, true, true},
    };
    // Decoration: the line bitmap four times, two rows of 15 dots.
    for (auto [x, y] : {std::pair{12, 3}, {87, 3}, {12, 115}, {87, 115}})
        d.controls.push_back({-1, K::Bitmap, "", x, y, 100, 2, false, false, false, id::kBitmapLine});
    // The product is taken before the division, so the integer steps spread evenly: i = 0 gives
    // 138, i = 7 gives 157 and i = 14 gives 177. Dividing i by 14 first would put the dots before
    // the last one on the same spot.
    for (int i = 0; i < 15; ++i) {
        d.controls.push_back(
            {-1, K::Bitmap, "", 138 + (177 - 138) * i / 14, 3, 4, 2, false, false, false, id::kBitmapDot});
        // The lower row is shifted by 3; its last dot starts at 180 and ends at 184, level with
        // the activity line (104 + 80).
        d.controls.push_back(
            {-1, K::Bitmap, "", 141 + (180 - 141) * i / 14, 115, 4, 2, false, false, false, id::kBitmapDot});
    }
    // An entry with children is a heading and has id 0; one with an empty list is a command, even
    // at the top level, as FuseBits shows. The COM3 to COM8 numbers must stay equal to those in
    // kPortItems.
    d.menu = {
        {"File", 0, {{"Open", id::kFileOpen, {}}, {"Exit", id::kFileExit, {}}}},
        {"Port",
         0,
         {{"PP 0278", id::kPort0278, {}},
          {"PP 0378", id::kPort0378, {}},
          {"PP 03BC", id::kPort03BC, {}},
          {"COM1", id::kCom1, {}},
          {"COM2", id::kCom2, {}},
          {"COM3", 1135, {}},
          {"COM4", 1136, {}},
          {"COM5", 1137, {}},
          {"COM6", 1138, {}},
          {"COM7", 1139, {}},
          {"COM8", 1140, {}}}},
        {"Memory",
         0,
         {{"Disable Codeprotection (Erase all)", id::kEraseAll, {}},
          {"Bulk Erase Data", id::kBulkEraseData, {}},
          {"Data Window", id::kDataWindow, {}}}},
        {"FuseBits", id::kFuseBits, {}},
        {"Options",
         0,
         {{"Speed",
           0,
           {{"very low", id::kSpeedVeryLow, {}},
            {"Low", id::kSpeedLow, {}},
            {"Normal", id::kSpeedNormal, {}},
            {"High", id::kSpeedHigh, {}}}},
          {"Program eep- after hexfile", id::kProgramEepAfterHex, {}},
          {"Read Signature Bytes", id::kReadSignature, {}}}},
        {"Help",
         0,
         {{"Help Topics", id::kHelpTopics, {}},
          {"Look for new version", id::kNewVersion, {}},
          {"About...", id::kAbout, {}}}},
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
