// The files of one Write or Verify, each read once when the command begins:
// the checks before the chip is touched and the passes use these images, so
// a file rewritten meanwhile (a build that runs while Tavrik does) can no
// longer be checked in one version and written in another.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runs/image_state.h"
#include "imagefile/dump_image.h"
#include "imagefile/hex_image.h"

namespace tavrik {

struct CommandFiles {
    std::string path;      // the current file they were read for
    bool dump = false;     // the current file is a readback dump
    HexImage file;         // the current file when it is no dump
    DumpImage dump_image;  // the current file when it is a dump
    // The .eep companion beside the current file (not opened when there is
    // none, or when it was not asked for).
    HexImage companion;
    // Of an ELF file: its .signature (avr-libc's order: part, family,
    // vendor), .fuse and .lock bytes; its .eeprom section is the companion.
    bool elf = false;
    std::vector<uint8_t> signature;
    std::vector<uint8_t> fuses;
    std::vector<uint8_t> lock;

    // What a FLASH or EEPROM pass of the current file programs.
    const HexImage& main() const { return dump ? dump_image.flash : file; }
};

// Reads the current file and, with `with_companion`, its .eep companion.
CommandFiles read_command_files(const ImageState& s, bool with_companion);

} // namespace tavrik
