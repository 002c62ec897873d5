// Intel HEX input: the text-line reader, the pre-check, and the record-stream
// reading that the runs apply character by character.
#pragma once

#include "image/image_state.h"
#include "platform/text_file.h"

namespace tavrik {

// Reads the next line of `file` into LineBuffer; 0 for a line, -1 at the end.
int read_text_line(AvrState& s, TextFile& file);
// 0 accepted, 1 rejected with "Open Error!", "Wrong File-Format!" or "Checksum wrong!".
int check_hex_file(ImageState& s);

} // namespace tavrik
