#include "image/readback.h"

#include <cstdio>
#include <string>

#include "avr/instructions.h"
#include "base/hex_digits.h"
#include "image/address_progress.h"
#include "platform/text_file.h"

namespace tavrik {

namespace {

// A line break, then the line's first address as "%.4X" and ':'.
std::string line_start(int32_t address)
{
    char text[16];
    std::snprintf(text, sizeof text, "\n%.4X:", static_cast<unsigned>(address));
    return text;
}

} // namespace

int dump_readback(ImageState& s)
{
    // The dump is written under a temporary name and put in place only when
    // complete: a read that fails or is killed leaves the previous dump.
    ReplacingTextFile dump(kReadbackFile);
    if (!dump.open()) {
        s.ErrorText = "Cannot open input file.\n";
        // A FIFO, device or folder of either name is said to be one.
        for (const std::string& name : {std::string(kReadbackFile), dump.temporary_path()}) {
            if (file_kind(name) == FileKind::Other) {
                s.ErrorText += not_regular_file_text(name) + "\n";
                break;
            }
        }
        return 1;
    }
    TextFile& out = dump.file();
    bool written = out.write("FLASH-Memory:\n");
    std::string piece;
    // A write that fails ends the reading: the dump cannot be completed. So
    // does a read the chip did not answer: the dump would hold what a line
    // without a chip gives.
    bool answered = true;
    for (int32_t w = 0; written && answered && w < s.FlashWords; ++w) {
        s.WordAddress = w;
        show_address_progress(s);
        read_program_high(s);
        const uint8_t high = reply_byte(s);
        read_program_low(s);
        const uint8_t low = reply_byte(s);
        answered = reads_echoed(s);
        piece = w % 8 == 0 ? line_start(w) : std::string();
        piece.push_back(' ');
        append_hex(piece, high, 2);
        append_hex(piece, low, 2);
        written = out.write(piece);
    }
    written = written && out.write("\n\n\nEEPROM-Memory:\n");
    for (int32_t b = 0; written && answered && b < s.EepromBytes; ++b) {
        s.WordAddress = b;
        show_address_progress(s);
        read_eeprom(s);
        answered = reads_echoed(s);
        piece = b % 8 == 0 ? line_start(b) : std::string();
        piece.push_back(' ');
        append_hex(piece, reply_byte(s), 2);
        written = out.write(piece);
    }
    if (!answered) {
        s.ErrorText = unechoed_read_text(s) + "Readback.txt was not replaced.\n";
        return 1;
    }
    if (!written || !dump.commit()) {
        s.ErrorText = kReadbackWriteErrorText;
        return 1;
    }
    return 0;
}

} // namespace tavrik
