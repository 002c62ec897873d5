/*
 * Runs the current file against the chip: chooses and opens the input, then returns the result of
 * the EEPROM or FLASH pass unchanged, which for a cancelled FLASH verify is 2.
 */
#include "image/runs.h"

#include "image/hex_tmp.h"
#include "image/run_pass.h"

namespace tavrik {

int program_file(ImageState& s)
{
    s.VerifyMismatches = 0;
    TextFile input;
    if (is_readback_dump(s.CurrentFileName)) {
        // hex.tmp is opened by its bare name, so the directory must be the one the conversion
        // writes it to.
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
    return s.EepromFile ? eeprom_pass(pass) : flash_pass(pass);
}

} // namespace tavrik
