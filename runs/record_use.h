// What a run does with a record besides programming its data (record_use):
// an address record the part's addressing does not take stops the run
// before it could write to a wrapped address.
#pragma once

#include "runs/record_stream.h"

namespace tavrik {

// record_use of `record`, with ErrorText naming a refused record and the
// format error reported where an address record's bytes were cut short.
RecordUse sort_record(RecordStream& records, const HexRecord& record, ImageState& s, Addressing addressing);

inline bool ends_run(RecordUse use) { return use == RecordUse::Refused || use == RecordUse::FormatError; }

} // namespace tavrik
