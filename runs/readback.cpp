#include "runs/readback.h"

#include <optional>
#include <string>

#include "avr/instructions.h"
#include "imagefile/dump_writer.h"
#include "runs/address_progress.h"
#include "platform/text_file.h"

namespace tavrik {

namespace {

constexpr const char* kNotReplaced = "Readback.txt was not replaced.\n";

} // namespace

std::string locked_chip_text(uint8_t lock, const char* reads, const char* outcome)
{
    const bool lb1 = (lock & LOCK_LB1) == 0;
    return std::string(kLockedChipStart) +
           (lb1 ? "(lock bits LB1 and LB2 programmed): " : "(lock bit LB2 programmed): ") + reads +
           "\n" + outcome + "Erase all clears the lock bits together with the memories.\n";
}

bool locked_unreadable(ImageState& s, std::optional<uint8_t>& lock)
{
    lock.reset();
    if (s.PageMode)
        lock = read_lock_byte(s);
    return lock && (*lock & (LOCK_LB1 | LOCK_LB2)) == 0;
}

int dump_readback(ImageState& s)
{
    // A page-mode part in lock mode 3 echoes every read, yet the dump would
    // not hold its content. It is told before the long read. A lock reply
    // without the echo is not the chip's; the reads then find what is wrong.
    std::optional<uint8_t> lock;
    if (locked_unreadable(s, lock)) {
        s.ErrorText = locked_chip_text(*lock, kUnreadable, kNotReplaced);
        return 2;
    }
    const bool lb2 = lock && (*lock & LOCK_LB2) == 0;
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
    bool written = out.write(kDumpFlashHeading);
    // A write that fails ends the reading: the dump cannot be completed. So
    // does a read the chip did not answer: the dump would hold what a line
    // without a chip gives.
    bool answered = true;
    // Whether every byte read was 0xFF: with LB2 alone programmed, a
    // combination the datasheets give no mode for, that is taken as the
    // lock's answer too.
    bool all_ones = true;
    // The user may stop the reading between two words or bytes; the dump is
    // then not completed.
    bool stopped = false;
    const auto stop_asked = [&s, &stopped] { return stopped = s.reporter && s.reporter->stop_asked(); };
    if (s.reporter)
        s.reporter->pass_begins(s.FlashWords);
    for (int32_t w = 0; written && answered && w < s.FlashWords && !stop_asked(); ++w) {
        show_address_progress(s, w);
        const uint8_t high = read_flash(s, w, true);
        const uint8_t low = read_flash(s, w, false);
        answered = reads_echoed(s);
        all_ones = all_ones && high == 0xFF && low == 0xFF;
        written = out.write(dump_word_text(w, high, low));
    }
    written = written && !stopped && out.write(kDumpEepromHeading);
    if (s.reporter && written && answered)
        s.reporter->pass_begins(s.EepromBytes);
    for (int32_t b = 0; written && answered && b < s.EepromBytes && !stop_asked(); ++b) {
        show_address_progress(s, b);
        const uint8_t value = read_eeprom(s, b);
        answered = reads_echoed(s);
        all_ones = all_ones && value == 0xFF;
        written = out.write(dump_byte_text(b, value));
    }
    if (!answered) {
        s.ErrorText = unechoed_read_text(s) + "Readback.txt was not replaced.\n";
        return 1;
    }
    if (stopped) {
        s.ErrorText = "Read stopped: Readback.txt was not replaced.\n";
        return kRunStopped;
    }
    if (written && lb2 && all_ones) {
        s.ErrorText = locked_chip_text(*lock, "it answered every read with 0xFF.", kNotReplaced);
        return 2;
    }
    if (!written || !dump.commit()) {
        s.ErrorText = kReadbackWriteErrorText;
        return 1;
    }
    return 0;
}

} // namespace tavrik
