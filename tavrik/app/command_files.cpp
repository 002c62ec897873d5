#include "tavrik/app/command_files.h"

#include "imagefile/file_format.h"
#include "imagefile/image_file.h"
#include "tavrik/app/tavrik_app.h"

namespace tavrik {

CommandFiles read_command_files(const ImageState& s, bool with_companion)
{
    CommandFiles files;
    files.path = s.CurrentFilePath;
    files.dump = is_readback_dump(s.CurrentFileName);
    if (files.dump)
        files.dump_image = read_dump_file(s.CurrentFilePath);
    if (!files.dump) {
        ProgramFile program = read_program_file(s.CurrentFilePath, s.EepromFile ? Memory::Eeprom : Memory::Flash,
                                                s.BinaryFile || binary_by_name(s.CurrentFileName));
        files.file = std::move(program.image);
        files.elf = program.elf;
        files.signature = std::move(program.signature);
        files.fuses = std::move(program.fuses);
        files.lock = std::move(program.lock);
        if (files.elf) {
            if (with_companion && !s.EepromFile)
                files.companion = std::move(program.elf_eeprom);
            return files;
        }
    }
    if (with_companion && !s.EepromFile)
        files.companion = read_hex_file(eep_companion_path(s.CurrentFilePath), Memory::Eeprom);
    return files;
}

} // namespace tavrik
