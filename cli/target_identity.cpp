/*
 * Puts the chip's signature into words and matches it with the device list. Both lookups ask
 * signature_names_a_part first, so readings outside its family range are never searched for. They
 * then search by DeviceIdText, while signature_text prints the three byte fields, so the state has
 * to hold the same reading in both forms.
 */
#include "cli/target_identity.h"

#include <cstdio>

namespace tavrik::cli {

std::string signature_text(const AvrState& s)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02X %02X %02X", unsigned{s.VendorCode}, unsigned{s.PartFamily},
                  unsigned{s.PartNumber});
    return text;
}

// A family byte of 0x93 passes; 0x00 and 0xFF do not.
bool signature_names_a_part(const AvrState& s) { return s.PartFamily >= 0x90 && s.PartFamily <= 0x98; }

std::string identity_text(const AvrState& s, const ListedDevices& devices)
{
    if (!signature_names_a_part(s))
        return {};
    const auto found = find_by_signature(devices, signature_of_text(s.DeviceIdText));
    if (!found)
        return signature_text(s) + ": a part not in the device list";
    return may_be_text(devices.entries[*found].name) + " (" + signature_text(s) + ")";
}

std::string other_listed_part(const AvrState& s, const ListedDevices& devices,
                              const std::string& chosen)
{
    if (!signature_names_a_part(s))
        return {};
    const auto signature = signature_of_text(s.DeviceIdText);
    const auto found = find_by_signature(devices, signature);
    if (!found)
        return {};
    // A chosen entry with the chip's own code is the chip, whatever its name.
    for (const auto& e : devices.entries)
        if (e.name == chosen && e.signature == signature)
            return {};
    return may_be_text(devices.entries[*found].name);
}

} // namespace tavrik::cli
