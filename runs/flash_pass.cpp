#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "avr/datasheet_timing.h"
#include "avr/instructions.h"
#include "runs/address_progress.h"
#include "runs/failure_texts.h"
#include "runs/confirmed_write.h"
#include "runs/hex_tmp.h"
#include "runs/record_use.h"
#include "runs/run_pass.h"

namespace tavrik {

namespace {

bool page_loading(const ImageState& s) { return s.PageMode && !s.VerifyOnly; }

// Bits of word address inside a page, kept to what a 16-bit address can hold.
int page_shift(const ImageState& s) { return std::clamp(s.PageShift, 0, 15); }

// The word address and half of a FLASH byte address.
struct FlashByte {
    int32_t word;
    bool high;
};

FlashByte flash_byte(uint32_t a) { return {static_cast<int32_t>(a / 2), (a & 1) != 0}; }

// Shows the progress for byte address a; false (ErrorText set) when its word
// lies beyond the FLASH.
bool address_byte(Pass& p, FlashByte b, bool progress_on_every_byte)
{
    ImageState& s = p.s;
    if (progress_on_every_byte || !b.high)
        show_address_progress(s, b.word);
    if (b.word + 1 > s.FlashWords) {
        set_out_of_memory(s, static_cast<uint32_t>(b.word));
        return false;
    }
    return true;
}

struct RecordByte {
    FlashByte at;
    uint8_t value;
};

// Byte i of the record: where it goes, shown as address_byte shows it, and
// its value read from the file; nothing when it lies beyond the FLASH or the
// file does not give it.
std::optional<RecordByte> record_byte(Pass& p, const HexRecord& record, int i,
                                      bool progress_on_every_byte)
{
    const FlashByte b = flash_byte(record.address + static_cast<uint32_t>(i));
    if (!address_byte(p, b, progress_on_every_byte))
        return std::nullopt;
    uint8_t value = 0;
    if (!p.records.read_byte(value))
        return std::nullopt;
    return RecordByte{b, value};
}

// Fast timing's wait for a byte written in byte mode: read until it shows
// the value, within the datasheet's time. False where the value equals a
// busy answer (0xFF, 0x7F) or the chip is still busy at the limit: then the
// classic waits follow.
bool fast_byte_written(ImageState& s, FlashByte b, uint8_t value)
{
    const std::optional<DatasheetTiming> fast = fast_timing_of(s);
    if (!fast || value == 0xFF || value == 0x7F)
        return false;
    return wait_written(s, *fast, fast->flash_us, [&] { return read_flash(s, b.word, b.high) == value; });
}

// A failed pass keeps what it wrote so far: in page mode that includes the
// bytes already loaded into the page buffer, so the page is written first.
int fail(Pass& p)
{
    if (page_loading(p.s) && p.PageLoaded)
        write_page(p);
    return 1;
}

int finish(Pass& p)
{
    if (page_loading(p.s))
        write_page(p);
    return 0;
}

} // namespace

int program_record_bytes(Pass& p, const HexRecord& record)
{
    ImageState& s = p.s;
    for (int i = 0; i < record.count; ++i) {
        if (stop_before(s, s.VerifyOnly ? StopPoint::FlashVerify : StopPoint::FlashWrite,
                        record.address + static_cast<uint32_t>(i)))
            return kRunStopped;
        const std::optional<RecordByte> next = record_byte(p, record, i, false);
        if (!next)
            return fail(p);
        // Named copies, not a structured binding: the lambdas below capture them.
        const auto b = next->at;
        const uint8_t value = next->value;
        const uint8_t found = read_flash(s, b.word, b.high);
        // A byte read from a chip that did not answer is neither written nor compared.
        if (set_unanswered_text(s))
            return fail(p);
        if (found == value)
            continue;  // equal bytes are never written
        if (s.VerifyOnly) {
            set_verify_failure(s, static_cast<uint32_t>(b.word), value, found);
            // Nobody to ask stops the run.
            if (!s.reporter || !s.reporter->ask(s.ErrorText, "Error"))
                return 2;
            const uint32_t byte_address = record.address + static_cast<uint32_t>(i);
            if (s.VerifyMismatches++ == 0)
                s.FirstMismatchByte = byte_address;
            s.LastMismatchByte = byte_address;
            continue;
        }
        write_flash(s, b.word, b.high, value);
        if (!fast_byte_written(s, b, value)) {
            // Bytes equal to the target's busy answer cannot be polled: wait longer for them.
            wait_ms(s, 10);
            if (value == 0xFF)
                wait_ms(s, 10);
            if (value == 0x7F)
                wait_ms(s, 10);
        }
        const ReadBack written = poll_written_byte(
            s, value, [&] { return read_flash(s, b.word, b.high); },
            [&] { write_flash(s, b.word, b.high, value); });
        if (!written.confirmed) {
            if (!set_unanswered_text(s))
                set_write_failure(s, static_cast<uint32_t>(b.word), value, written.last_read);
            return fail(p);
        }
    }
    return 0;
}

int load_record_page(Pass& p, const HexRecord& record)
{
    ImageState& s = p.s;
    // The device list gives both; a missing page size falls back to the shift.
    const int32_t page_words = s.PageWords > 0 ? s.PageWords : int32_t{1} << page_shift(s);
    for (int i = 0; i < record.count; ++i) {
        const std::optional<RecordByte> next = record_byte(p, record, i, true);
        if (!next)
            return fail(p);
        const auto [b, value] = *next;
        const int32_t page = b.word / page_words;
        // Any change of page writes the page loaded so far, also when the
        // data go back to a lower page: its bytes would be lost otherwise.
        // A page loaded with 0xFF only (a gap in a dump or in a filled
        // image) programs nothing and is not written: a chip slower than its
        // datasheet would still be busy with it, with no byte to show when
        // it is done, and ignore the next page's bytes.
        if (page != p.CurrentPage) {
            if (p.PollWord >= 0)
                write_page(p);
            else
                p.PageLoaded = false;
            // Between two pages the user may stop the write.
            if (stop_before(s, StopPoint::FlashWrite, record.address + static_cast<uint32_t>(i)))
                return kRunStopped;
        }
        p.CurrentPage = page;
        if (value != 0xFF) {
            p.PollWord = b.word;
            p.PollHigh = b.high;
        }
        select_flash_block(s, b.word);
        load_page_byte(s, b.word - page * page_words, b.high, value);
        p.PageLoaded = true;
    }
    return 0;
}

namespace {

// A page write of a chip slower than its datasheet may outlast the 40 ms:
// the bytes loaded for the next page would come while it is busy and be
// lost. A byte of the page that is not 0xFF reads 0xFF until the page is
// written; it is read until it shows something else, within the poll limit.
// A chip that never ends a write is not waited for again in this pass.
void wait_page_written(Pass& p)
{
    ImageState& s = p.s;
    if (p.PollWord < 0 || !p.PollPages)
        return;
    Clock& clock = *s.platform->clock;
    const int64_t limit = clock.monotonic_seconds() + 2;
    while (read_flash(s, p.PollWord, p.PollHigh) == 0xFF) {
        if (clock.monotonic_seconds() >= limit) {
            p.PollPages = false;
            break;
        }
    }
}

} // namespace

int write_page(Pass& p)
{
    ImageState& s = p.s;
    const std::optional<DatasheetTiming> fast = fast_timing_of(s);
    // A page of 0xFF only programs nothing: fast timing does not write it
    // at the end either.
    if (fast && p.PollWord < 0) {
        p.PageLoaded = false;
        return 0;
    }
    const uint32_t first_word = static_cast<uint32_t>(p.CurrentPage) << page_shift(s);
    select_flash_block(s, static_cast<int32_t>(first_word));
    write_page(s, first_word);
    const int32_t word = p.PollWord;
    const bool high = p.PollHigh;
    if (!fast || !wait_written(s, *fast, fast->flash_us, [&] { return read_flash(s, word, high) != 0xFF; })) {
        wait_ms(s, 40);
        wait_page_written(p);
    }
    p.PageLoaded = false;
    p.PollWord = -1;
    return 0;
}

int flash_pass(Pass& p)
{
    ImageState& s = p.s;
    p.CurrentPage = 0;
    if (s.reporter)
        s.reporter->pass_begins(p.End);
    for (;;) {
        const HexRecord* next = nullptr;
        switch (p.records.next_record(next)) {
        case RecordStart::FormatError:
            return fail(p);
        case RecordStart::EndOfFile: {
            std::error_code ignored;
            std::filesystem::remove(kHexTmpFile, ignored);
            return finish(p);
        }
        case RecordStart::EndRecord:
            return finish(p);
        case RecordStart::Data:
            break;
        }
        const HexRecord& record = *next;
        const RecordUse use = sort_record(p.records, record, s, addressing_for(2L * s.FlashWords));
        if (ends_run(use))
            return fail(p);
        if (use == RecordUse::Data) {
            if (page_loading(s)) {
                if (const int r = load_record_page(p, record); r != 0)
                    return r;
            } else if (const int r = program_record_bytes(p, record); r != 0) {
                return r;
            }
        }
    }
}

} // namespace tavrik
