// The ids of the programmer's windows: the main window (dialog 103), its menu
// (111) and its bitmaps, and the two tool dialogs, "Serial Programming
// Instructions" (dialog 1105), the EEPROM data window (dialog 1083) and the
// Fuses dialog (1171).
// Every part of the program that addresses one of their controls uses these
// names; the numbers are defined here and nowhere else.
#pragma once

namespace tavrik {

inline constexpr int kMainDialogId = 103;
inline constexpr int kMainMenuId = 111;

namespace id {
inline constexpr int kCancel = 2;
// controls
inline constexpr int kRead = 1026;
inline constexpr int kWrite = 1027;
inline constexpr int kEraseBeforeWrite = 1116;
inline constexpr int kVerify = 1028;
inline constexpr int kCheck = 1117;
inline constexpr int kDeviceBox = 1153;
inline constexpr int kAutodetection = 1118;
inline constexpr int kResetRun = 1134;
inline constexpr int kCurrentFile = 1017;
inline constexpr int kActivityLine = 1018;
inline constexpr int kDevId = 1119;
// menu items
inline constexpr int kFileOpen = 65535;
inline constexpr int kFileExit = 1048;
inline constexpr int kPort0278 = 1032;
inline constexpr int kPort0378 = 1033;
inline constexpr int kPort03BC = 1034;
inline constexpr int kCom1 = 1041;
inline constexpr int kCom2 = 1042;
inline constexpr int kCom3 = 1135;
inline constexpr int kCom4 = 1136;
inline constexpr int kCom5 = 1137;
inline constexpr int kCom6 = 1138;
inline constexpr int kCom7 = 1139;
inline constexpr int kCom8 = 1140;
inline constexpr int kEraseAll = 1037;
inline constexpr int kBulkEraseData = 1099;
inline constexpr int kDataWindow = 1086;
inline constexpr int kFuseBits = 1106;
inline constexpr int kFuses = 1170;
inline constexpr int kSpeedVeryLow = 1141;
inline constexpr int kSpeedLow = 1101;
inline constexpr int kSpeedNormal = 1102;
inline constexpr int kSpeedHigh = 1103;
inline constexpr int kSpeedRescueClock = 1190;
inline constexpr int kSpeedFast = 1156;
inline constexpr int kProgramEepAfterHex = 1151;
inline constexpr int kProgramFusesFromFile = 1155;
inline constexpr int kSaveReadbackAs = 1154;
inline constexpr int kReadSignature = 1046;
inline constexpr int kHelpTopics = 1104;
inline constexpr int kNewVersion = 1045;
inline constexpr int kAbout = 1038;
// bitmaps
inline constexpr int kBitmapLine = 119;
inline constexpr int kBitmapDot = 149;
} // namespace id

inline constexpr int kFuseBitsDialogId = 1105;
inline constexpr int kDataWindowDialogId = 1083;
inline constexpr int kFusesDialogId = 1171;

namespace fuse_id {
inline constexpr int kSendReceive = 1;
inline constexpr int kDone = 2;  // the dialog's Cancel: Esc and the close box send it
inline constexpr int kByte1 = 1107;
inline constexpr int kByte2 = 1108;
inline constexpr int kByte3 = 1113;
inline constexpr int kByte4 = 1114;
inline constexpr int kHelp = 1115;
inline constexpr int kReadRcen = 1029;
inline constexpr int kWriteRcen = 1030;
inline constexpr int kRcen = 1031;
inline constexpr int kWriteLockBits = 1121;
inline constexpr int kLb1 = 1122;
inline constexpr int kLb2 = 1123;
inline constexpr int kReadLockBits = 1120;
inline constexpr int kStatus = 1124;
} // namespace fuse_id

// The Fuses dialog holds the controls of the part in the socket: a check box
// per bit, a hex box per byte (cell: 0 lfuse, 1 hfuse, 2 efuse, 3 lock) and a
// drop-down list per multi-bit field, numbered from these.
namespace fuses_id {
inline constexpr int kClose = 2;  // the dialog's Cancel: Esc and the close box send it
inline constexpr int kRead = 1490;
inline constexpr int kWrite = 1491;
inline constexpr int kStatus = 1492;
inline constexpr int kPart = 1493;
constexpr int bit_box(unsigned cell, unsigned bit) { return 1400 + static_cast<int>(cell * 8 + bit); }
constexpr int hex_box(unsigned cell) { return 1440 + static_cast<int>(cell); }
constexpr int field_list(unsigned index) { return 1450 + static_cast<int>(index); }  // below 1490
} // namespace fuses_id

namespace data_id {
inline constexpr int kExit = 1;
inline constexpr int kListing = 1084;
inline constexpr int kReadData = 1096;
inline constexpr int kWriteData = 1097;
inline constexpr int kStatus = 1098;
} // namespace data_id

} // namespace tavrik
