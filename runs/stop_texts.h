// What the box says after a run the user stopped: what the chip now holds.
#pragma once

#include <cstdint>
#include <string>

#include "runs/image_state.h"

namespace tavrik {

// A byte address as the messages give it: "0x0FFF" (at least four digits).
std::string byte_address_text(uint32_t address);

// Added to a stopped FLASH write that began with a chip erase: the erase took
// the EEPROM too (unless the chip's EESAVE fuse keeps it), and the write had
// not reached its EEPROM pass.
inline constexpr const char* kStoppedEepromErasedText =
    " The chip erase cleared the EEPROM too, unless EESAVE kept it; nothing was written into it.";

// After a Write stopped where StoppedIn and StoppedAtByte say. `erased_first`:
// the write began with an erase (the chip's, or the EEPROM's for an EEPROM
// file), so what it had not reached yet is erased.
std::string stopped_write_text(const ImageState& s, bool erased_first);
// After a Verify stopped there: nothing was written, and what was compared
// is not taken for a whole verify.
std::string stopped_verify_text(const ImageState& s);

} // namespace tavrik
