/*
 * Classifies a record and sets the error text for outcomes that end the run.
 */
#include "runs/record_use.h"

namespace tavrik {

RecordUse sort_record(RecordStream& records, const HexRecord& record, ImageState& s, Addressing addressing)
{
    const RecordUse use = record_use(record, addressing);
    if (use == RecordUse::Refused)
        s.ErrorText = refusal_text(record);
    // Reads until read_byte fails, because that failure reports the format error.
    if (use == RecordUse::FormatError)
        for (uint8_t b = 0; records.read_byte(b);) {
        }
    return use;
}

} // namespace tavrik
