// The five-line failure texts of the runs, composed in ErrorText from three
// pieces: address, the file's (or written) byte, the byte read back.
#pragma once

#include <cstdint>

#include "runs/image_state.h"

namespace tavrik {

// "Verify failed at Adr: ..." with the file byte and the byte read.
void set_verify_failure(ImageState& s, uint32_t address, uint8_t file_byte, uint8_t read_byte);
// "Write Error at Adr: ..." with the byte written and the byte read.
void set_write_failure(ImageState& s, uint32_t address, uint8_t wrote_byte, uint8_t read_byte);
// "Out of memory: %04X\n".
void set_out_of_memory(ImageState& s, uint32_t address);

} // namespace tavrik
