// The loadable sections of an AVR ELF file (as avr-gcc links it), sorted by
// the memory their load address lies in: avr-gcc places FLASH from 0, the
// EEPROM at 0x810000, the fuses at 0x820000 (low, high, extended), the lock
// byte at 0x830000 and the signature at 0x840000.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrik {

// Where each memory begins (FLASH, EEPROM, fuses, lock byte, signature),
// and the end of the last: a memory reaches up to where the next begins.
inline constexpr uint32_t kElfMemoryBases[] = {0, 0x810000, 0x820000, 0x830000, 0x840000, 0x850000};
inline constexpr uint32_t kElfEepromBase = kElfMemoryBases[1];

struct ElfBlock {
    std::string section;  // ".text", ".data", ...
    uint32_t address = 0; // from the start of its memory
    std::vector<uint8_t> bytes;
};

struct ElfSections {
    // Empty when the file was read; else why not ("no 32-bit AVR ELF file",
    // "the program was built without ELF support", ...).
    std::string error;
    std::vector<ElfBlock> flash;
    std::vector<ElfBlock> eeprom;
    std::vector<ElfBlock> fuse;
    std::vector<ElfBlock> lock;
    std::vector<ElfBlock> signature;
};

// Whether this build reads ELF files (elfutils' libelf); the Windows build
// may do without.
bool elf_reading_available();
// The file's bytes as read once.
ElfSections read_elf_sections(const std::string& bytes);

} // namespace tavrik
