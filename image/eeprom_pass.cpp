/*
 * Programs or compares the EEPROM from the records of a hex file. Unless only verifying, it first
 * erases the whole memory, then takes record after record, reading each cell and writing it only
 * when it differs. Every failure closes the input and ends the pass with 1; an end record or the
 * end of the file ends it with 0.
 */
#include <cstdio>

#include "avr/instructions.h"
#include "image/address_progress.h"
#include "image/confirmed_write.h"
#include "image/failure_texts.h"
#include "image/record_use.h"
#include "image/run_pass.h"

namespace tavrik {

namespace {

// Returns 1 so that callers can close the input and leave in one statement.
int fail(Pass& p)
{
    p.input.close();
    return 1;
}

// Before a write every byte is set to 0xFF, so that bytes the file does not
// name end erased.
int pre_erase(Pass& p)
{
    ImageState& s = p.s;
    // Set once for the whole loop: the confirmed write takes the value to write and to compare
    // from DataByte.
    s.DataByte = 0xFF;
    for (int32_t a = 0; a < s.EepromBytes; ++a) {
        s.WordAddress = a;
        show_address_progress(s);
        read_eeprom(s);
        // A byte from a chip that did not answer is neither erased, written nor compared.
        if (set_unanswered_text(s))
            return fail(p);
        if (reply_byte(s) == 0xFF)
            continue;
        if (!write_eeprom_confirmed(s)) {
            if (set_unanswered_text(s))
                return fail(p);
            char text[48];
            std::snprintf(text, sizeof text, "Verify failed,rec: %04X\n", unsigned{reply_byte(s)});
            show_activity_text(s, text);
            std::snprintf(text, sizeof text, "Verify failed at Adr: %04X\n",
                          static_cast<unsigned>(s.WordAddress));
            s.ErrorText = text;
            return fail(p);
        }
    }
    return 0;
}

int program_record(Pass& p, const RecordHeader& record)
{
    ImageState& s = p.s;
    // The EEPROM is addressed by bytes, so the record's address is used as it is, not halved as
    // for the FLASH.
    s.WordAddress = static_cast<int32_t>(record.address);
    for (int i = 0; i < record.count; ++i) {
        show_address_progress(s);
        // With 512 bytes, address 511 passes and 512 is refused, before a data byte is taken or
        // the chip is read.
        if (s.WordAddress + 1 > s.EepromBytes) {
            set_out_of_memory(s, static_cast<uint32_t>(s.WordAddress));
            return fail(p);
        }
        if (!p.records.read_byte(s.DataByte))
            return fail(p);
        read_eeprom(s);
        // A byte from a chip that did not answer is neither erased, written nor compared.
        if (set_unanswered_text(s))
            return fail(p);
        // After the erase a 0xFF in the file already matches and costs no write.
        if (reply_byte(s) != s.DataByte) {
            // Unlike the FLASH compare, which asks whether to go on, this one ends at the first
            // difference.
            if (s.VerifyOnly) {
                set_verify_failure(s, static_cast<uint32_t>(s.WordAddress), s.DataByte,
                                   reply_byte(s));
                return fail(p);
            }
            if (!write_eeprom_confirmed(s)) {
                if (!set_unanswered_text(s))
                    set_write_failure(s, static_cast<uint32_t>(s.WordAddress), s.DataByte,
                                      reply_byte(s));
                return fail(p);
            }
        }
        ++s.WordAddress;
        // Only blanks between the progress displays.
        show_activity_text(s, "\n");
    }
    return 0;
}

} // namespace

int eeprom_pass(Pass& p)
{
    ImageState& s = p.s;
    // pre_erase has already closed the input when it fails, as program_record has below, so both
    // cases return directly.
    if (!s.VerifyOnly && pre_erase(p) != 0)
        return 1;
    for (;;) {
        RecordHeader record;
        switch (p.records.next_record(record)) {
        case RecordStart::FormatError:
            return fail(p);
        case RecordStart::EndOfFile:
            show_activity_text(s, "eof aufgetreten\n");
            p.input.close();
            return 0;
        case RecordStart::EndRecord:
            p.input.close();
            return 0;
        case RecordStart::Data:
            break;
        }
        const RecordUse use = sort_record(p.records, record, s);
        if (ends_run(use))
            return fail(p);
        if (use == RecordUse::Data && program_record(p, record) != 0)
            return 1;
        // Records that neither hold data to program nor end the run come here too, before the next
        // one is looked for.
        p.records.skip(3);
    }
}

} // namespace tavrik
