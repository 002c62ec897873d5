// The bench's part catalogue against what no one here wrote: the signature
// bytes and memory sizes in avr-libc's device headers, as avr-gcc
// preprocesses them for each part.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/target/avr_parts.h"
#include "support/temp_dir.h"

namespace tavrik::sim {
namespace {

// A number as the header writes it: 0x1FFF, (0xFFF), 0x7FFFU, 128U. Empty
// when the header does not define it (the macro's name is left).
std::optional<unsigned long> header_number(std::string word)
{
    std::erase(word, '(');
    std::erase(word, ')');
    while (!word.empty() && (word.back() == 'U' || word.back() == 'L'))
        word.pop_back();
    if (word.empty() || !std::isdigit(static_cast<unsigned char>(word[0])))
        return std::nullopt;
    return std::stoul(word, nullptr, 0);
}

std::string mcu_name(std::string_view part)
{
    std::string s(part);
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Where avr-libc 2.0's headers are known to be wrong against the datasheets:
// its AT90S4434 carries the AT90S8535's signature (1E 93 03 for 1E 92 02) and
// its ATmega164P the ATmega164A's (1E 94 0F for 1E 94 0A).
struct HeaderSlip {
    std::string_view part;
    uint8_t family, number;  // as the header has them
};
constexpr HeaderSlip kHeaderSlips[] = {{"AT90S4434", 0x93, 0x03}, {"ATmega164P", 0x94, 0x0F}};

TEST(PartCatalogue, SignaturesAndSizesAgreeWithAvrLibc)
{
    const std::string dir = TAVRIK_TOOL_FILES;
    if (dir.empty())
        GTEST_SKIP() << "avr-gcc is needed to read avr-libc's device headers";
    for (const AvrPartInfo& part : avr_parts()) {
        SCOPED_TRACE(std::string(part.name));
        const auto facts_file = std::filesystem::path(dir) / ("facts-" + mcu_name(part.name) + ".txt");
        // avr-libc 2.0 has no header for the ATmega328PB: its row is the facts sheet's alone.
        if (std::string_view(part.name) == "ATmega328PB" && !std::filesystem::exists(facts_file))
            continue;
        ASSERT_TRUE(std::filesystem::exists(facts_file)) << "no avr-libc facts: add the part to tests/tool_files";
        std::istringstream facts(tavrik::test::read_file(facts_file));
        std::string word;
        while (facts >> word && word != "PART_FACTS") {
        }
        std::vector<std::optional<unsigned long>> n;
        while (facts >> word)
            n.push_back(header_number(word));
        ASSERT_EQ(n.size(), 6u);
        uint8_t family = part.signature[1], number = part.signature[2];
        for (const auto& slip : kHeaderSlips)
            if (slip.part == part.name) {
                family = slip.family;
                number = slip.number;
            }
        EXPECT_EQ(n[0], part.signature[0]);
        EXPECT_EQ(n[1], family);
        EXPECT_EQ(n[2], number);
        EXPECT_EQ(n[3], part.flash_bytes - 1);
        EXPECT_EQ(n[4], part.eeprom_bytes - 1);
        if (part.page_mode()) {
            EXPECT_EQ(n[5], part.page_words * 2u) << "SPM page in bytes";
        }
    }
}

} // namespace
} // namespace tavrik::sim
