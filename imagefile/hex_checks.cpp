#include "imagefile/hex_checks.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unordered_map>
#include <vector>

#include "base/hex_digits.h"

namespace tavrik {

namespace {

bool start_record(int type)
{
    return type == kStartSegmentAddressRecord || type == kStartLinearAddressRecord;
}

bool address_record(int type)
{
    return type == kExtendedSegmentAddressRecord || type == kExtendedLinearAddressRecord;
}

// How a run of the image ends.
enum class RunEnd {
    Through,          // the end record, the end of the file, or a file that could not be opened
    GoesOn,           // the end record, with data records after it that the run never reads
    GoesOnAfterStop,  // a ^Z or 0xFF byte that ends the run's reading, data records after it
    Refused,          // an address record off the first 64 KB
    FormatError,      // a record the run could not read
    Empty,            // the file ended before its first record
};

struct RunWalk {
    RunEnd end = RunEnd::Through;
    const HexRecord* refused = nullptr;
    int last_record = 0;  // the number of the record the run ends at
};

// Whether `line`, a line after where the run stops, is a record that
// carries data. Blanks and control characters before its ':' (NUL or FF
// padding left by the tool that wrote the file before) are passed over. A
// record is ':' and a whole record in hex digits: a count, address, type,
// that many data bytes and a checksum. Records with the count 0 (more end
// records), the address and start records and text that is no record lose
// nothing.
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

bool data_record_follows(const HexImage& image)
{
    return std::any_of(image.after_end.begin(), image.after_end.end(), is_data_record);
}

// Goes through the records as a run would, handing each data record to
// `data` before its bytes and each byte read to `byte`.
using RecordSink = std::function<void(const HexRecord&)>;
using ByteSink = std::function<void(uint32_t, uint8_t, int)>;

RunWalk walk_run(const HexImage& image, Addressing addressing, const RecordSink& data = {},
                 const ByteSink& byte = {})
{
    RunWalk walk;
    if (!image.opened)
        return walk;
    for (const HexRecord& record : image.records) {
        walk.last_record = record.number;
        const RecordUse use = record_use(record, addressing);
        if (use == RecordUse::Refused) {
            walk.end = RunEnd::Refused;
            walk.refused = &record;
            return walk;
        }
        if (use == RecordUse::FormatError) {
            walk.end = RunEnd::FormatError;
            return walk;
        }
        if (use != RecordUse::Data)
            continue;
        if (data)
            data(record);
        for (std::size_t i = 0; byte && i < record.data.size(); ++i)
            byte(record.address + static_cast<uint32_t>(i), record.data[i], record.number);
        if (record.data.size() < static_cast<std::size_t>(record.count)) {
            walk.end = RunEnd::FormatError;
            return walk;
        }
    }
    const ReadStop& stop = image.stop;
    walk.last_record = stop.records;
    switch (stop.end) {
    case ReadEnd::FormatError: walk.end = RunEnd::FormatError; break;
    case ReadEnd::EndRecord: walk.end = data_record_follows(image) ? RunEnd::GoesOn : RunEnd::Through; break;
    case ReadEnd::EndOfFile:
        // The run also stops at a ^Z or a byte 0xFF where a record would
        // start; records after it would be left out as well.
        if (stop.records == 0)
            walk.end = RunEnd::Empty;
        else
            walk.end = data_record_follows(image) ? RunEnd::GoesOnAfterStop : RunEnd::Through;
        break;
    }
    return walk;
}

} // namespace

std::string record_head_text(const HexRecord& record)
{
    std::string text = ":";
    append_hex(text, static_cast<uint32_t>(record.count), 2);
    append_hex(text, record.offset, 4);
    append_hex(text, static_cast<uint32_t>(record.type), 2);
    constexpr std::size_t kShownBytes = 8;
    for (std::size_t i = 0; i < record.data.size() && i < kShownBytes; ++i)
        append_hex(text, record.data[i], 2);
    return record.data.size() > kShownBytes ? text + "..." : text;
}

namespace {

enum class LineCheck { Good, WrongFormat, WrongChecksum };

// One record line: ':' N, then N + 3 bytes (address, type, data) and the
// checksum. A line shorter than its count implies (a line cut by the line
// reader included) or with a non-hex digit in these fields is not a record.
LineCheck check_record_line(const std::string& line)
{
    if (line.empty() || line[0] != ':')
        return LineCheck::WrongFormat;
    const std::size_t len = line.size();
    auto byte_at = [&](std::size_t pos) {
        return pos + 1 < len ? hex_pair_value(line[pos], line[pos + 1]) : -1;
    };
    const int count = byte_at(1);
    if (count < 0)
        return LineCheck::WrongFormat;
    unsigned sum = static_cast<unsigned>(count);
    std::size_t pos = 3;
    for (int i = 0; i < count + 3; ++i, pos += 2) {
        const int b = byte_at(pos);
        if (b < 0)
            return LineCheck::WrongFormat;
        sum += static_cast<unsigned>(b);
    }
    const int checksum = byte_at(pos);
    if (checksum < 0)
        return LineCheck::WrongFormat;
    if (static_cast<unsigned>(checksum) != (256 - sum % 256) % 256)
        return LineCheck::WrongChecksum;
    return LineCheck::Good;
}

} // namespace

Addressing addressing_for(long flash_bytes)
{
    return flash_bytes > 0x10000 ? Addressing::Linear32 : Addressing::First64K;
}

RecordUse record_use(const HexRecord& record, Addressing addressing)
{
    if (start_record(record.type))
        return RecordUse::Skipped;
    if (!address_record(record.type))
        return RecordUse::Data;
    if (record.data.size() < static_cast<std::size_t>(record.count))
        return RecordUse::FormatError;
    if (record.count == 2 && record.data[0] == 0 && record.data[1] == 0)
        return RecordUse::Skipped;
    if (record.count == 2 && addressing == Addressing::Linear32)
        return RecordUse::Skipped;
    return RecordUse::Refused;
}

std::string refusal_text(const HexRecord& record)
{
    char head[64];
    if (record.count == 2)
        std::snprintf(head, sizeof head, "The file addresses memory beyond 64 KB:\nrecord %d, ", record.number);
    else
        std::snprintf(head, sizeof head, "Record %d is no valid address record:\n", record.number);
    return head + record_head_text(record) + "\n";
}

std::string precheck_text(const HexImage& image)
{
    if (!image.opened)
        return "Open Error!";
    // Lines after the first empty line are not examined.
    for (const std::string& line : image.lines) {
        if (line.empty())
            break;
        switch (check_record_line(line)) {
        case LineCheck::Good: break;
        case LineCheck::WrongFormat: return "Wrong File-Format!";
        case LineCheck::WrongChecksum: return "Checksum wrong!";
        }
    }
    return {};
}

std::string first_64k_text(const HexImage& image, Addressing addressing)
{
    const RunWalk walk = walk_run(image, addressing);
    return walk.end == RunEnd::Refused ? refusal_text(*walk.refused) : std::string();
}

std::string unread_records_text(const HexImage& image, Addressing addressing)
{
    const RunWalk walk = walk_run(image, addressing);
    // An empty file holds no record, not even the end record: it is no HEX
    // file (a build that failed leaves one), and a write would only erase.
    if (walk.end == RunEnd::FormatError || walk.end == RunEnd::Empty)
        return kFormatErrorText;
    // Two files joined into one (cat a.hex b.hex): the run stops at the first
    // end record (or at a ^Z), and the second file would be neither written
    // nor verified.
    if (walk.end != RunEnd::GoesOn && walk.end != RunEnd::GoesOnAfterStop)
        return {};
    const bool at_end_record = walk.end == RunEnd::GoesOn;
    return std::string("The file goes on after ") +
           (at_end_record ? "its end record" : "a ^Z or 0xFF byte, which ends its reading") + ":\nrecord " +
           std::to_string(walk.last_record) +
           (at_end_record ? " ends the records, and data records follow it"
                          : " is the last one read, and data records follow") +
           " that would be neither written nor verified.\n";
}

std::string cut_short_text(const HexImage& image)
{
    if (image.format != FileFormat::IntelHex || !image.opened || image.records.empty() ||
        image.stop.end != ReadEnd::EndOfFile || image.stop.mark != EndMark::FileEnd)
        return {};
    std::string text = "The file has no end record (:00000001FF): it stops after line ";
    text += std::to_string(image.records.back().line);
    text += ", as a copy cut short does.\nWrite or verify it all the same?";
    return text;
}

std::string second_value_text(const HexImage& image, Addressing addressing)
{
    std::unordered_map<uint32_t, uint8_t> given;
    long address = -1;
    int record_number = 0;
    walk_run(image, addressing, {}, [&](uint32_t a, uint8_t value, int record) {
        if (address >= 0)
            return;
        const auto [at, first] = given.emplace(a, value);
        if (!first && at->second != value) {
            address = a;
            record_number = record;
        }
    });
    if (address < 0)
        return {};
    char text[96];
    std::snprintf(text, sizeof text, "The file gives one byte two different values:\nrecord %d, byte address %04lX\n",
                  record_number, address);
    return text;
}

HexExtent hex_extent(const HexImage& image, Addressing addressing)
{
    HexExtent extent;
    walk_run(image, addressing, [&extent](const HexRecord& r) {
        extent.bytes += r.count;
        extent.end = std::max(extent.end, static_cast<long>(r.address) + r.count);
    });
    if (!image.opened)
        extent.bytes = -1;
    return extent;
}

ByteBeyond first_beyond(const HexImage& image, long size, Addressing addressing)
{
    ByteBeyond first;
    walk_run(image, addressing, [&first, size](const HexRecord& r) {
        const long start = static_cast<long>(r.address);
        if (first.address < 0 && start + r.count > size)
            first = {std::max(start, size), &r};
    });
    return first;
}

} // namespace tavrik
