// What a run does with a record besides programming its data: records that
// carry no memory data are read over, and an address record that moves the
// addresses off the first 64 KB stops the run before it could write to a
// wrapped address.
#pragma once

#include "image/record_stream.h"

namespace tavrik {

enum class RecordUse {
    Data,         // a data record: its data bytes follow, nothing has been read
    Skipped,      // read up to its checksum; nothing to program
    Refused,      // ErrorText names the record: the file addresses memory beyond 64 KB
    FormatError,  // ErrorText is the format error (shown unless the stream is quiet)
};

// Start records (types 03, 05) are skipped, and so are address records
// (types 02, 04) that select the first 64 KB. Every other type is data.
RecordUse sort_record(RecordStream& records, const RecordHeader& record, ImageState& s);

inline bool ends_run(RecordUse use) { return use == RecordUse::Refused || use == RecordUse::FormatError; }

} // namespace tavrik
