// A start folder for tavrik-cli: tavrik.ini and the example firmware copied
// in, the simulated chip kept in its tavrik-sim folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli_process.h"
#include "support/temp_dir.h"

namespace tavrik::test {

inline constexpr std::size_t kMega8FlashBytes = 8192;
inline constexpr std::size_t kMega8EepromBytes = 512;

class CliFolder {
public:
    CliFolder();

    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path file(const std::string& name) const { return dir_.file(name); }
    std::filesystem::path chip_file(const std::string& name) const
    {
        return dir_.path() / "tavrik-sim" / name;
    }

    // tavrik-cli --sim=tavrik-sim ARGS..., started in this folder.
    CliRun sim(std::vector<std::string> args) const;
    CliRun run(const std::vector<std::string>& args) const { return run_cli(path(), args); }

    // Puts a chip into the sim folder: chip.ini with these lines, and
    // optionally the two memories.
    void write_chip_ini(const std::string& text) const;

private:
    TempDir dir_;
};

// Success when `text` (what a run printed) holds `part`; else `text` in
// full, to show what was printed instead.
::testing::AssertionResult holds(const std::string& text, const std::string& part);

// The bytes of an Intel HEX file placed at their addresses in a memory of
// `size` bytes filled with 0xFF.
std::vector<uint8_t> hex_image(const std::filesystem::path& hex, std::size_t size);
// A raw file padded with 0xFF to `size` bytes.
std::vector<uint8_t> padded(const std::filesystem::path& raw, std::size_t size);
std::vector<uint8_t> bytes_of(const std::filesystem::path& p);

// Lines of `text` that contain `needle`.
int count_lines_with(const std::string& text, const std::string& needle);

} // namespace tavrik::test
