#include "imagefile/file_format.h"

#include <algorithm>

#include "base/ascii_case.h"

namespace tavrik {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool printable_text(const std::string& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return blank(c) || (u >= 0x20 && u < 0x7F) || u == 0x1A;
    });
}

constexpr const char* kExtensions[] = {".hex", ".eep", ".txt", ".srec", ".s19", ".s28",
                                       ".s37", ".mot", ".bin", ".elf"};

} // namespace

const char* const kProgrammableFilePatterns =
    "*.hex;*.eep;readback.txt;*.srec;*.s19;*.s28;*.s37;*.mot;*.bin;*.elf";

std::size_t known_extension_length(std::string_view rest)
{
    for (const char* ext : kExtensions)
        if (starts_with_nocase(rest, ext))
            return std::string_view(ext).size();
    return 0;
}

bool binary_by_name(const std::string& file_name)
{
    return file_name.size() >= 4 && to_lower_ascii(file_name.substr(file_name.size() - 4)) == ".bin";
}

FileFormat recognise_format(const FileText& file, bool binary)
{
    if (binary)
        return FileFormat::Binary;
    const std::string& bytes = file.bytes;
    if (bytes.compare(0, 4, "\x7F" "ELF") == 0)
        return FileFormat::Elf;
    const std::size_t first = std::find_if_not(bytes.begin(), bytes.end(), blank) - bytes.begin();
    if (first >= bytes.size() || bytes[first] == ':')
        return FileFormat::IntelHex;
    if (bytes[first] == 'S' && first + 1 < bytes.size() && bytes[first + 1] >= '0' && bytes[first + 1] <= '9')
        return FileFormat::SRecord;
    if (bytes.compare(first, 13, "FLASH-Memory:") == 0)
        return FileFormat::ReadbackDump;
    return FileFormat::Unknown;
}

std::string format_description(FileFormat format, const FileText& file)
{
    switch (format) {
    case FileFormat::IntelHex: return "an Intel HEX file";
    case FileFormat::SRecord: return "a Motorola S-record file";
    case FileFormat::Binary: return "a raw binary image";
    case FileFormat::Elf: return "an ELF file";
    case FileFormat::ReadbackDump: return "a readback dump";
    case FileFormat::Unknown: break;
    }
    return printable_text(file.bytes) ? "text that holds no records" : "binary data";
}

} // namespace tavrik
