// The normalised image files made from a readback dump: hex.tmp of its
// FLASH section, eep.tmp of its EEPROM section.
#pragma once

#include <string>

#include "image/image_state.h"

namespace tavrik {

inline constexpr const char* kHexTmpFile = "hex.tmp";
inline constexpr const char* kHexTmpWriteErrorText = "Cannot write hex.tmp (disk full?).\n";
inline constexpr const char* kEepTmpFile = "eep.tmp";
inline constexpr const char* kEepTmpWriteErrorText = "Cannot write eep.tmp (disk full?).\n";

// The current file is a readback dump: its name from the second character on is "eadback.txt".
bool is_readback_dump(const std::string& file_name);
// 0 written, 1 failed with ErrorText.
int convert_dump_to_hex(ImageState& s);
// The EEPROM section into eep.tmp in the start folder, ended by an end
// record; the FLASH lines before it must read as for hex.tmp. 0 written, 1
// failed with ErrorText (and no eep.tmp).
int convert_dump_eeprom(ImageState& s);

} // namespace tavrik
