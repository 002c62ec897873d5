// Write and verify runs over the current file, and the EEPROM bulk erase.
#pragma once

#include "image/image_state.h"

namespace tavrik {

// One pass: 0 done, 1 failed (ErrorText), 2 a FLASH verify stopped by the user.
int program_file(ImageState& s);
// 0 done, 1 failed with "Error at Adr: %04X\n".
int erase_eeprom_data(ImageState& s);

} // namespace tavrik
