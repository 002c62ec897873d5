// A whole Verify and Write on the bench with a file of any content, as .hex,
// .eep or Readback.txt (the first byte chooses). Oracle: a Verify never
// changes the chip; every box shows one of the program's own texts; a Write
// that ends "OK" leaves a chip that a Verify of the same file finds equal;
// hex.tmp never stays behind a completed run.
#include <filesystem>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "support/file_checks.h"
#include "runs/hex_tmp.h"
#include "support/bench_app.h"
#include "tavrik/app/tavrik_app.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;

namespace {

struct ChipState {
    std::vector<uint8_t> flash, eeprom;
    uint8_t locks;
    bool operator==(const ChipState&) const = default;
};

ChipState state_of(sim::AvrTarget& t) { return {t.flash(), t.eeprom(), t.lock_bits()}; }

bool own_text(const std::string& text)
{
    static const char* const prefixes[] = {
        "Checksum wrong, continue!", "No Intel Int.8/MDS-Format\n", "Error at Adr: ",
        "Verify failed", "Write Error at Adr: ", "Out of memory: ", "Wrong input file!\n", "Dump too long",
        "Cannot open input file.\n", "Cannot open output file.\n", "Cannot write hex.tmp",
        "The file addresses memory beyond 64 KB:\nrecord ",
        "The file gives one byte two different values:\nrecord ",
        "The file goes on after its end record:\nrecord ",
        "The file goes on after a ^Z or 0xFF byte, which ends its reading:\nrecord ", "Record ", "Open Error!",
        "The file has no end record (:00000001FF): it stops after line ",
        "Wrong File-Format!", "Checksum wrong!", "No File selected!", "fehllesung ",
        // The file layer's refusals of a file that is no HEX file, or one it cannot use.
        "The file is no Intel HEX, S-record or ELF file: it looks like ", "The file is an ELF file, ",
        "The file is a readback dump: ", "The S-record file cannot be used: ", "The ELF file ",
        "The binary file is empty: ",
    };
    for (const char* p : prefixes)
        if (text.starts_with(p))
            return true;
    // The box after a verify let past its mismatches: "N bytes differ between ...".
    const std::size_t digits = text.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string::npos)
        return false;
    const std::string_view rest = std::string_view(text).substr(digits);
    return rest.starts_with(" byte differs between the chip's FLASH and the file: ") ||
           rest.starts_with(" bytes differ between the chip's FLASH and the file: ");
}

const char* file_name(uint8_t choice)
{
    switch (choice % 3) {
    case 0: return "f.hex";
    case 1: return "f.eep";
    default: return "Readback.txt";
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    test::BenchApp app("AT90S2313");
    // A tick read as dear as a port access (a slower PC than the bench's
    // default): the same results, and the busy waits take a tenth of the time.
    app.bench.clock().set_tick_read_cost_ns(1000);
    const std::string name = file_name(data[0]);
    test::write_file(app.dir.file(name), fuzz::as_text(data + 1, size - 1));
    app.ui.default_answer = MsgAnswer::Ok;
    if (!app.start())
        return 0;
    app.ui.choose_file(app.dir.file(name).string());
    app.press(id::kFileOpen);

    const ChipState before = state_of(app.chip());
    app.press(id::kVerify);
    fuzz::expect(state_of(app.chip()) == before, "a verify never changes the chip");

    const std::size_t boxes_before_write = app.boxes().size();
    app.press(id::kWrite);
    const auto shown = app.activity();
    const bool written = !shown.empty() && shown.back() == "OK" && app.boxes().size() == boxes_before_write;
    for (const auto& box : app.boxes())
        fuzz::expect(own_text(box.text), "the program's own text", box.text);
    if (written) {
        fuzz::expect(!std::filesystem::exists(app.dir.file(kHexTmpFile)), "no hex.tmp after a run");
        const std::size_t boxes = app.boxes().size();
        app.press(id::kVerify);
        fuzz::expect(app.boxes().size() == boxes && app.activity().back() == "OK",
                     "the written chip verifies", app.boxes().empty() ? "" : app.boxes().back().text);
    }
    return 0;
}
