#include "tavrik/app/file_fuses.h"

#include <cstdio>

#include "avr/instructions.h"
#include "tavrik/app/commands.h"

namespace tavrik {

namespace {

// The fuse and lock instructions of the page-mode parts: write with the
// value in byte 4, read it from byte 4 of the reply; fuse writes and lock
// writes take 4.5 ms (waited for twice over: a wait of N ms may end early by a tick).
struct FuseByte {
    const char* name;
    uint32_t write;
    uint32_t read;
};
constexpr FuseByte kFuseBytes[] = {
    {"low fuse", 0xACA00000, 0x50000000},
    {"high fuse", 0xACA80000, 0x58080000},
    {"extended fuse", 0xACA40000, 0x50080000},
};
constexpr FuseByte kLockByte = {"lock byte", 0xACE00000, 0x58000000};
constexpr uint32_t kFuseWriteMs = 10;

bool write_and_compare(AppState& s, const FuseByte& byte, uint8_t value)
{
    exchange(s, byte.write | value);
    wait_ms(s, kFuseWriteMs);
    const auto found = static_cast<uint8_t>(exchange(s, byte.read) & 0xFF);
    if (found == value)
        return true;
    char text[128];
    std::snprintf(text, sizeof text, "The %s of the ELF file, %02X, reads back as %02X.\n", byte.name, value, found);
    s.ErrorText = text;
    return false;
}

} // namespace

bool write_file_fuses(AppState& s, const CommandFiles& files)
{
    if (!s.ProgramFusesFromFile || !files.elf || (files.fuses.empty() && files.lock.empty()))
        return true;
    if (!s.PageMode) {
        s.ErrorText = "The fuses and lock byte of the ELF file are written only into the parts of the "
                      "page-mode families: nothing was written of them.\n";
        return false;
    }
    set_activity_line(s, "writing fuses.....");
    for (std::size_t i = 0; i < files.fuses.size() && i < std::size(kFuseBytes); ++i)
        if (!write_and_compare(s, kFuseBytes[i], files.fuses[i]))
            return false;
    return files.lock.empty() || write_and_compare(s, kLockByte, files.lock[0]);
}

} // namespace tavrik
