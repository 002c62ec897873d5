/*
 * Opens three register blocks with ioperm and passes port reads and writes through only while they
 * are open. enable must succeed first; until then, and outside the blocks, writes are dropped and
 * reads give 0xFF. The destructor gives the blocks back.
 */
#include "platform/linux/ioperm_ports.h"

#include <cerrno>

#include "platform/linux/access_advice.h"

namespace tavrik::linux_hw {

namespace {
constexpr uint16_t kBases[] = {0x278, 0x378, 0x3BC};
constexpr uint16_t kRegisters = 3;  // data, status, control
} // namespace

IopermPorts::~IopermPorts() { disable(); }

bool IopermPorts::enable()
{
    if (enabled_)
        return true;
    for (uint16_t base : kBases) {
        const int r = kernel_.ioperm(base, kRegisters, true);
        if (r < 0) {
            problem_ = -r == ENOSYS
                           ? "direct_io=on needs port instructions, which this machine has not"
                           : "direct_io=on was refused (" + error_text(-r) +
                                 "): direct port instructions need root";
            // Gives back the blocks opened before the refused one: a refusal at 0x3BC closes 0x278
            // and 0x378, so that none is left open.
            for (uint16_t b : kBases) {
                if (b == base)
                    break;
                kernel_.ioperm(b, kRegisters, false);
            }
            return false;
        }
    }
    enabled_ = true;
    problem_.clear();
    return true;
}

void IopermPorts::disable()
{
    if (!enabled_)
        return;
    for (uint16_t base : kBases)
        kernel_.ioperm(base, kRegisters, false);
    enabled_ = false;
}

bool IopermPorts::allowed(uint16_t port) const
{
    if (!enabled_)
        return false;
    // The upper bound is exclusive: base 0x378 admits 0x378 to 0x37A.
    for (uint16_t base : kBases)
        if (port >= base && port < base + kRegisters)
            return true;
    return false;
}

void IopermPorts::out8(uint16_t port, uint8_t value)
{
    if (allowed(port))
        kernel_.outb(value, port);
}

uint8_t IopermPorts::in8(uint16_t port)
{
    return allowed(port) ? kernel_.inb(port) : 0xFF;
}

uint16_t IopermPorts::in16(uint16_t port)
{
    // Two byte inputs give the same value as the 16-bit input on a PC
    // parallel port and stay within the opened block.
    const uint16_t high = static_cast<uint16_t>(port + 1);
    // The low byte comes from `port`. Each half is checked alone, so in16(0x37A) has 0xFF as its
    // high byte.
    return static_cast<uint16_t>(in8(port) | in8(high) << 8);
}

} // namespace tavrik::linux_hw
