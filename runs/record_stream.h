// The records of an image as a run consumes them: a record at a time, then
// its data bytes one at a time as the programming step asks for them. Where
// the reading of the file stopped in a format error, the run stops at the
// same point and tells the activity line what was found there.
#pragma once

#include <cstdint>

#include "runs/image_state.h"
#include "imagefile/hex_checks.h"

namespace tavrik {

enum class RecordStart {
    Data,         // a record with N > 0; its data bytes follow
    EndRecord,    // N = 0: the records end
    EndOfFile,    // the file ended where a record must start
    FormatError,  // ErrorText is set and the activity line told what was read
};

class RecordStream {
public:
    RecordStream(ImageState& s, const HexImage& image) : s_(s), image_(image) {}

    // The next record into `record` (Data), or how the records end.
    RecordStart next_record(const HexRecord*& record);
    // The next data byte of the current record; false (format error
    // reported) where the file's reading broke off inside it.
    bool read_byte(uint8_t& value);
    // Records begun so far: the number of the current record, from 1.
    int record_number() const { return number_; }

private:
    void report_bad_char(int c);

    ImageState& s_;
    const HexImage& image_;
    std::size_t next_ = 0;
    const HexRecord* current_ = nullptr;
    std::size_t byte_ = 0;
    int number_ = 0;
};

} // namespace tavrik
