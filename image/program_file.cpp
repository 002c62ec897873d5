#include "image/runs.h"

#include "avr/instructions.h"

#include "image/hex_tmp.h"
#include "image/run_pass.h"

namespace tavrik {

int program_file(ImageState& s)
{
    s.VerifyMismatches = 0;
    TextFile input;
    if (is_readback_dump(s.CurrentFileName)) {
        enter_start_directory(s);
        if (convert_dump_to_hex(s) != 0)
            return 1;
        input.open(kHexTmpFile, TextFile::Mode::Read);
    } else {
        input.open(s.CurrentFilePath, TextFile::Mode::Read);
    }
    if (!input.is_open()) {
        s.ErrorText = "Cannot open input file.\n";
        return 1;
    }
    Pass pass(s, input);
    const int result = s.EepromFile ? eeprom_pass(pass) : flash_pass(pass);
    // A byte that read as the file has it, from a chip that did not answer,
    // was neither written nor compared.
    return result == 0 && set_unanswered_text(s) ? 1 : result;
}

} // namespace tavrik
