// The simulated chip's folder with a chip.ini of any content. Oracle: a chip
// is loaded or refused with a message of bounded length, and a loaded chip
// saved and loaded again is the same chip.
#include "bench/target/avr_target.h"
#include "fuzz/fuzz_support.h"
#include "platform/clock.h"
#include "support/temp_dir.h"

using namespace tavrik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const auto& dir = fuzz::fresh_folder();
    std::filesystem::create_directory(dir / "chip");
    test::write_file(dir / "chip" / "chip.ini", fuzz::as_text(data, size));
    VirtualClock clock;
    sim::ChipLoadResult loaded = sim::load_chip((dir / "chip").string(), clock);
    fuzz::expect(loaded.target.has_value() == loaded.error.empty(), "a chip or a message");
    if (!loaded.target) {
        fuzz::expect(loaded.error.size() < 600, "the message is not the whole input", loaded.error);
        return 0;
    }
    const std::string error = sim::save_chip(*loaded.target, (dir / "again").string());
    fuzz::expect(error.empty(), "a loaded chip can be saved", error);
    sim::ChipLoadResult again = sim::load_chip((dir / "again").string(), clock);
    fuzz::expect(again.target.has_value(), "a saved chip loads", again.error);
    fuzz::expect(sim::chip_files(*again.target) == sim::chip_files(*loaded.target), "the same chip");
    return 0;
}
