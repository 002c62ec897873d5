// Motorola S-records (as srec_cat and avr-objcopy -O srec write them) read
// into the image the runs write and verify: S1, S2 and S3 data records with
// 16-, 24- and 32-bit addresses become data records of the image, S0 (the
// header) and S7, S8, S9 (the start address, which ends the records) carry
// no memory data, and S5/S6 must count the data records before them. Every
// record's length and checksum is checked; the first fault refuses the file
// with its line named.
#pragma once

#include "imagefile/file_text.h"
#include "imagefile/hex_image.h"

namespace tavrik {

HexImage read_srec_image(const FileText& file, Memory memory);

// A raw binary image: the file's bytes from address 0, 16 to a record. An
// empty file is refused.
HexImage read_binary_image(const FileText& file, Memory memory);

} // namespace tavrik
