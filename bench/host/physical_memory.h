// The first megabyte of a PC's physical memory as the driver harness needs
// it: the BIOS data area with the LPT base address words at 0x408, and a
// mapping call in the role of _MapPhysToLinear.
#pragma once

#include <cstdint>
#include <vector>

namespace tavrik::sim {

class PhysicalMemory {
public:
    PhysicalMemory();

    // Base address of LPTn (n = 1..3) in the BIOS data area; 0 = absent.
    void set_lpt_base(int n, uint16_t base);
    uint16_t lpt_base(int n) const;

    // Pointer to `size` bytes at `physical`, or null when the range is
    // outside the memory or mapping has been made to fail.
    uint8_t* map(uint32_t physical, uint32_t size);
    void set_mapping_fails(bool on) { fail_ = on; }
    int map_calls() const { return calls_; }

private:
    std::vector<uint8_t> bytes_;
    bool fail_ = false;
    int calls_ = 0;
};

inline constexpr uint32_t kBiosLptTable = 0x408;

} // namespace tavrik::sim
