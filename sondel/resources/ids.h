// The ids of the tester's main window (dialog 103), its menu (111) and the
// "Parallelport Interface" dialog (1102). Every layer that addresses one of
// these controls uses these names; the numbers are defined here only.
#pragma once

namespace tavrik::sondel {

inline constexpr int kTesterDialogId = 103;
inline constexpr int kTesterMenuId = 111;
inline constexpr int kInterfaceDialogId = 1102;

namespace id {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;  // the close box

// main window: the PIC side
inline constexpr int kPicSide = 1094;
inline constexpr int kMclr13V = 1078;
inline constexpr int kMclrLow = 1079;
inline constexpr int kClkHigh = 1080;
inline constexpr int kClkLow = 1081;
inline constexpr int kDataOutHigh = 1082;
inline constexpr int kDataOutLow = 1083;
inline constexpr int kDataInHigh = 1084;
inline constexpr int kDataInLow = 1085;
inline constexpr int kReadDataIn = 1026;
inline constexpr int kInOutMode = 1027;
// main window: the AVR side
inline constexpr int kAvrSide = 1095;
inline constexpr int kResetHigh = 1086;
inline constexpr int kResetLow = 1087;
inline constexpr int kSckHigh = 1088;
inline constexpr int kSckLow = 1089;
inline constexpr int kMosiHigh = 1090;
inline constexpr int kMosiLow = 1091;
inline constexpr int kMisoHigh = 1092;
inline constexpr int kMisoLow = 1093;
inline constexpr int kReadMiso = 1096;
// The rescue clock line (D2, pin 4, to XTAL1 / CLKI), parallel port only.
inline constexpr int kXtalHigh = 1110;
inline constexpr int kXtalLow = 1111;
// main window: the rest
inline constexpr int kInterfaceField = 1018;
inline constexpr int kExit = 1103;
// the sixteen line buttons 1078..1093, one block
inline constexpr int kFirstLineButton = 1078;
inline constexpr int kLastLineButton = 1093;

// menu 111
inline constexpr int kConnection = 1040;
inline constexpr int kNewVersions = 1045;
inline constexpr int kAbout = 1038;
inline constexpr int kPort0278 = 1032;
inline constexpr int kPort0378 = 1033;
inline constexpr int kPort03BC = 1034;
inline constexpr int kCom1 = 1041;
inline constexpr int kCom2 = 1042;

// dialog 1102
inline constexpr int kAvrDirect = 1102;
inline constexpr int kAn589 = 1101;
inline constexpr int kP16ProNonInverted = 1097;
inline constexpr int kP16ProInverted = 1098;
inline constexpr int kVppD3 = 1099;
inline constexpr int kVppD4 = 1100;

// bitmap
inline constexpr int kBitmapLine = 119;
} // namespace id

} // namespace tavrik::sondel
