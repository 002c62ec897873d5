// What the guarded commands find: the chip's contents before a Read or a
// Verify, and the HEX file and its .eep companion in the start folder.
#pragma once

#include <cstdint>
#include <filesystem>

#include "bench/target/avr_target.h"

namespace tavrik::guard {

// The COM port a Kavix adapter hangs on.
inline constexpr int kKavixCom = 2;

// The program and data of the files, in the chip.
void load_chip(sim::AvrTarget& chip);
// One bit changed in two bytes of the program.
void spoil_chip(sim::AvrTarget& chip);
// The FLASH erased and the EEPROM holding other bytes than the files'.
void erase_chip(sim::AvrTarget& chip);
// prog.hex and prog.eep in `folder`.
void write_files(const std::filesystem::path& folder);

} // namespace tavrik::guard
