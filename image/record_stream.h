// The record stream of a run: the input is consumed character by character,
// record start, count, address and type first, then the data bytes one at a
// time as the programming step asks for them. Checksums are not verified.
#pragma once

#include <cstdint>

#include "image/image_state.h"
#include "platform/text_file.h"

namespace tavrik {

enum class RecordStart {
    Data,         // a record with N > 0; its data bytes follow
    EndRecord,    // N = 0: the records end; the rest of the line is not read
    EndOfFile,    // the file ended where a record must start
    FormatError,  // ErrorText is set and the activity line told what was read
};

struct RecordHeader {
    int count = 0;
    uint32_t address = 0;  // 16 bits
    int type = 0;
};

// Record types that carry no memory data. The two address records set the
// upper bits of the addresses that follow (a segment, or the upper 16 bits);
// the two start records name where a program starts running.
inline constexpr int kExtendedSegmentAddressRecord = 2;
inline constexpr int kStartSegmentAddressRecord = 3;
inline constexpr int kExtendedLinearAddressRecord = 4;
inline constexpr int kStartLinearAddressRecord = 5;

inline constexpr const char* kFormatErrorText = "No Intel Int.8/MDS-Format\n";

class RecordStream {
public:
    // A quiet stream shows nothing on the activity line when it meets a
    // format error (ErrorText is still set).
    RecordStream(ImageState& s, TextFile& file, bool quiet = false)
        : s_(s), file_(file), quiet_(quiet) {}

    RecordStart next_record(RecordHeader& header);
    // The next two characters as a byte; false (format error reported) when
    // they are not hex digits or the file ends inside the record.
    bool read_byte(uint8_t& value);
    // Skips `n` characters whatever they are (checksum and line end, or the
    // data of an ignored record); the end of the file is no error here.
    void skip(int n);
    // Records begun so far: the number of the current record, from 1.
    int record_number() const { return records_; }

private:
    int next_char();
    void report_bad_char(int c);

    ImageState& s_;
    TextFile& file_;
    bool quiet_ = false;
    int records_ = 0;
};

} // namespace tavrik
