#include "bench/host/sim_parallel_port.h"

namespace tavrik::sim {

void SimParallelPort::set_bidirectional(bool on)
{
    bidirectional_ = on;
}

void SimParallelPort::set_outside_lines(uint8_t levels)
{
    outside_ = levels;
}

uint8_t SimParallelPort::data_lines() const
{
    return drivers_off() ? outside_ : data_;
}

bool SimParallelPort::ack_line() const
{
    // An open status input reads high (the port's pull-up).
    return attachment_ ? attachment_->ack_level() : true;
}

void SimParallelPort::write(unsigned offset, uint8_t value, uint64_t time_ns)
{
    ++writes_;
    switch (offset) {
    case 0:
        data_ = value;
        notify(time_ns);
        break;
    case 1:
        // The status register is read-only; the write goes nowhere.
        ++status_writes_;
        last_status_write_ = value;
        break;
    case 2:
        control_ = value;
        notify(time_ns);
        break;
    default: break;
    }
}

uint8_t SimParallelPort::read(unsigned offset) const
{
    switch (offset) {
    case 0: return data_lines();
    case 1:
        return static_cast<uint8_t>((status_inputs_ & ~0x40) | (ack_line() ? 0x40 : 0x00));
    case 2:
        // Bits 6 and 7 are not implemented and read as 1.
        return static_cast<uint8_t>((control_ & 0x3F) | 0xC0);
    default: return 0xFF;
    }
}

void SimParallelPort::attach(ParallelAttachment* a, uint64_t time_ns)
{
    attachment_ = a;
    notify(time_ns);
}

void SimParallelPort::notify(uint64_t time_ns)
{
    if (attachment_)
        attachment_->lines_changed(data_lines(), control_, time_ns);
}

} // namespace tavrik::sim
