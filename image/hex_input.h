// Intel HEX input: the text-line reader, the pre-check, and the record-stream
// reading that the runs apply character by character.
#pragma once

#include <string>

#include "image/image_state.h"
#include "platform/text_file.h"

namespace tavrik {

// Reads the next line of `file` into LineBuffer; 0 for a line, -1 at the end.
// A last line without a line end is handed over only with `unended_last_line`
// (the last line of a readback dump has none).
int read_text_line(AvrState& s, TextFile& file, bool unended_last_line = false);
// 0 accepted, 1 rejected with "Open Error!", "Wrong File-Format!" or "Checksum wrong!".
int check_hex_file(ImageState& s);
// Reads the file at `path` by the run's record rules before any device
// access: 1 with ErrorText naming the record when an address record moves
// the addresses off the first 64 KB, which a run would refuse only after
// writing what came before it. 0 otherwise, also for a file that cannot be
// opened or breaks off in a format error: the run reports those itself.
int check_first_64k(ImageState& s, const std::string& path);
// 1 with the run's "No Intel Int.8/MDS-Format" in ErrorText when a run of
// `path` would break off at a record it cannot read (an empty line between
// records, a stray character, a record cut short) before its end record or
// the end of the file, or when it holds no record at all (an empty file).
// 1 with ErrorText naming the end record when data records follow the end
// record the run stops at (two files joined into one): the run would neither
// write nor verify them. More end records, address and start records and
// text that is no record after it are accepted. 0 otherwise, also for a
// file that cannot be opened or is refused by check_first_64k.
int check_records_readable(ImageState& s, const std::string& path);
// 1 with ErrorText naming the record and the byte address when a record of
// `path` gives a byte another value than a record before it did: the chip
// cannot hold both (FLASH only programs 1 to 0), so the write would fail
// after the erase. Repeating the same value is no contradiction.
int check_one_value_per_byte(ImageState& s, const std::string& path);
// What a run of `path` would program, read by the same rules up to the end
// record, the first refused record or a format error: the data bytes of its
// records (-1 when the file cannot be opened) and the end of the highest one
// (the address after its last byte). ErrorText is kept.
struct HexExtent {
    long bytes = 0;
    long end = 0;
};
HexExtent hex_extent(ImageState& s, const std::string& path);
// The address of the first data byte, in file order, that a run of `path`
// would place at or beyond `size` bytes (the end of the part's memory), read
// by the same rules as hex_extent; -1 when every byte lies below. ErrorText
// is kept.
long first_byte_beyond(ImageState& s, const std::string& path, long size);

} // namespace tavrik
