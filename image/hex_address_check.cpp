#include <algorithm>
#include <functional>

#include "image/hex_input.h"
#include "image/record_stream.h"
#include "image/record_use.h"

namespace tavrik {

namespace {

// Reads the records of `path` by the run's rules, quietly, handing every
// data record to `data` (its bytes are skipped afterwards). Stops at the end
// record, the end of the file or a format error; returns the use of the
// record it stopped at when that was a refusal, else Data. `opened` says
// whether the file could be opened.
RecordUse read_records(ImageState& s, const std::string& path, bool& opened,
                       const std::function<void(const RecordHeader&)>& data)
{
    TextFile file(path, TextFile::Mode::Read);
    opened = file.is_open();
    if (!opened)
        return RecordUse::Data;
    RecordStream records(s, file, true);
    for (;;) {
        RecordHeader record;
        if (records.next_record(record) != RecordStart::Data)
            return RecordUse::Data;
        const RecordUse use = sort_record(records, record, s);
        if (use == RecordUse::Refused)
            return use;
        if (use == RecordUse::FormatError)
            return RecordUse::Data;
        if (use == RecordUse::Data) {
            data(record);
            records.skip(record.count * 2);
        }
        records.skip(3);
    }
}

} // namespace

int check_first_64k(ImageState& s, const std::string& path)
{
    const std::string error_before = s.ErrorText;
    bool opened = false;
    if (read_records(s, path, opened, [](const RecordHeader&) {}) == RecordUse::Refused)
        return 1;
    // A format error met on the way is the run's to report.
    s.ErrorText = error_before;
    return 0;
}

HexExtent hex_extent(ImageState& s, const std::string& path)
{
    const std::string error_before = s.ErrorText;
    bool opened = false;
    HexExtent extent;
    read_records(s, path, opened, [&extent](const RecordHeader& r) {
        extent.bytes += r.count;
        extent.end = std::max(extent.end, static_cast<long>(r.address) + r.count);
    });
    s.ErrorText = error_before;
    if (!opened)
        extent.bytes = -1;
    return extent;
}

long first_byte_beyond(ImageState& s, const std::string& path, long size)
{
    const std::string error_before = s.ErrorText;
    bool opened = false;
    long first = -1;
    read_records(s, path, opened, [&first, size](const RecordHeader& r) {
        const long start = static_cast<long>(r.address);
        if (first < 0 && start + r.count > size)
            first = std::max(start, size);
    });
    s.ErrorText = error_before;
    return first;
}

} // namespace tavrik
