#include "support/sigrok_spi.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace tavrik::test {

namespace {

// One annotation row of the decoder: "spi-1: AC" a line.
std::optional<std::vector<uint8_t>> decoded_row(const std::filesystem::path& sigrok,
                                                const std::filesystem::path& vcd,
                                                const std::string& row)
{
    const std::string command = "'" + sigrok.string() + "' -i '" + vcd.string() +
                                "' -P spi:clk=SCK:mosi=MOSI:miso=MISO:cs=RESET -A spi=" + row +
                                " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return std::nullopt;
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p))
        out.append(buf, n);
    if (pclose(p) != 0)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        const auto colon = line.find("spi-1: ");
        if (colon == std::string::npos)
            return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(std::stoul(line.substr(colon + 7), nullptr, 16)));
    }
    return bytes;
}

} // namespace

std::optional<std::filesystem::path> sigrok_cli()
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(dir) / "sigrok-cli";
        if (!dir.empty() && std::filesystem::exists(candidate))
            return candidate;
    }
    return std::nullopt;
}

SpiDecode decode_spi(const std::filesystem::path& sigrok, const std::filesystem::path& vcd)
{
    SpiDecode d;
    auto mosi = decoded_row(sigrok, vcd, "mosi-data");
    auto miso = decoded_row(sigrok, vcd, "miso-data");
    if (!mosi || !miso) {
        d.error = "sigrok-cli did not decode " + vcd.string();
        return d;
    }
    d.mosi = *mosi;
    d.miso = *miso;
    if (d.mosi.size() != d.miso.size())
        d.error = "sigrok-cli found " + std::to_string(d.mosi.size()) + " MOSI bytes and " +
                  std::to_string(d.miso.size()) + " MISO bytes";
    return d;
}

std::vector<SpiExchange> SpiDecode::exchanges() const
{
    std::vector<SpiExchange> out;
    for (std::size_t i = 0; i + 4 <= mosi.size() && i + 4 <= miso.size(); i += 4) {
        SpiExchange e;
        for (std::size_t k = 0; k < 4; ++k) {
            e.mosi[k] = mosi[i + k];
            e.miso[k] = miso[i + k];
        }
        out.push_back(e);
    }
    return out;
}

std::string exchange_text(const SpiExchange& e)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X > %02X %02X %02X %02X", e.mosi[0],
                  e.mosi[1], e.mosi[2], e.mosi[3], e.miso[0], e.miso[1], e.miso[2], e.miso[3]);
    return text;
}

bool matches_chip_log(const SpiExchange& e, const std::string& logged)
{
    const std::string text = exchange_text(e);
    const auto arrow = logged.find(" > ");
    if (arrow == std::string::npos || arrow < 11 || logged.size() < arrow + 14)
        return false;
    const std::string bytes = logged.substr(arrow - 11, 25);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool floated = i >= 14 && bytes[i] == '-';
        if (!floated && bytes[i] != text[i])
            return false;
    }
    return true;
}

} // namespace tavrik::test
