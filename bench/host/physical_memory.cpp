/*
 * Backs one megabyte of zeroed bytes that the LPT setters and map() share, so code reading through
 * a mapped pointer sees the base words set here.
 */
#include "bench/host/physical_memory.h"

namespace tavrik::sim {

PhysicalMemory::PhysicalMemory() : bytes_(0x100000, 0) {}

void PhysicalMemory::set_lpt_base(int n, uint16_t base)
{
    if (n < 1 || n > 3)
        return;
    // Words are two bytes apart, low byte first: n = 2 gives 0x40A, and base 0x378 is stored there
    // as 0x78, 0x03.
    const uint32_t a = kBiosLptTable + static_cast<uint32_t>(n - 1) * 2;
    bytes_[a] = static_cast<uint8_t>(base & 0xFF);
    bytes_[a + 1] = static_cast<uint8_t>(base >> 8);
}

uint16_t PhysicalMemory::lpt_base(int n) const
{
    if (n < 1 || n > 3)
        return 0;
    const uint32_t a = kBiosLptTable + static_cast<uint32_t>(n - 1) * 2;
    return static_cast<uint16_t>(bytes_[a] | (bytes_[a + 1] << 8));
}

uint8_t* PhysicalMemory::map(uint32_t physical, uint32_t size)
{
    ++calls_;
    // Compared by subtraction because physical + size could wrap in 32 bits and pass.
    if (fail_ || physical > bytes_.size() || size > bytes_.size() - physical)
        return nullptr;
    return bytes_.data() + physical;
}

} // namespace tavrik::sim
