// The ids of the programmer's two tool dialogs: "Serial Programming
// Instructions" (dialog 1105) and the EEPROM data window (dialog 1083).
// Every part of the program that addresses their controls uses these names.
#pragma once

namespace tavrik {

inline constexpr int kFuseBitsDialogId = 1105;
inline constexpr int kDataWindowDialogId = 1083;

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

namespace data_id {
inline constexpr int kExit = 1;
inline constexpr int kListing = 1084;
inline constexpr int kReadData = 1096;
inline constexpr int kWriteData = 1097;
inline constexpr int kStatus = 1098;
} // namespace data_id

} // namespace tavrik
