/*
 * Turns programming instructions into line changes on the target, with all waiting done on the
 * virtual clock. An instruction goes out as four bytes, highest bit first, and each bit is one SCK
 * pulse during which a reply bit is sampled. The reads pick their answer from the fourth reply
 * byte and need programming mode to be entered first.
 */
#include "pin_driver.h"

namespace tavrik::sim::test {

void PinDriver::reset_pulse()
{
    target_.set_lines(false, false, false);
    wait_ns(100000);
    target_.set_reset(true);
    wait_ns(100000);
    target_.set_reset(false);
    wait_ms(25);
}

// Cuts ns into edges + 1 slices with a toggle between them. The last slice takes the remainder, so
// the total is exact: 5000 ns with 2 edges gives 1666, 1666 and 1668.
void PinDriver::phase_wait(uint64_t ns, int edges)
{
    for (int i = 0; i < edges; ++i) {
        wait_ns(ns / static_cast<uint64_t>(edges + 1));
        pin_clock_ = !pin_clock_;
        target_.set_clock_pin(pin_clock_);
    }
    wait_ns(ns - ns / static_cast<uint64_t>(edges + 1) * static_cast<uint64_t>(edges));
}

bool PinDriver::bit(bool out)
{
    const int half = pin_clock_edges_ / 2;
    target_.set_mosi(out);
    phase_wait(phase_ns_, pin_clock_edges_);
    target_.set_sck(true);
    phase_wait(phase_ns_ / 2, half);
    const bool in = target_.miso() != PinLevel::Low;
    phase_wait(phase_ns_ - phase_ns_ / 2, pin_clock_edges_ - half);
    target_.set_sck(false);
    return in;
}

uint8_t PinDriver::byte(uint8_t out)
{
    uint8_t in = 0;
    for (int i = 7; i >= 0; --i)
        in = static_cast<uint8_t>((in << 1) | (bit(((out >> i) & 1) != 0) ? 1 : 0));
    return in;
}

Reply PinDriver::instruction(uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4)
{
    // Elements in braces are evaluated left to right, which keeps the bytes in sending order.
    return Reply{byte(b1), byte(b2), byte(b3), byte(b4)};
}

void PinDriver::sck_pulse()
{
    wait_ms(2);
    target_.set_sck(true);
    wait_ms(2);
    target_.set_sck(false);
    wait_ms(2);
}

bool PinDriver::enter_programming()
{
    reset_pulse();
    return instruction(0xAC, 0x53, 0x00, 0x00)[2] == 0x53;
}

int PinDriver::sync(int max_tries)
{
    for (int tries = 1; tries <= max_tries; ++tries) {
        if (instruction(0xAC, 0x53, 0x00, 0x00)[2] == 0x53)
            return tries;
        sck_pulse();
    }
    return 0;
}

uint8_t PinDriver::read_flash(uint32_t byte_address)
{
    const uint32_t word = byte_address / 2;
    return instruction(byte_address & 1 ? 0x28 : 0x20, static_cast<uint8_t>(word >> 8),
                       static_cast<uint8_t>(word), 0x00)[3];
}

uint8_t PinDriver::read_eeprom(uint32_t address)
{
    return instruction(0xA0, static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address),
                       0x00)[3];
}

} // namespace tavrik::sim::test
