#include "runs/stop_texts.h"

#include <cstdio>

namespace tavrik {

namespace {

// The EEPROM after its write was stopped, from its erase on; `the` begins
// the text that names the EEPROM first ("the " or, alone, "The ").
std::string stopped_eeprom_text(const ImageState& s, bool erased_first, const std::string& the)
{
    // Fast timing's erase skips the bytes the file gives; its write reads
    // each and writes only what differs.
    const bool kept = s.StoppedBeforeGivenBytes;
    const bool writing = s.StoppedIn == StopPoint::EepromWrite || erased_first;
    // Stopped in the erase after a whole erase before it: no byte written yet.
    const uint32_t at = writing && s.StoppedIn != StopPoint::EepromWrite ? 0 : s.StoppedAtByte;
    if (!writing) {
        if (at == 0)
            return the + "EEPROM is as it was.";
        return "EEPROM erased up to " + byte_address_text(at - 1) +
               (kept ? " but for the bytes the file gives" : "") + "; the rest is as it was.";
    }
    const std::string but = kept ? " but for the bytes the file gives, which are as they were." : ".";
    if (at == 0)
        return the + "EEPROM is erased" + (kept ? but : "; none of the file's bytes is written.");
    return "EEPROM written up to " + byte_address_text(at - 1) + "; the rest is erased" + but;
}

// The mismatches the user let pass before the stop.
std::string mismatches_before(const ImageState& s)
{
    const int n = s.VerifyMismatches;
    if (n == 0)
        return "";
    return "\n" + std::to_string(n) + (n == 1 ? " byte before it differs" : " bytes before it differ") +
           " from the file.";
}

} // namespace

std::string byte_address_text(uint32_t address)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(address));
    return text;
}

std::string stopped_write_text(const ImageState& s, bool erased_first)
{
    const std::string rest = erased_first ? "the rest is erased." : "the rest is as it was.";
    // A FLASH file's write stopped before its EEPROM pass: the chip erase
    // took the EEPROM too, and nothing was written into it.
    const std::string eeprom = erased_first && !s.EepromFile ? kStoppedEepromErasedText : "";
    switch (s.StoppedIn) {
    case StopPoint::FlashWrite:
        if (s.StoppedAtByte == 0)
            return "Write stopped before any byte of the FLASH was written; " + rest + eeprom;
        return "FLASH written up to " + byte_address_text(s.StoppedAtByte - 1) + "; " + rest + eeprom;
    case StopPoint::FlashVerify:
        return "FLASH written; verify stopped at " + byte_address_text(s.StoppedAtByte) + "." + eeprom +
               mismatches_before(s);
    case StopPoint::EepromErase:
    case StopPoint::EepromWrite:
        // An EEPROM file is written alone; a FLASH file's companion after the FLASH.
        if (s.EepromFile)
            return stopped_eeprom_text(s, erased_first, "The ");
        return "FLASH written; " + stopped_eeprom_text(s, false, "the ");
    case StopPoint::EepromVerify:
        break;
    }
    return stopped_verify_text(s);
}

std::string stopped_verify_text(const ImageState& s)
{
    const std::string at = byte_address_text(s.StoppedAtByte);
    if (s.StoppedIn != StopPoint::EepromVerify)
        return "Verify stopped at " + at + ": the chip was not changed." + mismatches_before(s);
    // A dump's EEPROM is compared after its whole FLASH matched.
    if (s.EepromFile)
        return "Verify stopped at EEPROM byte " + at + ": the chip was not changed.";
    return "FLASH verified; the verify stopped at EEPROM byte " + at + ": the chip was not changed.";
}

} // namespace tavrik
