#include <algorithm>
#include <filesystem>
#include <system_error>

#include "avr/instructions.h"
#include "image/address_progress.h"
#include "image/failure_texts.h"
#include "image/confirmed_write.h"
#include "image/hex_tmp.h"
#include "image/record_use.h"
#include "image/run_pass.h"
#include "dialog/ui.h"

namespace tavrik {

namespace {

bool page_loading(const ImageState& s) { return s.PageMode && !s.VerifyOnly; }

// Bits of word address inside a page, kept to what a 16-bit address can hold.
int page_shift(const ImageState& s) { return std::clamp(s.PageShift, 0, 15); }

// Sets WordAddress and HighByteFlag for byte address a; false (ErrorText set)
// when the word lies beyond the FLASH.
bool address_byte(Pass& p, uint32_t a, bool progress_on_every_byte)
{
    ImageState& s = p.s;
    s.WordAddress = static_cast<int32_t>(a / 2);
    s.HighByteFlag = (a & 1) != 0;
    if (progress_on_every_byte || !s.HighByteFlag)
        show_address_progress(s);
    if (s.WordAddress + 1 > s.FlashWords) {
        set_out_of_memory(s, static_cast<uint32_t>(s.WordAddress));
        return false;
    }
    return true;
}

void read_addressed_byte(AvrState& s)
{
    if (s.HighByteFlag)
        read_program_high(s);
    else
        read_program_low(s);
}

void write_addressed_byte(AvrState& s)
{
    if (s.HighByteFlag)
        write_program_high(s);
    else
        write_program_low(s);
}

// A failed pass keeps what it wrote so far: in page mode that includes the
// bytes already loaded into the page buffer, so the page is written first.
int fail(Pass& p)
{
    p.input.close();
    if (page_loading(p.s) && p.PageLoaded)
        write_page(p);
    return 1;
}

int finish(Pass& p)
{
    p.input.close();
    if (page_loading(p.s))
        write_page(p);
    return 0;
}

} // namespace

int program_record_bytes(Pass& p, const RecordHeader& record)
{
    ImageState& s = p.s;
    for (int i = 0; i < record.count; ++i) {
        if (!address_byte(p, record.address + static_cast<uint32_t>(i), false))
            return fail(p);
        if (!p.records.read_byte(s.DataByte))
            return fail(p);
        read_addressed_byte(s);
        // A byte read from a chip that did not answer is neither written nor compared.
        if (set_unanswered_text(s))
            return fail(p);
        if (reply_byte(s) == s.DataByte)
            continue;  // equal bytes are never written
        if (s.VerifyOnly) {
            set_verify_failure(s, static_cast<uint32_t>(s.WordAddress), s.DataByte, reply_byte(s));
            const MsgAnswer answer =
                s.platform->ui->message_box(s.ErrorText, "Error", MsgButtons::OkCancel, nullptr);
            if (answer == MsgAnswer::Cancel) {
                p.input.close();
                return 2;
            }
            ++s.VerifyMismatches;
            continue;
        }
        write_addressed_byte(s);
        // Bytes equal to the target's busy answer cannot be polled: wait longer for them.
        wait_ms(s, 10);
        if (s.DataByte == 0xFF)
            wait_ms(s, 10);
        if (s.DataByte == 0x7F)
            wait_ms(s, 10);
        if (!poll_written_byte(s, read_addressed_byte, write_addressed_byte)) {
            if (!set_unanswered_text(s))
                set_write_failure(s, static_cast<uint32_t>(s.WordAddress), s.DataByte,
                                  reply_byte(s));
            return fail(p);
        }
    }
    return 0;
}

int load_record_page(Pass& p, const RecordHeader& record)
{
    ImageState& s = p.s;
    // The device list gives both; a missing page size falls back to the shift.
    const int32_t page_words = s.PageWords > 0 ? s.PageWords : int32_t{1} << page_shift(s);
    for (int i = 0; i < record.count; ++i) {
        if (!address_byte(p, record.address + static_cast<uint32_t>(i), true))
            return fail(p);
        if (!p.records.read_byte(s.DataByte))
            return fail(p);
        const int32_t page = s.WordAddress / page_words;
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
        }
        p.CurrentPage = page;
        if (s.DataByte != 0xFF) {
            p.PollWord = s.WordAddress;
            p.PollHigh = s.HighByteFlag;
        }
        s.WordAddress -= page * page_words;
        write_addressed_byte(s);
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
    const int32_t word_address = s.WordAddress;
    const bool high = s.HighByteFlag;
    s.WordAddress = p.PollWord;
    s.HighByteFlag = p.PollHigh;
    Clock& clock = *s.platform->clock;
    const int64_t limit = clock.monotonic_seconds() + 2;
    for (;;) {
        read_addressed_byte(s);
        if (reply_byte(s) != 0xFF)
            break;
        if (clock.monotonic_seconds() >= limit) {
            p.PollPages = false;
            break;
        }
    }
    s.WordAddress = word_address;
    s.HighByteFlag = high;
}

} // namespace

int write_page(Pass& p)
{
    ImageState& s = p.s;
    // 4C, the high and low byte of the page's first word address, 00.
    const uint32_t first_word = static_cast<uint32_t>(p.CurrentPage) << page_shift(s);
    s.TxWord = OP_WRITE_PAGE + ((first_word >> 8) & 0xFF);
    exchange_word(s);
    s.TxWord = (first_word << 8) & 0xFFFF;
    exchange_word(s);
    wait_ms(s, 40);
    wait_page_written(p);
    p.PageLoaded = false;
    p.PollWord = -1;
    return 0;
}

int flash_pass(Pass& p)
{
    ImageState& s = p.s;
    p.CurrentPage = 0;
    for (;;) {
        RecordHeader record;
        switch (p.records.next_record(record)) {
        case RecordStart::FormatError:
            return fail(p);
        case RecordStart::EndOfFile: {
            p.input.close();
            std::error_code ignored;
            std::filesystem::remove(kHexTmpFile, ignored);
            return finish(p);
        }
        case RecordStart::EndRecord:
            return finish(p);
        case RecordStart::Data:
            break;
        }
        const RecordUse use = sort_record(p.records, record, s);
        if (ends_run(use))
            return fail(p);
        if (use == RecordUse::Data) {
            if (page_loading(s)) {
                if (load_record_page(p, record) != 0)
                    return 1;
            } else if (const int r = program_record_bytes(p, record); r != 0) {
                return r;
            }
        }
        p.records.skip(3);
    }
}

} // namespace tavrik
