#include "runs/runs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "avr/instructions.h"
#include "avr/job_time.h"
#include "runs/hex_tmp.h"
#include "runs/run_pass.h"

namespace tavrik {

namespace {

// Where a pass over `image` ends in the unit of its progress: the FLASH word
// or EEPROM byte after the last data byte of the file, within the memory.
int32_t pass_end(const ImageState& s, const HexImage& image)
{
    uint32_t end = 0;
    for (const HexRecord& r : image.records)
        if (r.type == 0)
            end = std::max(end, r.address + static_cast<uint32_t>(r.count));
    if (s.EepromFile)
        return static_cast<int32_t>(std::min<uint32_t>(end, static_cast<uint32_t>(s.EepromBytes)));
    return static_cast<int32_t>(std::min<uint32_t>((end + 1) / 2, static_cast<uint32_t>(s.FlashWords)));
}

// Before a write that takes more than a minute: how long writing and
// verifying the file's bytes take, a load or write and a read of 32 bits
// each.
void announce_long_write(ImageState& s, int32_t end)
{
    const int64_t bytes = s.EepromFile ? end : int64_t{end} * 2;
    const double seconds = bits_seconds(s, bytes * 64);
    if (seconds <= kLongJobSeconds || !s.reporter)
        return;
    s.reporter->job_estimate("writing and verifying " + std::to_string(bytes) + " bytes of " +
                             (s.EepromFile ? "EEPROM" : "FLASH") + " at this speed takes " +
                             duration_text(seconds));
}

} // namespace

int program_image(ImageState& s, const HexImage& image)
{
    s.VerifyMismatches = 0;
    if (!image.opened) {
        s.ErrorText = "Cannot open input file.\n";
        return 1;
    }
    Pass pass(s, image);
    pass.End = pass_end(s, image);
    if (!s.VerifyOnly)
        announce_long_write(s, pass.End);
    const int result = s.EepromFile ? eeprom_pass(pass) : flash_pass(pass);
    // A byte that read as the file has it, from a chip that did not answer,
    // was neither written nor compared.
    return result == 0 && set_unanswered_text(s) ? 1 : result;
}

int program_dump(ImageState& s, const DumpImage& dump)
{
    s.VerifyMismatches = 0;
    enter_start_directory(s);
    if (write_hex_tmp(s, dump) != 0)
        return 1;
    const int result = program_image(s, dump.flash);
    // A pass the chip stopped answering in is no run over this dump's
    // hex.tmp worth keeping: it goes with the run.
    if (result != 0 && !reads_echoed(s)) {
        std::error_code ignored;
        std::filesystem::remove(kHexTmpFile, ignored);
    }
    return result;
}

int program_file(ImageState& s)
{
    if (is_readback_dump(s.CurrentFileName)) {
        // The dump is found from the start folder, as hex.tmp is.
        enter_start_directory(s);
        return program_dump(s, read_dump_file(s.CurrentFilePath));
    }
    return program_image(s, read_hex_file(s.CurrentFilePath, s.EepromFile ? Memory::Eeprom : Memory::Flash));
}

} // namespace tavrik
