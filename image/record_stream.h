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

inline constexpr const char* kFormatErrorText = "No Intel Int.8/MDS-Format\n";

class RecordStream {
public:
    RecordStream(ImageState& s, TextFile& file) : s_(s), file_(file) {}

    RecordStart next_record(RecordHeader& header);
    // The next two characters as a byte; false (format error reported) when
    // they are not hex digits or the file ends inside the record.
    bool read_byte(uint8_t& value);
    // Skips `n` characters whatever they are (checksum and line end, or the
    // data of an ignored record); the end of the file is no error here.
    void skip(int n);

private:
    int next_char();
    void report_bad_char(int c);

    ImageState& s_;
    TextFile& file_;
};

} // namespace tavrik
