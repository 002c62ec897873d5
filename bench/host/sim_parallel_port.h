// A PC parallel port's three registers as the bench models them. The data
// register reads back what was written on a standard port; on a
// bidirectional port with direction bit 5 of the control register set, the
// drivers are off and it reads what the outside lines show. Status bit 6
// (ACK) follows the attached adapter's input.
#pragma once

#include <cstdint>

namespace tavrik::sim {

// Something hanging on the connector: it sees the data and control lines
// and drives the ACK input.
class ParallelAttachment {
public:
    virtual ~ParallelAttachment() = default;
    virtual void lines_changed(uint8_t data_lines, uint8_t control_register, uint64_t time_ns) = 0;
    // Level of the ACK input (pin 10); true = high.
    virtual bool ack_level() const = 0;
};

class SimParallelPort {
public:
    explicit SimParallelPort(uint16_t base) : base_(base) {}

    uint16_t base() const { return base_; }
    bool present() const { return present_; }
    void set_present(bool on) { present_ = on; }
    bool bidirectional() const { return bidirectional_; }
    void set_bidirectional(bool on);
    // Levels of the data lines while nothing drives them (pull-ups: 0xFF).
    void set_outside_lines(uint8_t levels);
    // Levels of the status inputs other than ACK as the register shows them
    // (bits 3..5, BUSY already inverted in bit 7, bits 0..2 as read).
    void set_status_inputs(uint8_t bits) { status_inputs_ = bits; }

    // Register access by offset from the base: 0 data, 1 status, 2 control;
    // other offsets read 0xFF and ignore writes.
    void write(unsigned offset, uint8_t value, uint64_t time_ns);
    uint8_t read(unsigned offset) const;
    // The registers from `offset` up to `offset + width - 1` (all below 8)
    // as one wide read shows them, the lowest offset in the low byte.
    uint32_t read_span(unsigned offset, unsigned width) const;

    uint8_t data_register() const { return data_; }
    uint8_t control_register() const { return control_; }
    uint8_t status_register() const
    {
        return static_cast<uint8_t>((status_inputs_ & ~0x40) | (ack_line() ? 0x40 : 0x00));
    }
    // What the data lines show on the connector.
    uint8_t data_lines() const { return drivers_off() ? outside_ : data_; }
    bool drivers_off() const { return bidirectional_ && (control_ & 0x20) != 0; }
    // An open status input reads high (the port's pull-up).
    bool ack_line() const { return attachment_ ? attachment_->ack_level() : true; }

    void attach(ParallelAttachment* a, uint64_t time_ns);
    ParallelAttachment* attachment() const { return attachment_; }

    uint64_t writes() const { return writes_; }
    uint64_t reads() const { return reads_; }
    // A write to the status register (the high byte of a 16-bit write) and its value.
    uint64_t status_writes() const { return status_writes_; }
    uint8_t last_status_write() const { return last_status_write_; }
    void count_read(uint64_t times = 1) const { reads_ += times; }

private:
    // Bits 6 and 7 of the control register are not implemented and read as 1.
    uint8_t control_readback() const { return static_cast<uint8_t>((control_ & 0x3F) | 0xC0); }
    // read_span register by register, for the reads of other addresses and widths.
    uint32_t read_bytes(unsigned offset, unsigned width) const;
    void notify(uint64_t time_ns)
    {
        if (attachment_)
            attachment_->lines_changed(data_lines(), control_, time_ns);
    }

    uint16_t base_;
    bool present_ = true;
    bool bidirectional_ = false;
    uint8_t outside_ = 0xFF;
    uint8_t status_inputs_ = 0x3F;
    uint8_t data_ = 0;
    uint8_t control_ = 0;
    ParallelAttachment* attachment_ = nullptr;
    uint64_t writes_ = 0;
    mutable uint64_t reads_ = 0;
    uint64_t status_writes_ = 0;
    uint8_t last_status_write_ = 0;
};

// Register access runs for every simulated port access: defined here so that
// the bus's calls of it are inlined.
inline void SimParallelPort::write(unsigned offset, uint8_t value, uint64_t time_ns)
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

inline uint8_t SimParallelPort::read(unsigned offset) const
{
    switch (offset) {
    case 0: return data_lines();
    case 1: return status_register();
    case 2: return control_readback();
    default: return 0xFF;
    }
}

inline uint32_t SimParallelPort::read_span(unsigned offset, unsigned width) const
{
    // The reads of the data register's address, 16 or 32 bits wide, are
    // composed at once, the attachment asked for ACK once; nothing answers
    // at base + 3.
    if (offset == 0 && (width == 2 || width == 4)) {
        const uint32_t low = data_lines() | static_cast<uint32_t>(status_register()) << 8;
        return width == 2 ? low : low | static_cast<uint32_t>(control_readback()) << 16 | 0xFF000000u;
    }
    return read_bytes(offset, width);
}

} // namespace tavrik::sim
