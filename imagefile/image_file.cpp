#include "imagefile/image_file.h"

#include <utility>

#include "imagefile/file_format.h"
#include "imagefile/elf/elf_sections.h"
#include "imagefile/elf_image.h"
#include "imagefile/srec_image.h"

namespace tavrik {

namespace {

HexImage refused(const FileText& file, Memory memory, FileFormat format)
{
    HexImage image;
    image.memory = memory;
    image.format = format;
    image.opened = true;
    const std::string looks = format_description(format, file);
    switch (format) {
    case FileFormat::Elf:
        image.refusal = "The file is an ELF file, which this program does not read.\n";
        image.refusal += kElfConversionHint;
        break;
    case FileFormat::ReadbackDump:
        image.refusal = "The file is a readback dump: a dump is written and verified under the name "
                        "Readback.txt.\n";
        break;
    default:
        image.refusal = "The file is no Intel HEX, S-record or ELF file: it looks like " + looks +
                        ".\nA raw binary image is taken from a .bin file (tavrik-cli: --format binary).\n";
        break;
    }
    return image;
}

// A file that is only its image: no ELF sections beside it.
ProgramFile image_only(HexImage image)
{
    ProgramFile file;
    file.image = std::move(image);
    return file;
}

} // namespace

ProgramFile read_program_file(const std::string& path, Memory memory, bool binary)
{
    return read_program_text(read_file_text(path), memory, binary);
}

ProgramFile read_program_text(const FileText& file, Memory memory, bool binary)
{
    if (!file.opened)
        return image_only(read_hex_image(file, memory));
    const FileFormat format = recognise_format(file, binary);
    switch (format) {
    case FileFormat::IntelHex: return image_only(read_hex_image(file, memory));
    case FileFormat::SRecord: return image_only(read_srec_image(file, memory));
    case FileFormat::Binary: return image_only(read_binary_image(file, memory));
    case FileFormat::Elf:
        if (elf_reading_available())
            return read_elf_program(file, memory);
        break;
    default: break;
    }
    return image_only(refused(file, memory, format));
}

HexImage read_image_file(const std::string& path, Memory memory, bool binary)
{
    return read_program_file(path, memory, binary).image;
}

} // namespace tavrik
