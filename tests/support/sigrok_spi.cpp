/*
 * Finds sigrok-cli, runs it through the shell on a dump and turns its JSON trace into MOSI and
 * MISO byte streams. A failed run or streams of unequal length are reported in `error`, so look
 * there before using the bytes. exchanges() then cuts the streams into groups of four, which
 * exchange_text() and matches_chip_log() compare with a line of the chip's log.
 */
#include "support/sigrok_spi.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace tavrik::test {

namespace {

// The value of `"key": "..."` in a line of sigrok-cli's JSON trace.
std::string json_field(const std::string& line, const std::string& key)
{
    // The match needs exactly one blank after the colon; a missing key or closing quote gives an
    // empty string.
    const std::string start = "\"" + key + "\": \"";
    const auto at = line.find(start);
    if (at == std::string::npos)
        return {};
    const auto from = at + start.size();
    const auto to = line.find('"', from);
    return to == std::string::npos ? std::string{} : line.substr(from, to - from);
}

// The output of one sigrok-cli run, or nothing when it did not run to its end.
std::optional<std::string> run_sigrok(const std::string& command)
{
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return std::nullopt;
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p))
        out.append(buf, n);
    // A non-zero exit status discards the output as well, so a partial trace is not decoded.
    if (pclose(p) != 0)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<std::filesystem::path> sigrok_cli()
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(dir) / "sigrok-cli";
        // An empty PATH entry would make the candidate a bare relative name, looked up in the
        // current folder.
        if (!dir.empty() && std::filesystem::exists(candidate))
            return candidate;
    }
    return std::nullopt;
}

SpiDecode decode_spi(const std::filesystem::path& sigrok, const std::filesystem::path& vcd,
                     const std::string& decoder)
{
    SpiDecode d;
    // Both rows in one run; the JSON trace names the row of each byte.
    const std::string command = "'" + sigrok.string() + "' -i '" + vcd.string() + "' " + decoder +
                                " -A spi=mosi-data:miso-data --protocol-decoder-jsontrace 2>&1";
    const std::optional<std::string> out = run_sigrok(command);
    if (!out) {
        d.error = "sigrok-cli did not decode " + vcd.string();
        return d;
    }
    std::istringstream lines(*out);
    std::string line;
    while (std::getline(lines, line)) {
        // The trace marks a byte's begin and its end; taking the begin alone counts it once, and
        // also passes over the error output merged into the text.
        if (json_field(line, "ph") != "B")
            continue;
        const std::string row = json_field(line, "tid");
        const auto byte = static_cast<uint8_t>(std::stoul(json_field(line, "name"), nullptr, 16));
        if (row == "MOSI data")
            d.mosi.push_back(byte);
        else if (row == "MISO data")
            d.miso.push_back(byte);
    }
    if (d.mosi.size() != d.miso.size())
        d.error = "sigrok-cli found " + std::to_string(d.mosi.size()) + " MOSI bytes and " +
                  std::to_string(d.miso.size()) + " MISO bytes";
    return d;
}

std::vector<SpiExchange> SpiDecode::exchanges() const
{
    std::vector<SpiExchange> out;
    // Both streams must have four bytes left, so a trailing partial group is dropped: 10 and 8
    // bytes give two exchanges.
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
    // Four bytes take 11 characters ("AC 53 FF FF") and the arrow 3, so 11 must stand before it
    // and 14 from it on, 25 in all.
    if (arrow == std::string::npos || arrow < 11 || logged.size() < arrow + 14)
        return false;
    const std::string bytes = logged.substr(arrow - 11, 25);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Index 14 (11 + 3) is the first MISO character; a '-' in the MOSI half still counts as a
        // mismatch.
        const bool floated = i >= 14 && bytes[i] == '-';
        if (!floated && bytes[i] != text[i])
            return false;
    }
    return true;
}

} // namespace tavrik::test
