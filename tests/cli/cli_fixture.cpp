/*
 * Prepares a folder in which tavrik-cli can run, and turns files and printed text into values a
 * test can compare. The constructor fills the folder, write_chip_ini can then put a chip there,
 * and sim starts the program on it. hex_image and padded build the memory content to expect from a
 * HEX file and from a raw one.
 */
#include "cli_fixture.h"

#include <fstream>
#include <sstream>

namespace tavrik::test {

CliFolder::CliFolder()
{
    namespace fs = std::filesystem;
    fs::copy_file(source_dir() / "data" / "tavrik.ini", dir_.file("tavrik.ini"));
    for (const char* f : {"blink.hex", "blink.eep", "blink.bin"})
        fs::copy_file(example_firmware_dir() / f, dir_.file(f));
}

CliRun CliFolder::sim(std::vector<std::string> args) const
{
    args.insert(args.begin(), "--sim=tavrik-sim");
    return run_cli(path(), args);
}

void CliFolder::write_chip_ini(const std::string& text) const
{
    std::filesystem::create_directories(path() / "tavrik-sim");
    write_file(chip_file("chip.ini"), text);
}

std::vector<uint8_t> bytes_of(const std::filesystem::path& p)
{
    auto b = read_bytes(p);
    return {b.begin(), b.end()};
}

std::vector<uint8_t> padded(const std::filesystem::path& raw, std::size_t size)
{
    auto b = bytes_of(raw);
    // A file longer than size is cut to size here, not refused.
    b.resize(size, 0xFF);
    return b;
}

std::vector<uint8_t> hex_image(const std::filesystem::path& hex, std::size_t size)
{
    std::vector<uint8_t> mem(size, 0xFF);
    std::ifstream in(hex);
    std::string line;
    // Byte i stands as two digits after the colon: byte 3, the record type, is at characters 7 and
    // 8.
    auto byte_at = [&line](std::size_t i) {
        return static_cast<uint8_t>(std::stoi(line.substr(1 + 2 * i, 2), nullptr, 16));
    };
    while (std::getline(in, line)) {
        // A record without data has 11 characters: colon, count, address, type and checksum.
        if (line.size() < 11 || line[0] != ':')
            continue;
        uint8_t count = byte_at(0);
        std::size_t address = static_cast<std::size_t>(byte_at(1) << 8 | byte_at(2));
        if (byte_at(3) != 0)
            continue;
        // Bytes past the end of the memory are dropped.
        for (std::size_t i = 0; i < count && address + i < size; ++i)
            mem[address + i] = byte_at(4 + i);
    }
    return mem;
}

int count_lines_with(const std::string& text, const std::string& needle)
{
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line))
        if (line.find(needle) != std::string::npos)
            ++n;
    return n;
}

::testing::AssertionResult holds(const std::string& text, const std::string& part)
{
    if (text.find(part) != std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not in:\n" << text;
}

} // namespace tavrik::test
