// Queries over a HEX image: what a write or verify run would do with it,
// asked before the run touches the chip. They read nothing: the image was
// read once, and the run writes the very records they looked at.
#pragma once

#include <string>

#include "imagefile/hex_image.h"

namespace tavrik {

inline constexpr const char* kFormatErrorText = "No Intel Int.8/MDS-Format\n";

// How a run places the data of the records. A part of 64 KB or less takes
// only the address records that select the first 64 KB: any other is
// refused, since it would write to wrapped addresses. A larger part takes
// every address record (types 02 and 04): they place the data that follow
// anywhere in 32 bits, and what lands beyond the part is refused by its size.
enum class Addressing { First64K, Linear32 };
Addressing addressing_for(long flash_bytes);

// What a run does with a record besides programming its data: start records
// (types 03, 05) and the address records `addressing` takes are read over;
// any other address record is refused. Every other type is data.
enum class RecordUse {
    Data,
    Skipped,
    Refused,      // refusal_text names it
    FormatError,  // an address record whose bytes a format error cut short
};
RecordUse record_use(const HexRecord& record, Addressing addressing = Addressing::First64K);
// "The file addresses memory beyond 64 KB:\nrecord N, :02000004..." or
// "Record N is no valid address record:\n..." with the record as it stands in
// the file up to its data (upper case; long data cut).
std::string refusal_text(const HexRecord& record);

// The record as it stands in the file up to its data (upper case; long data cut).
std::string record_head_text(const HexRecord& record);

// The pre-check of a HEX file over its lines up to the first empty one: each
// is ':' N, then N + 3 bytes and the checksum. Empty when accepted, else
// "Open Error!", "Wrong File-Format!" or "Checksum wrong!".
std::string precheck_text(const HexImage& image);
// The refusal of the first address record the run would meet (before a
// format error or its end) that `addressing` does not take; empty when there
// is none.
std::string first_64k_text(const HexImage& image, Addressing addressing = Addressing::First64K);
// Empty when a run reads the image through. kFormatErrorText when it would
// break off at a record it cannot read (an empty line between records, a
// stray character, a cut record), or when the file holds no record at all.
// A text naming the record when data records follow where the run stops (an
// end record, a ^Z or a byte 0xFF): the run would neither write nor verify
// them. Also empty for a file that could not be opened or is refused by
// first_64k_text.
std::string unread_records_text(const HexImage& image, Addressing addressing = Addressing::First64K);
// The question asked of an Intel HEX file that ends without an end record
// exactly at a line end, as a copy cut short does: every record it holds
// reads, but what followed is lost. Empty for any other file.
std::string cut_short_text(const HexImage& image);
// A text naming the record and the byte address when a record gives a byte
// another value than a record before it did; empty otherwise.
std::string second_value_text(const HexImage& image, Addressing addressing = Addressing::First64K);

// What a run would program, up to its end record, the first refused record
// or a format error: the data bytes of its records (-1 when the file could
// not be opened) and the end of the highest one.
struct HexExtent {
    long bytes = 0;
    long end = 0;
};
HexExtent hex_extent(const HexImage& image, Addressing addressing = Addressing::First64K);
// The address of the first data byte, in file order, that a run would
// place at or beyond `size` bytes, and its record; address -1 when every
// byte lies below.
struct ByteBeyond {
    long address = -1;
    const HexRecord* record = nullptr;
};
ByteBeyond first_beyond(const HexImage& image, long size, Addressing addressing);
inline long first_byte_beyond(const HexImage& image, long size)
{
    return first_beyond(image, size, Addressing::First64K).address;
}

} // namespace tavrik
