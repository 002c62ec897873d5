// The guarded cases: every command of the programmer on a byte-mode and a
// page-mode part, on each adapter, at two speeds, and how one is run on the
// bench with its port accesses logged.
#pragma once

#include <string>
#include <vector>

#include "guard/runner/access_digest.h"

namespace tavrik::guard {

// The parallel programming adapter through the port driver (the NT family)
// and through the direct port instructions (the 9x family), Kavix1, Kavix2.
enum class Adapter { Parallel, Parallel9x, Kavix1, Kavix2 };

enum class Command {
    Start,  // process start, the Port menu's item and the Speed menu's item
    Check,
    ReadSignature,
    Read,
    Write,
    WriteWithEep,  // a HEX file and its .eep companion ("Program eep- after hexfile")
    Verify,
    WriteDump,         // the Readback dump written into an erased chip
    WriteDumpWithEep,  // the same with its EEPROM section
    VerifyDump,
    EraseAll,
    BulkEraseData,
    WriteLockBits,  // the "Serial Programming Instructions" dialog
    WriteRcen,
    SendReceive,
    DataWindowRead,   // the EEPROM data window: listing and Read Data
    DataWindowWrite,  // the listing, one byte edited, Write Data
    ResetRun,
    // Paths of failure and of the options.
    CheckWithoutChip,  // "No Connection"
    VerifyMismatch,    // two bytes differ, each box answered OK
    ReadLocked,        // lock bits LB1 and LB2 programmed
    VerifyLocked,
    WriteWithoutErase,  // "Erase bef. Write" unticked
    // tavrik-cli's commands, each a run of the program from its start.
    CliCheck,
    CliSignature,
    CliReset,
    CliErase,
    CliBulkErase,
    CliRead,
    CliWrite,
    CliWriteWithEep,  // --eep
    CliVerify,
    CliWriteDump,  // write Readback.txt (read by an earlier run) into an erased chip
    CliLockBits,   // lock LB1
    CliRcen,       // rcen on
    CliSend,       // send 30 00 01 00
    CliEeprom,
};

// The speed_level of the cases in fast timing (Options > Speed > Fast).
inline constexpr int kFastTiming = 4;

struct GuardCase {
    std::string part;
    Adapter adapter;
    int speed_level;  // SpeedLevel: 3 the menu's fastest classic speed, 2 the next; or kFastTiming
    Command command;

    // "AT90S1200_Kavix1_High_Write", "ATmega8_Parallel_Fast_Write": letters,
    // digits and '_' only.
    std::string name() const;
    // A command of tavrik-cli (else of the window program).
    bool in_cli() const;
};

// Every guarded case, in a fixed order.
std::vector<GuardCase> guard_cases();

// Runs `c` on a fresh bench and returns the digest of the port accesses
// its command made; with a window, the log's accesses there are kept as text
// in `window_text`.
AccessDigest run_case(const GuardCase& c, uint64_t window_from = 0, std::size_t window_count = 0,
                      std::vector<std::string>* window_text = nullptr);

} // namespace tavrik::guard
