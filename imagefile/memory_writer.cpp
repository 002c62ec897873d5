#include "imagefile/memory_writer.h"

#include <algorithm>

#include "base/ascii_case.h"
#include "base/hex_digits.h"
#include "imagefile/hex_writer.h"

namespace tavrik {

namespace {

constexpr std::size_t kLineBytes = 16;

std::string extension_of(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    const std::size_t sep = name.find_last_of("/\\");
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return {};
    return to_lower_ascii(name.substr(dot));
}

std::size_t used_length(const std::vector<uint8_t>& memory)
{
    std::size_t end = memory.size();
    while (end > 0 && memory[end - 1] == 0xFF)
        --end;
    return end;
}

std::string intel_hex(const std::vector<uint8_t>& memory)
{
    std::string text;
    const std::size_t end = used_length(memory);
    uint32_t upper = 0;
    for (std::size_t at = 0; at < end; at += kLineBytes) {
        const auto address = static_cast<uint32_t>(at);
        if ((address >> 16) != upper) {
            upper = address >> 16;
            HexRecord segment;
            segment.type = kExtendedLinearAddressRecord;
            segment.data = {static_cast<uint8_t>(upper >> 8), static_cast<uint8_t>(upper)};
            text += hex_record_text(segment);
        }
        HexRecord record;
        record.offset = address & 0xFFFF;
        record.data.assign(memory.begin() + static_cast<long>(at),
                           memory.begin() + static_cast<long>(std::min(end, at + kLineBytes)));
        text += hex_record_text(record);
    }
    return text + ":00000001FF\n";
}

// "S" type, count, address, data and checksum.
std::string srecord(int type, uint32_t address, int address_bytes, const uint8_t* data, std::size_t size)
{
    // Built up by appending: mingw's GCC 12 warns falsely of an overlap in
    // a literal + string.
    std::string line = "S";
    line += std::to_string(type);
    const auto count = static_cast<uint32_t>(address_bytes + size + 1);
    append_hex(line, count, 2);
    unsigned sum = count;
    for (int i = address_bytes - 1; i >= 0; --i) {
        const auto byte = static_cast<uint8_t>(address >> (8 * i));
        append_hex(line, byte, 2);
        sum += byte;
    }
    for (std::size_t i = 0; i < size; ++i) {
        append_hex(line, data[i], 2);
        sum += data[i];
    }
    append_hex(line, static_cast<uint8_t>(~sum), 2);
    return line + "\n";
}

// The length the name asks for, longer where the memory needs it.
int srec_address_bytes(const std::string& name, std::size_t end)
{
    const std::string ext = extension_of(name);
    const int asked = ext == ".s37" ? 4 : ext == ".s28" ? 3 : 2;
    const int needed = end <= 0x10000 ? 2 : end <= 0x1000000 ? 3 : 4;
    return std::max(asked, needed);
}

std::string srecords(const std::vector<uint8_t>& memory, const std::string& name)
{
    const std::size_t end = used_length(memory);
    const int address_bytes = srec_address_bytes(name, end);
    const uint8_t header[] = {'T', 'a', 'v', 'r', 'i', 'k'};
    std::string text = srecord(0, 0, 2, header, sizeof header);
    uint32_t records = 0;
    for (std::size_t at = 0; at < end; at += kLineBytes, ++records)
        text += srecord(address_bytes - 1, static_cast<uint32_t>(at), address_bytes, memory.data() + at,
                        std::min(kLineBytes, end - at));
    text += records <= 0xFFFF ? srecord(5, records, 2, nullptr, 0) : srecord(6, records, 3, nullptr, 0);
    return text + srecord(11 - address_bytes, 0, address_bytes, nullptr, 0);
}

} // namespace

std::optional<OutputFormat> output_format_of(const std::string& name)
{
    const std::string ext = extension_of(name);
    if (ext == ".hex" || ext == ".eep")
        return OutputFormat::IntelHex;
    if (ext == ".srec" || ext == ".s19" || ext == ".s28" || ext == ".s37" || ext == ".mot")
        return OutputFormat::SRecord;
    if (ext == ".bin")
        return OutputFormat::Binary;
    return std::nullopt;
}

std::string memory_file_text(const std::vector<uint8_t>& memory, OutputFormat format, const std::string& name)
{
    switch (format) {
    case OutputFormat::IntelHex: return intel_hex(memory);
    case OutputFormat::SRecord: return srecords(memory, name);
    case OutputFormat::Binary: break;
    }
    return std::string(memory.begin(), memory.end());
}

std::string eeprom_output_path(const std::string& path)
{
    const std::string ext = extension_of(path);
    const std::string stem = path.substr(0, path.size() - ext.size());
    switch (output_format_of(path).value_or(OutputFormat::IntelHex)) {
    case OutputFormat::IntelHex: return stem + ".eep";
    case OutputFormat::SRecord: return stem + ".eep.srec";
    case OutputFormat::Binary: break;
    }
    return stem + ".eep.bin";
}

} // namespace tavrik
