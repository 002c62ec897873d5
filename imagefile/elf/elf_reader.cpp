#include "imagefile/elf/elf_sections.h"

#include <iterator>

#if TAVRIK_HAVE_LIBELF
#include <gelf.h>
#include <libelf.h>
#endif

namespace tavrik {

#if TAVRIK_HAVE_LIBELF

namespace {

constexpr uint16_t kMachineAvr = 83;  // EM_AVR

// The memory a load address lies in, nullptr for none of them.
std::vector<ElfBlock>* memory_of(ElfSections& out, uint32_t& address)
{
    // In the order of kElfMemoryBases.
    std::vector<ElfBlock>* const memories[] = {&out.flash, &out.eeprom, &out.fuse, &out.lock, &out.signature};
    static_assert(std::size(kElfMemoryBases) == 6, "a base for each of the five memories and their end");
    for (std::size_t i = 0; i < std::size(memories); ++i)
        if (address >= kElfMemoryBases[i] && address < kElfMemoryBases[i + 1]) {
            address -= kElfMemoryBases[i];
            return memories[i];
        }
    return nullptr;
}

// The load address of a section: its place in the loadable segment that
// holds it (a .data section runs at its RAM address but is loaded behind
// .text), else its own address.
uint32_t load_address(Elf* elf, const GElf_Shdr& section)
{
    std::size_t count = 0;
    if (elf_getphdrnum(elf, &count) != 0)
        return static_cast<uint32_t>(section.sh_addr);
    for (std::size_t i = 0; i < count; ++i) {
        GElf_Phdr segment;
        if (!gelf_getphdr(elf, static_cast<int>(i), &segment) || segment.p_type != PT_LOAD)
            continue;
        if (section.sh_offset >= segment.p_offset &&
            section.sh_offset + section.sh_size <= segment.p_offset + segment.p_filesz && segment.p_filesz > 0)
            return static_cast<uint32_t>(segment.p_paddr + (section.sh_offset - segment.p_offset));
    }
    return static_cast<uint32_t>(section.sh_addr);
}

void read_sections(Elf* elf, ElfSections& out)
{
    GElf_Ehdr header;
    if (elf_kind(elf) != ELF_K_ELF || gelf_getclass(elf) != ELFCLASS32 || !gelf_getehdr(elf, &header) ||
        header.e_machine != kMachineAvr) {
        out.error = "it is no 32-bit AVR ELF file";
        return;
    }
    // Only a linked program has load addresses: an object file's sections
    // all start at 0, a core dump holds no program.
    if (header.e_type != ET_EXEC)
        return;
    std::size_t names = 0;
    if (elf_getshdrstrndx(elf, &names) != 0) {
        out.error = "its section names cannot be read";
        return;
    }
    for (Elf_Scn* scn = elf_nextscn(elf, nullptr); scn; scn = elf_nextscn(elf, scn)) {
        GElf_Shdr section;
        if (!gelf_getshdr(scn, &section))
            continue;
        // Loadable sections with content: allocated and stored in the file.
        if (!(section.sh_flags & SHF_ALLOC) || section.sh_type != SHT_PROGBITS || section.sh_size == 0)
            continue;
        const char* name = elf_strptr(elf, names, section.sh_name);
        uint32_t address = load_address(elf, section);
        std::vector<ElfBlock>* blocks = memory_of(out, address);
        if (!blocks)
            continue;
        Elf_Data* data = elf_getdata(scn, nullptr);
        if (!data || !data->d_buf || data->d_size != section.sh_size) {
            out.error = "the section " + std::string(name ? name : "?") + " cannot be read";
            return;
        }
        const auto* bytes = static_cast<const uint8_t*>(data->d_buf);
        blocks->push_back({name ? name : "?", address, std::vector<uint8_t>(bytes, bytes + data->d_size)});
    }
}

} // namespace

bool elf_reading_available() { return true; }

ElfSections read_elf_sections(const std::string& bytes)
{
    ElfSections out;
    elf_version(EV_CURRENT);
    // libelf reads from memory it may not write to; the copy keeps the image.
    std::string copy = bytes;
    Elf* elf = elf_memory(copy.data(), copy.size());
    if (!elf) {
        out.error = "it cannot be read as an ELF file";
        return out;
    }
    read_sections(elf, out);
    elf_end(elf);
    return out;
}

#else

bool elf_reading_available() { return false; }

ElfSections read_elf_sections(const std::string&)
{
    ElfSections out;
    out.error = "this program was built without ELF support";
    return out;
}

#endif

} // namespace tavrik
