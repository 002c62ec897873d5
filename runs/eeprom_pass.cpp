/*
 * Writes or verifies the EEPROM from the records of a hex image. A write first sets the bytes the
 * image does not supply to 0xFF, then takes the records in turn; a verify goes straight to the
 * records and only compares. Each byte is read before it is written, and an equal one is left
 * alone. The steps return 0 to go on, 1 for a failure and kRunStopped for a stop, and the first
 * result other than 0 ends the pass.
 */
#include <algorithm>
#include <cstdio>
#include <vector>

#include "avr/instructions.h"
#include "runs/address_progress.h"
#include "runs/confirmed_write.h"
#include "runs/failure_texts.h"
#include "runs/record_use.h"
#include "runs/run_pass.h"
#include "runs/runs.h"

namespace tavrik {

namespace {

// Before a write every byte is set to 0xFF, so that bytes the file does not
// name end erased.
int pre_erase(Pass& p)
{
    ImageState& s = p.s;
    const std::vector<bool> given = eeprom_bytes_given(s, p.image);
    if (s.reporter)
        s.reporter->pass_begins(s.EepromBytes);
    // Set before the loop because a stop can come at its first byte: the bytes the image supplies
    // are skipped below and keep their old contents until their records are written.
    s.StoppedBeforeGivenBytes = std::find(given.begin(), given.end(), true) != given.end();
    for (int32_t a = 0; a < s.EepromBytes; ++a) {
        if (stop_before(s, StopPoint::EepromErase, static_cast<uint32_t>(a)))
            return kRunStopped;
        show_address_progress(s, a);
        if (static_cast<std::size_t>(a) < given.size() && given[static_cast<std::size_t>(a)])
            continue;
        const uint8_t value = read_eeprom(s, a);
        // A byte from a chip that did not answer is neither erased, written nor compared.
        if (set_unanswered_text(s))
            return 1;
        if (value == 0xFF)
            continue;
        const ReadBack written = write_eeprom_confirmed(s, a, 0xFF);
        if (!written.confirmed) {
            if (set_unanswered_text(s))
                return 1;
            char text[48];
            std::snprintf(text, sizeof text, "Verify failed,rec: %04X\n", unsigned{written.last_read});
            show_activity_text(s, text);
            std::snprintf(text, sizeof text, "Verify failed at Adr: %04X\n", static_cast<unsigned>(a));
            s.ErrorText = text;
            return 1;
        }
    }
    return 0;
}

int program_record(Pass& p, const HexRecord& record)
{
    ImageState& s = p.s;
    int32_t address = static_cast<int32_t>(record.address);
    for (int i = 0; i < record.count; ++i) {
        if (stop_before(s, s.VerifyOnly ? StopPoint::EepromVerify : StopPoint::EepromWrite,
                        static_cast<uint32_t>(address)))
            return kRunStopped;
        show_address_progress(s, address);
        // Tested before the chip is read: with EepromBytes 512, address 511 passes and 512 fails.
        // Bytes of the record below the limit have been written by then.
        if (address + 1 > s.EepromBytes) {
            set_out_of_memory(s, static_cast<uint32_t>(address));
            return 1;
        }
        uint8_t value = 0;
        // The reader hands out the values in sequence, so each turn of the loop must take exactly
        // one to keep value and address in step.
        if (!p.records.read_byte(value))
            return 1;
        const uint8_t found = read_eeprom(s, address);
        // A byte from a chip that did not answer is neither erased, written nor compared.
        if (set_unanswered_text(s))
            return 1;
        if (found != value) {
            if (s.VerifyOnly) {
                set_verify_failure(s, static_cast<uint32_t>(address), value, found);
                return 1;
            }
            const ReadBack written = write_eeprom_confirmed(s, address, value);
            if (!written.confirmed) {
                // The byte last read means something only if the chip answered, so the write
                // failure is the second choice.
                if (!set_unanswered_text(s))
                    set_write_failure(s, static_cast<uint32_t>(address), value, written.last_read);
                return 1;
            }
        }
        ++address;
        // Only blanks between the progress displays.
        show_activity_text(s, "\n");
    }
    return 0;
}

} // namespace

int eeprom_pass(Pass& p)
{
    ImageState& s = p.s;
    if (!s.VerifyOnly) {
        // Must come before the records: with an empty map from eeprom_bytes_given it sets every
        // byte to 0xFF, including those the records would just have written.
        if (const int erased = pre_erase(p); erased != 0)
            return erased;
    }
    if (s.reporter)
        s.reporter->pass_begins(p.End);
    for (;;) {
        const HexRecord* next = nullptr;
        switch (p.records.next_record(next)) {
        case RecordStart::FormatError:
            return 1;
        case RecordStart::EndOfFile:
            show_activity_text(s, "eof aufgetreten\n");
                    return 0;
        case RecordStart::EndRecord:
                    return 0;
        case RecordStart::Data:
            break;
        }
        const HexRecord& record = *next;
        const RecordUse use = sort_record(p.records, record, s, Addressing::First64K);
        if (ends_run(use))
            return 1;
        // Uses that are neither data nor an end of the run write nothing, and the loop takes the
        // next record.
        if (use == RecordUse::Data) {
            if (const int r = program_record(p, record); r != 0)
                return r;
        }
    }
}

} // namespace tavrik
