// The inner operations of a programming pass; only program_file uses them.
#pragma once

#include <cstdint>

#include "runs/image_state.h"
#include "runs/record_stream.h"

namespace tavrik {

// What a pass owns from the opening of its input to its end.
struct Pass {
    ImageState& s;
    RecordStream records;
    int32_t CurrentPage = 0;
    // Page mode: bytes have been loaded into the page buffer since the last page write.
    bool PageLoaded = false;
    // Page mode: a loaded byte of the page that is not 0xFF, which reads 0xFF
    // while the page is written (-1: none), its half of the word, and whether
    // the pass still waits for page writes by reading it.
    int32_t PollWord = -1;
    bool PollHigh = false;
    bool PollPages = true;
    // Where the file's data end, in the unit of the progress addresses.
    int32_t End = 0;

    const HexImage& image;

    Pass(ImageState& state, const HexImage& given) : s(state), records(state, given), image(given) {}
};

// Whether the user asked to stop the run before byte address `byte` of the
// part `where`: then StoppedIn and StoppedAtByte record it.
bool stop_before(ImageState& s, StopPoint where, uint32_t byte);

// Each tells the reporter where its progress ends (End) as it begins.
int flash_pass(Pass& p);
int eeprom_pass(Pass& p);

// Byte-mode write or compare of one FLASH record: 0, 1 (ErrorText), 2
// (verify cancelled) or kRunStopped (a write or compare stopped before a
// byte).
int program_record_bytes(Pass& p, const HexRecord& record);
// Page-mode loading of one FLASH record: 0, 1 (ErrorText) or kRunStopped
// (stopped between two pages, the pages before it written).
int load_record_page(Pass& p, const HexRecord& record);
// Writes the loaded page CurrentPage, then waits 40 ms.
int write_page(Pass& p);

} // namespace tavrik
