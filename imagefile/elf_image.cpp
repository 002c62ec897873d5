#include "imagefile/elf_image.h"

#include <algorithm>

#include "imagefile/elf/elf_sections.h"

namespace tavrik {

namespace {

// The blocks as data records of 16 bytes at most, numbered from 1 in
// address order, then the end record.
HexImage image_of(const std::vector<ElfBlock>& blocks, Memory memory)
{
    HexImage image;
    image.memory = memory;
    image.format = FileFormat::Elf;
    image.opened = true;
    std::vector<const ElfBlock*> sorted;
    for (const ElfBlock& b : blocks)
        sorted.push_back(&b);
    std::sort(sorted.begin(), sorted.end(), [](const ElfBlock* a, const ElfBlock* b) { return a->address < b->address; });
    for (const ElfBlock* b : sorted)
        append_data_records(image, b->address,
                            std::string_view(reinterpret_cast<const char*>(b->bytes.data()), b->bytes.size()));
    image.stop.end = ReadEnd::EndRecord;
    image.stop.records = static_cast<int>(image.records.size()) + 1;
    return image;
}

std::vector<uint8_t> bytes_of(const std::vector<ElfBlock>& blocks)
{
    std::vector<uint8_t> out;
    for (const ElfBlock& b : blocks) {
        if (out.size() < b.address + b.bytes.size())
            out.resize(b.address + b.bytes.size(), 0xFF);
        std::copy(b.bytes.begin(), b.bytes.end(), out.begin() + b.address);
    }
    return out;
}

} // namespace

ProgramFile read_elf_program(const FileText& file, Memory memory)
{
    ProgramFile out;
    out.elf = true;
    const ElfSections sections = read_elf_sections(file.bytes);
    const std::vector<ElfBlock>& main = memory == Memory::Eeprom ? sections.eeprom : sections.flash;
    out.image = image_of(main, memory);
    if (!sections.error.empty()) {
        out.image.records.clear();
        out.image.refusal = "The ELF file cannot be used: " + sections.error + ".\n";
        return out;
    }
    if (main.empty()) {
        out.image.refusal = memory == Memory::Eeprom
                                ? "The ELF file holds no .eeprom section.\n"
                                : "The ELF file holds no loadable FLASH section (.text, .data): an object file "
                                  "or a core dump cannot be written.\n";
        return out;
    }
    if (!sections.eeprom.empty())
        out.elf_eeprom = image_of(sections.eeprom, Memory::Eeprom);
    out.fuses = bytes_of(sections.fuse);
    out.lock = bytes_of(sections.lock);
    out.signature = bytes_of(sections.signature);
    return out;
}

bool elf_files_readable() { return elf_reading_available(); }

} // namespace tavrik
