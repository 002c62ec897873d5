#include "image/hex_input.h"
#include "image/record_stream.h"
#include "image/record_use.h"

namespace tavrik {

int check_first_64k(ImageState& s, const std::string& path)
{
    TextFile file(path, TextFile::Mode::Read);
    if (!file.is_open())
        return 0;
    const std::string error_before = s.ErrorText;
    RecordStream records(s, file, true);
    for (;;) {
        RecordHeader record;
        if (records.next_record(record) != RecordStart::Data)
            break;
        const RecordUse use = sort_record(records, record, s);
        if (use == RecordUse::Refused)
            return 1;
        if (use == RecordUse::FormatError)
            break;
        if (use == RecordUse::Data)
            records.skip(record.count * 2);
        records.skip(3);
    }
    // A format error met on the way is the run's to report.
    s.ErrorText = error_before;
    return 0;
}

} // namespace tavrik
