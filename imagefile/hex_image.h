// An Intel HEX file (a FLASH .hex, an EEPROM .eep, or the FLASH or EEPROM
// section of a readback dump) read into memory by the rules the write and
// verify runs apply: records with their addresses, where the reading
// stopped and why, and what follows that point. Checksums are not looked at
// here; the pre-check does that over `lines`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "imagefile/file_text.h"

namespace tavrik {

enum class Memory { Flash, Eeprom };

// The kind of file an image was read from (imagefile/file_format.h tells
// them apart by their content).
enum class FileFormat { IntelHex, SRecord, Binary, Elf, ReadbackDump, Unknown };

// Record types that carry no memory data. The two address records set the
// upper bits of the addresses that follow (a segment, or the upper 16 bits);
// the two start records name where a program starts running.
inline constexpr int kExtendedSegmentAddressRecord = 2;
inline constexpr int kStartSegmentAddressRecord = 3;
inline constexpr int kExtendedLinearAddressRecord = 4;
inline constexpr int kStartLinearAddressRecord = 5;

struct HexRecord {
    int number = 0;       // from 1, every record begun counted
    int line = 0;         // the source line it starts in, from 1
    int count = 0;        // 1..255 (a count of 0 is the end record)
    uint32_t offset = 0;  // the record's 16-bit address field
    uint32_t address = 0; // 32 bits: the offset with the address records before it applied
    int type = 0;
    // Data bytes (the upper address of an address record). All `count` of
    // them, fewer only in the record a format error stopped the reading in;
    // none for a start record, whose data are read over unchecked.
    std::vector<uint8_t> data;
};

enum class ReadEnd {
    EndRecord,    // a record of count 0; the rest of its line is not read
    EndOfFile,    // the file ended (or a ^Z, or a byte 0xFF) where a record must start
    FormatError,  // a character that cannot stand where it does
};

// How the reading ended.
enum class EndMark { FileEnd, CtrlZ, Byte0xFF };

struct ReadStop {
    ReadEnd end = ReadEnd::EndOfFile;
    int records = 0;  // records begun, the end record or the broken one included
    int line = 0;     // the line it stopped in, from 1
    EndMark mark = EndMark::FileEnd;  // EndOfFile: a byte 0xFF, or a ^Z with more after it
    // FormatError: the character found (-1: the file's end or a byte 0xFF),
    // whether a record should have started there, and whether the reading
    // stopped inside the data of the last record of `records`.
    int bad_char = 0;
    bool expected_colon = false;
    bool in_record = false;
};

struct HexImage {
    Memory memory = Memory::Flash;
    FileFormat format = FileFormat::IntelHex;
    // The reader's refusal of a file other than Intel HEX, naming the line,
    // record or section; empty when its records can be used. (An Intel HEX
    // file is judged by the queries of hex_checks.h over its lines.)
    std::string refusal;
    bool opened = false;
    bool not_regular = false;
    std::vector<HexRecord> records;
    ReadStop stop;
    // At EndRecord and EndOfFile: the lines after the line the reading
    // stopped in, looked at whole and past a ^Z too (what a reader misses).
    std::vector<std::string> after_end;
    // The lines as the line reader hands them, for the pre-check.
    std::vector<std::string> lines;
};

// Appends `bytes` from `address` on as data records of 16 bytes at most,
// numbered on from the last record (the image of a raw binary or an ELF
// section, which have no records of their own).
void append_data_records(HexImage& image, uint32_t address, std::string_view bytes);

HexImage read_hex_image(const FileText& file, Memory memory);
// Opens `path` once.
HexImage read_hex_file(const std::string& path, Memory memory);

} // namespace tavrik
