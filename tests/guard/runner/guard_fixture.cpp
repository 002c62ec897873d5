/*
 * Gives the simulated chip and the HEX files the same fixed program and data, so the two agree
 * until spoil_chip or erase_chip changes the chip.
 */
#include "guard/runner/guard_fixture.h"

#include <algorithm>
#include <vector>

#include "support/hex_records.h"
#include "support/temp_dir.h"

namespace tavrik::guard {

namespace {

const std::vector<uint8_t>& code()
{
    static const auto c = test::byte_pattern(100, 3);
    return c;
}
const std::vector<uint8_t>& data()
{
    static const auto d = test::byte_pattern(20, 5);
    return d;
}
// Shared by load_chip and prog.eep, so both place the data at the same EEPROM address.
constexpr uint16_t kDataAddress = 4;

} // namespace

void load_chip(sim::AvrTarget& chip)
{
    std::copy(code().begin(), code().end(), chip.flash().begin());
    std::copy(data().begin(), data().end(), chip.eeprom().begin() + kDataAddress);
}

void spoil_chip(sim::AvrTarget& chip)
{
    // XOR flips the bits, so a second call would restore the program.
    chip.flash()[10] ^= 0x01;
    chip.flash()[50] ^= 0x80;
}

void erase_chip(sim::AvrTarget& chip)
{
    std::fill(chip.flash().begin(), chip.flash().end(), 0xFF);
    // 0x3C rather than the erased value 0xFF.
    std::fill(chip.eeprom().begin(), chip.eeprom().end(), 0x3C);
}

void write_files(const std::filesystem::path& folder)
{
    test::write_file(folder / "prog.hex", test::hex_image(0, code()));
    test::write_file(folder / "prog.eep", test::hex_image(kDataAddress, data()));
}

} // namespace tavrik::guard
