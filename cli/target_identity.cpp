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

bool signature_names_a_part(const AvrState& s) { return s.PartFamily >= 0x90 && s.PartFamily <= 0x97; }

std::string identity_text(const AvrState& s, const std::vector<ListedDevice>& devices)
{
    if (!signature_names_a_part(s))
        return {};
    const std::string name = listed_name_of(devices, s.DeviceIdText);
    if (name.empty())
        return signature_text(s) + ": a part not in the device list";
    return name + " (" + signature_text(s) + ")";
}

std::string other_listed_part(const AvrState& s, const std::vector<ListedDevice>& devices,
                              const std::string& chosen)
{
    if (!signature_names_a_part(s))
        return {};
    // A chosen entry with the chip's own code is the chip, whatever its name.
    for (const auto& d : devices)
        if (d.name == chosen && !listed_name_of({d}, s.DeviceIdText).empty())
            return {};
    return listed_name_of(devices, s.DeviceIdText);
}

} // namespace tavrik::cli
