// The driver's environment for its own tests: a BIOS data area whose LPT
// words a test sets, status registers it chooses, mapping that can be made
// to fail, and a log of every port instruction the driver executes.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "vornex/vxd_services.h"

namespace tavrik::vornex::test {

struct PortAccess {
    bool write = false;
    uint16_t port = 0;
    uint8_t value = 0;
    bool operator==(const PortAccess&) const = default;
};

class RecordingServices final : public VxdServices {
public:
    // LPT1 0x3BC, LPT2 0x378, LPT3 0x278, as a BIOS that finds all three lists them.
    RecordingServices() { set_bios(0x3BC, 0x378, 0x278); }

    void set_bios(uint16_t lpt1, uint16_t lpt2, uint16_t lpt3)
    {
        const uint16_t words[3] = {lpt1, lpt2, lpt3};
        for (std::size_t i = 0; i < 3; ++i) {
            bios[8 + 2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
            bios[9 + 2 * i] = static_cast<uint8_t>(words[i] >> 8);
        }
    }

    const uint8_t* _MapPhysToLinear(uint32_t physical, uint32_t size, uint32_t flags) override
    {
        maps.push_back({physical, size, flags});
        if (mapping_fails || physical < 0x400 || physical + size > 0x400 + bios.size())
            return nullptr;
        return bios.data() + (physical - 0x400);
    }
    uint8_t in_byte(uint16_t port) override
    {
        log.push_back({false, port, 0});
        const auto it = input.find(port);
        return it == input.end() ? 0xFF : it->second;
    }
    void out_byte(uint16_t port, uint8_t value) override { log.push_back({true, port, value}); }

    struct MapCall {
        uint32_t physical, size, flags;
        bool operator==(const MapCall&) const = default;
    };
    std::array<uint8_t, 0x100> bios{};  // physical 0x400..0x4FF
    bool mapping_fails = false;
    std::map<uint16_t, uint8_t> input;  // what IN reads at a port (0xFF elsewhere)
    std::vector<MapCall> maps;
    std::vector<PortAccess> log;
};

} // namespace tavrik::vornex::test
