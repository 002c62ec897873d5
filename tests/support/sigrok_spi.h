// sigrok-cli's stock SPI decoder over a Value Change Dump: the bytes it
// finds on MOSI and MISO, RESET taken as the chip select (the chip frames
// its instructions from RESET low, so SCK edges before a reset pulse do not
// shift the bytes after it).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavrik::test {

// sigrok-cli on the PATH, if it is there.
std::optional<std::filesystem::path> sigrok_cli();

struct SpiExchange {
    std::array<uint8_t, 4> mosi{};
    std::array<uint8_t, 4> miso{};
};

struct SpiDecode {
    std::vector<uint8_t> mosi;
    std::vector<uint8_t> miso;
    std::string error;  // empty when sigrok-cli ran and both streams agree in length

    // The decoded bytes in groups of four, as the instructions went.
    std::vector<SpiExchange> exchanges() const;
};

// The decoder on the dump's ISP lines, RESET as its chip select.
inline constexpr const char* kIspDecoder = "-P spi:clk=SCK:mosi=MOSI:miso=MISO:cs=RESET";

// One sigrok-cli run over `vcd` with `decoder` (its -P option) showing both
// data rows.
SpiDecode decode_spi(const std::filesystem::path& sigrok, const std::filesystem::path& vcd,
                     const std::string& decoder = kIspDecoder);

// "AC 53 FF FF > FF AC 53 FF", the form of the chip's log.
std::string exchange_text(const SpiExchange& e);

// True when `logged`, a line of the chip's log ("[time] AC 53 FF FF > -- AC 53 FF
// Programming Enable"), holds the bytes of `e`; a byte the chip answered with
// "--" (MISO left floating) matches whatever was read of the line.
bool matches_chip_log(const SpiExchange& e, const std::string& logged);

} // namespace tavrik::test
