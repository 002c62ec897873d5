// Write and verify runs over an image, and the EEPROM bulk erase.
#pragma once

#include <vector>

#include "runs/image_state.h"
#include "imagefile/dump_image.h"
#include "imagefile/hex_image.h"

namespace tavrik {

// One pass over `image`, EEPROM or FLASH as EepromFile says: 0 done, 1
// failed (ErrorText; "Cannot open input file.\n" for an image whose file
// could not be opened), 2 a FLASH verify stopped by the user. The pass
// writes or compares the image's records and stops where its reading
// stopped.
int program_image(ImageState& s, const HexImage& image);
// One FLASH pass over a dump's FLASH lines, with hex.tmp made afresh from
// them first (write_hex_tmp); the pass removes it when it completes.
int program_dump(ImageState& s, const DumpImage& dump);
// One pass over the current file, read for it: program_dump for a dump.
int program_file(ImageState& s);
// 0 done, 1 failed with "Error at Adr: %04X\n".
int erase_eeprom_data(ImageState& s, const std::vector<bool>& keep = {});
// The EEPROM bytes the image's data records give, by address, for fast
// timing: its erase leaves them to the write that follows, which reads each
// and writes only what differs. None in the classic timing, and none of a
// file whose reading broke off in a format error.
std::vector<bool> eeprom_bytes_given(const ImageState& s, const HexImage& image);

} // namespace tavrik
