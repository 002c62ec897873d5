// For tests and fuzzers: the checks of a HEX file by name, each reading it
// once into an image and asking the image's queries (imagefile/hex_checks.h),
// with the results and ErrorText the commands use. The commands themselves
// read their files once and ask the image.
#pragma once

#include <string>

#include "runs/image_state.h"
#include "imagefile/hex_checks.h"
#include "platform/text_file.h"

namespace tavrik {

// Reads the next line of `file` into LineBuffer; 0 for a line, -1 at the end,
// by the rules of imagefile/text_lines.h.
int read_text_line(AvrState& s, TextFile& file, bool unended_last_line = false);
// 0 accepted, 1 rejected with "Open Error!", "Wrong File-Format!" or "Checksum wrong!".
int check_hex_file(ImageState& s);
// 1 with ErrorText from first_64k_text, else 0 with ErrorText kept.
int check_first_64k(ImageState& s, const std::string& path);
// 1 with ErrorText from unread_records_text, else 0 with ErrorText kept; 0
// also for a file refused by check_first_64k.
int check_records_readable(ImageState& s, const std::string& path);
// 1 with ErrorText from second_value_text, else 0 with ErrorText kept.
int check_one_value_per_byte(ImageState& s, const std::string& path);
HexExtent hex_extent(ImageState& s, const std::string& path);
long first_byte_beyond(ImageState& s, const std::string& path, long size);

} // namespace tavrik
