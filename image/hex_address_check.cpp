#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/hex_digits.h"
#include "image/hex_input.h"
#include "image/record_stream.h"
#include "image/record_use.h"

namespace tavrik {

namespace {

// How a quiet read of a file by the run's rules ended.
enum class ReadEnd {
    Through,      // the end record, the end of the file, or a file that cannot be opened
    GoesOn,       // the end record, with data records after it that the run never reads
    GoesOnAfterStop,  // a ^Z or 0xFF byte that ends the run's reading, data records after it
    Refused,      // an address record off the first 64 KB: ErrorText names it
    FormatError,  // a record the run could not read: ErrorText is the run's text
    Empty,        // the file ended before its first record
};

// A data byte of a record: its address, its value, the number of its record.
using ByteSink = std::function<void(uint32_t, uint8_t, int)>;

// Whether `line`, a line after the end record, is a record that carries data.
// Blanks and control characters before its ':' (NUL or FF padding left by
// the tool that wrote the file before) are passed over; a ^Z ends the file
// here as for every reader of text files. A record is
// ':' and a whole record in hex digits: a count, address, type, that many
// data bytes and a checksum (the pre-check speaks of the checksum). Records
// with the count 0 (more end records), the address and start records
// (types 02 to 05, no memory data) and text that is no record lose nothing.
bool is_data_record(const std::string& line)
{
    std::size_t pos = 0;
    while (pos < line.size() && line[pos] != ':' &&
           (static_cast<unsigned char>(line[pos]) <= ' ' || static_cast<unsigned char>(line[pos]) >= 0x7F))
        ++pos;
    auto byte_at = [&line](std::size_t at) {
        return at + 1 < line.size() ? hex_pair_value(line[at], line[at + 1]) : -1;
    };
    if (pos >= line.size() || line[pos] != ':')
        return false;
    const int count = byte_at(pos + 1);
    if (count <= 0)
        return false;
    for (int i = 0; i < count + 4; ++i)
        if (byte_at(pos + 3 + 2 * static_cast<std::size_t>(i)) < 0)
            return false;
    const int type = byte_at(pos + 7);
    return type < kExtendedSegmentAddressRecord || type > kStartLinearAddressRecord;
}

// Whether the rest of `file`, from where the run stopped reading, holds a
// data record (two files joined into one, each with its end record). The
// rest of the line the run stopped in is passed over; every following line
// is looked at whole, past a ^Z too: a reader of the text ends there, but a
// record after it is still one the run would leave out.
bool data_record_follows(TextFile& file)
{
    std::string line;
    bool stop_line = true;
    for (;;) {
        int c = file.get();
        if (c < 0 && file.read_on_past_end_mark())
            c = '\n';
        if (c >= 0 && c != '\n' && c != '\r') {
            if (!stop_line)
                line.push_back(static_cast<char>(c));
            continue;
        }
        if (!stop_line && is_data_record(line))
            return true;
        if (c < 0)
            return false;
        stop_line = false;
        line.clear();
    }
}

// Reads the records of `path` by the run's rules, quietly, handing every
// data record to `data` before its bytes are read as the run reads them, and
// each byte read to `byte`. `opened` says whether the file could be opened;
// `last_record` is the number of the record the reading ended at.
ReadEnd read_records(ImageState& s, const std::string& path, bool& opened,
                     const std::function<void(const RecordHeader&)>& data, const ByteSink& byte = {},
                     int* last_record = nullptr)
{
    TextFile file(path, TextFile::Mode::Read);
    opened = file.is_open();
    if (!opened)
        return ReadEnd::Through;
    RecordStream records(s, file, true);
    for (;;) {
        RecordHeader record;
        const RecordStart start = records.next_record(record);
        if (last_record)
            *last_record = records.record_number();
        switch (start) {
        case RecordStart::Data:
            break;
        case RecordStart::FormatError:
            return ReadEnd::FormatError;
        case RecordStart::EndRecord:
            return data_record_follows(file) ? ReadEnd::GoesOn : ReadEnd::Through;
        case RecordStart::EndOfFile:
            // The run also stops at a ^Z or a byte 0xFF where a record would
            // start; records after it would be left out as well.
            if (records.record_number() == 0)
                return ReadEnd::Empty;
            return data_record_follows(file) ? ReadEnd::GoesOnAfterStop : ReadEnd::Through;
        }
        const RecordUse use = sort_record(records, record, s);
        if (use == RecordUse::Refused)
            return ReadEnd::Refused;
        if (use == RecordUse::FormatError)
            return ReadEnd::FormatError;
        if (use == RecordUse::Data) {
            data(record);
            for (int i = 0; i < record.count; ++i) {
                uint8_t value = 0;
                if (!records.read_byte(value))
                    return ReadEnd::FormatError;
                if (byte)
                    byte(record.address + static_cast<uint32_t>(i), value, records.record_number());
            }
        }
        records.skip(3);
    }
}

} // namespace

int check_first_64k(ImageState& s, const std::string& path)
{
    const std::string error_before = s.ErrorText;
    bool opened = false;
    if (read_records(s, path, opened, [](const RecordHeader&) {}) == ReadEnd::Refused)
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

int check_records_readable(ImageState& s, const std::string& path)
{
    const std::string error_before = s.ErrorText;
    bool opened = false;
    int end_record = 0;
    const ReadEnd end = read_records(s, path, opened, [](const RecordHeader&) {}, {}, &end_record);
    // An empty file holds no record, not even the end record: it is no HEX
    // file (a build that failed leaves one), and a write would only erase.
    if (end == ReadEnd::FormatError || (opened && end == ReadEnd::Empty)) {
        s.ErrorText = kFormatErrorText;
        return 1;
    }
    // Two files joined into one (cat a.hex b.hex): the run stops at the first
    // end record (or at a ^Z), and the second file would be neither written
    // nor verified.
    if (end == ReadEnd::GoesOn || end == ReadEnd::GoesOnAfterStop) {
        const bool at_end_record = end == ReadEnd::GoesOn;
        s.ErrorText = std::string("The file goes on after ") +
                      (at_end_record ? "its end record" : "a ^Z or 0xFF byte, which ends its reading") +
                      ":\nrecord " + std::to_string(end_record) +
                      (at_end_record ? " ends the records, and data records follow it"
                                     : " is the last one read, and data records follow") +
                      " that would be neither written nor verified.\n";
        return 1;
    }
    s.ErrorText = error_before;
    return 0;
}

int check_one_value_per_byte(ImageState& s, const std::string& path)
{
    const std::string error_before = s.ErrorText;
    // Addresses run up to 0xFFFF plus the longest record.
    std::vector<int16_t> given(0x10000 + 0x100, -1);
    long address = -1;
    int record_number = 0;
    bool opened = false;
    read_records(s, path, opened, [](const RecordHeader&) {}, [&](uint32_t a, uint8_t value, int record) {
        if (address >= 0)
            return;
        if (given[a] >= 0 && given[a] != value) {
            address = a;
            record_number = record;
        }
        given[a] = value;
    });
    s.ErrorText = error_before;
    if (address < 0)
        return 0;
    char text[96];
    std::snprintf(text, sizeof text, "The file gives one byte two different values:\nrecord %d, byte address %04lX\n",
                  record_number, address);
    s.ErrorText = text;
    return 1;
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
