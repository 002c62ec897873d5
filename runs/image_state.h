// What the programming runs read besides the AVR items: the current file and
// how the run treats it.
#pragma once

#include <string>

#include "avr/avr_state.h"

namespace tavrik {

// The result of a write or read pass the user stopped between two pages or
// bytes (beside 0 done, 1 failed, 2 stopped at a mismatch or locked).
inline constexpr int kRunStopped = 3;

// Where in a run the user stopped: writing or comparing the FLASH, erasing
// the EEPROM before its write, writing or comparing the EEPROM.
enum class StopPoint { FlashWrite, FlashVerify, EepromErase, EepromWrite, EepromVerify };

struct ImageState : AvrState {
    std::string CurrentFilePath;  // at most 259 characters
    std::string CurrentFileName;
    bool FileSelected = false;
    bool EepromFile = false;
    // The current file is taken as a raw binary image whatever its name.
    bool BinaryFile = false;
    bool VerifyOnly = false;
    // Mismatches of the last FLASH verify pass that the user let pass with OK,
    // and the byte addresses of the first and the last of them.
    int VerifyMismatches = 0;
    uint32_t FirstMismatchByte = 0;
    uint32_t LastMismatchByte = 0;
    // A pass the user stopped (result kRunStopped): which part of it, and
    // the byte address it stopped at; the bytes below it were done.
    StopPoint StoppedIn = StopPoint::FlashWrite;
    uint32_t StoppedAtByte = 0;
    // An EEPROM write stopped in fast timing, whose erase leaves the bytes
    // the file gives to the write: they are as they were beyond the stop.
    bool StoppedBeforeGivenBytes = false;
};

} // namespace tavrik
