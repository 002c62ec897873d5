// hex.tmp, the normalised image file of a readback dump's FLASH lines,
// written into the start folder from the dump's image before each FLASH pass
// over a dump; a completed pass removes it, a failed one leaves it, unless
// the chip stopped answering (the connection failed).
#pragma once

#include "runs/image_state.h"
#include "imagefile/dump_image.h"

namespace tavrik {

inline constexpr const char* kHexTmpFile = "hex.tmp";
inline constexpr const char* kHexTmpWriteErrorText = "Cannot write hex.tmp (disk full?).\n";

// 0 written, 1 failed with ErrorText: the dump could not be opened, hex.tmp
// not be created or written, or the dump's FLASH lines were refused (then
// no hex.tmp is left behind: a part of an image must never be taken for
// the whole). Leaves the start folder the current directory.
int write_hex_tmp(ImageState& s, const DumpImage& dump);
// Reads the current file as a dump, then write_hex_tmp.
int convert_dump_to_hex(ImageState& s);

} // namespace tavrik
