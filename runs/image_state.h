// What the programming runs read besides the AVR items: the current file and
// how the run treats it.
#pragma once

#include <string>

#include "avr/avr_state.h"

namespace tavrik {

// The result of a write or read pass the user stopped between two pages or
// bytes (beside 0 done, 1 failed, 2 stopped at a mismatch or locked).
inline constexpr int kRunStopped = 3;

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
    // A FLASH write the user stopped (result kRunStopped): the byte address
    // it stopped at; the bytes below it were written.
    uint32_t StoppedAtByte = 0;
};

} // namespace tavrik
