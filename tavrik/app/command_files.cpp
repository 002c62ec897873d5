/*
 * Loads the current file's text once and parses it as a readback dump or as a program, then adds
 * the EEPROM companion from the ELF file itself or from the .eep path.
 */
#include "tavrik/app/command_files.h"

#include "imagefile/file_format.h"
#include "imagefile/image_file.h"
#include "tavrik/app/tavrik_app.h"

namespace tavrik {

CommandFiles read_command_files(const ImageState& s, bool with_companion)
{
    CommandFiles files;
    files.path = s.CurrentFilePath;
    const FileText text = read_file_text(s.CurrentFilePath);
    const bool binary = s.BinaryFile || binary_by_name(s.CurrentFileName);
    // A dump is known by its name or, renamed, by its content.
    files.dump = readback_dump(s.CurrentFileName, text, binary);
    if (files.dump)
        files.dump_image = read_dump_image(text);
    if (!files.dump) {
        ProgramFile program = read_program_text(text, s.EepromFile ? Memory::Eeprom : Memory::Flash, binary);
        files.file = std::move(program.image);
        files.elf = program.elf;
        files.signature = std::move(program.signature);
        files.fuses = std::move(program.fuses);
        files.lock = std::move(program.lock);
        // An ELF file returns here even without EEPROM data, so a .eep beside it is never opened.
        if (files.elf) {
            if (with_companion && !s.EepromFile)
                files.companion = std::move(program.elf_eeprom);
            return files;
        }
    }
    // Dumps get here too: with the EEPROM option off, Write still checks whether this companion
    // opened, to decide on the success sound.
    if (with_companion && !s.EepromFile)
        files.companion = read_hex_file(eep_companion_path(s.CurrentFilePath), Memory::Eeprom);
    return files;
}

} // namespace tavrik
