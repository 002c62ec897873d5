// The device list as typed entries, and the look-ups over it. Nothing here
// reads a file or touches the window: the list is parsed from its text by
// device_list_parser, and device_list makes an entry current.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

// The three signature bytes a part answers with.
struct Signature {
    uint8_t vendor = 0;
    uint8_t family = 0;
    uint8_t part = 0;
    bool operator==(const Signature&) const = default;
};

// The signature in the first six characters of `text` as six uppercase hex
// digits (a device code of the list, or DeviceIdText); none otherwise.
std::optional<Signature> signature_of_text(std::string_view text);

// One device line. A size the line leaves without a number is none: making
// the entry current then keeps the size in use before.
struct DeviceEntry {
    // Up to the first TAB or ';': what a choice by name matches and messages name.
    std::string name;
    // Up to the first TAB: what the device box shows.
    std::string box_name;
    // None when the code is not six uppercase hex digits: the entry is never detected.
    std::optional<Signature> signature;
    // Capped at the 256 KB the word addresses reach (a problem of the list says so).
    std::optional<int32_t> flash_bytes;
    // The FLASH page in 16-bit words; used only in page mode.
    std::optional<int32_t> page_words;
    bool page_mode = false;
    // The address bits within a page: the line's own, else those of the
    // nearest line above that states them.
    std::optional<int32_t> page_shift;
    // Capped at the 64 KB the 16-bit addresses reach.
    std::optional<int32_t> eeprom_bytes;
};

// What the list's text says of an entry and the user is told when the entry
// is made current (a size beyond what the instructions reach).
struct ListedDeviceProblem {
    std::size_t entry = 0;
    std::string text;
};

struct ListedDevices {
    std::vector<DeviceEntry> entries;  // in file order
    std::vector<ListedDeviceProblem> problems;
};

// The parts a device line's name stands for. "ATmega8/8A" names the ATmega8
// and the ATmega8A, parts that answer with one signature: each name after a
// '/' completes the first one, in place of its part number when it starts
// with a digit ("8A": ATmega8A), else in place of the letters after the
// number ("ATmega168P/PA": ATmega168PA). A name in lower case is a word, not a part
// ("ATmega328P/clone": a compatible clone). Without '/' the name is the one part.
std::vector<std::string> part_names(std::string_view name);
// What a chip answering the line's signature may be: "ATmega8 or ATmega8A",
// "ATmega328P or a compatible clone"; the name itself for one part.
std::string may_be_text(std::string_view name);
// Whether `wanted` is the line's whole name or one of its parts (case ignored).
bool names_part(std::string_view name, std::string_view wanted);

// The index of the first entry with `signature`; none without a signature.
std::optional<std::size_t> find_by_signature(const ListedDevices& list, std::optional<Signature> signature);
// The index of the first entry named `name`.
std::optional<std::size_t> find_by_name(const ListedDevices& list, std::string_view name);
// The device box's entries: the box names in case-insensitive order, equal
// ones in file order.
std::vector<std::string> device_box_names(const ListedDevices& list);
// The problems of the entry `index`, in the order the list states them.
std::vector<std::string> problems_of(const ListedDevices& list, std::size_t index);

} // namespace tavrik
