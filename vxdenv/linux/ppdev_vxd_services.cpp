/*
 * Gives the driver a small BIOS area and byte port access built on the kernel's parallel ports.
 * The constructor numbers the usable ports as LPTs and writes their bases into that area, where
 * the driver finds them. Each later port access looks the address up among the same bases and
 * attaches the device on first use. A port that fails once is marked and left alone from then on.
 */
#include "vxdenv/linux/ppdev_vxd_services.h"

#include <algorithm>
#include <cstdio>

#include "platform/linux/parport_finder.h"

namespace tavrik::vxdenv {

namespace {

constexpr uint32_t kBiosStart = 0x400;

std::string hex4(uint16_t v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(v));
    return buf;
}

} // namespace

PpdevVxdServices::PpdevVxdServices(linux_hw::Kernel& kernel)
{
    std::vector<linux_hw::KernelParport> ports = linux_hw::kernel_parports(kernel);
    std::sort(ports.begin(), ports.end(),
              [](const auto& a, const auto& b) { return a.number < b.number; });
    for (const auto& p : ports) {
        // Skipped ports take no LPT number: if parport0 has no base address, parport1 becomes
        // LPT1. The limit of three matches the three words the driver reads.
        if (!p.base || *p.base == 0 || lpts_.size() == 3)
            continue;
        Lpt lpt;
        lpt.base = *p.base;
        lpt.device = "/dev/parport" + std::to_string(p.number);
        lpt.port = std::make_unique<linux_hw::PpdevPort>(kernel);
        // The LPT words start at 0x408, which is 8 bytes into the area. A second port at 0x378 is
        // stored as 78 03 at offsets 10 and 11.
        const std::size_t at = 8 + 2 * lpts_.size();
        bios_[at] = static_cast<uint8_t>(lpt.base & 0xFF);
        bios_[at + 1] = static_cast<uint8_t>(lpt.base >> 8);
        lpts_.push_back(std::move(lpt));
    }
}

const uint8_t* PpdevVxdServices::_MapPhysToLinear(uint32_t physical, uint32_t size, uint32_t)
{
    // Compared by subtraction, so that a huge size cannot wrap the sum and pass. The first test
    // must come first, as physical - kBiosStart would wrap for a lower address.
    if (physical < kBiosStart || physical - kBiosStart > bios_.size() ||
        size > bios_.size() - (physical - kBiosStart))
        return nullptr;
    return bios_.data() + (physical - kBiosStart);
}

// Runs at most once for a port, since port_at hands out no port already marked failed; the list
// therefore gets one entry per failed port.
void PpdevVxdServices::note_failure(Lpt& lpt)
{
    lpt.failed = true;
    problems_.push_back(lpt.port->advice());
}

linux_hw::PpdevPort* PpdevVxdServices::port_at(uint16_t address, unsigned& offset)
{
    for (Lpt& lpt : lpts_) {
        if (address < lpt.base || address > lpt.base + 2)
            continue;
        offset = static_cast<unsigned>(address - lpt.base);
        if (lpt.failed)
            return nullptr;
        // Attaching waits until here, so a port that no request touches is never opened.
        if (!lpt.port->attached() && !lpt.port->attach(lpt.device)) {
            note_failure(lpt);
            return nullptr;
        }
        return lpt.port.get();
    }
    return nullptr;
}

uint8_t PpdevVxdServices::in_byte(uint16_t port)
{
    unsigned offset = 0;
    linux_hw::PpdevPort* p = port_at(port, offset);
    uint8_t value = 0xFF;
    // An address outside the ports reads as FF, and so does the control register, which is not
    // read from the device.
    if (!p || offset == 2)
        return value;
    const bool ok = offset == 0 ? p->read_data(value) : p->read_status(value);
    // port_at returns only the device, so its entry is found again by pointer to be marked.
    if (!ok) {
        for (Lpt& lpt : lpts_)
            if (lpt.port.get() == p)
                note_failure(lpt);
        return 0xFF;
    }
    return value;
}

void PpdevVxdServices::out_byte(uint16_t port, uint8_t value)
{
    unsigned offset = 0;
    linux_hw::PpdevPort* p = port_at(port, offset);
    // Writes to the status register or to an unknown address are dropped and are not noted as a
    // problem.
    if (!p || offset == 1)
        return;
    const bool ok = offset == 0 ? p->write_data(value) : p->write_control(value);
    if (!ok)
        for (Lpt& lpt : lpts_)
            if (lpt.port.get() == p)
                note_failure(lpt);
}

std::vector<std::string> PpdevVxdServices::listing() const
{
    std::vector<std::string> out;
    // Position i is LPT i + 1, the same order in which the constructor filled the BIOS words.
    for (std::size_t i = 0; i < lpts_.size(); ++i)
        out.push_back("LPT" + std::to_string(i + 1) + ": " + lpts_[i].device + " at " + hex4(lpts_[i].base));
    return out;
}

} // namespace tavrik::vxdenv
