/*
 * Carries program accesses to the parallel ports by two routes, direct instructions and driver
 * exports, over one shared bus. Each front end first decides whether the access is allowed, then
 * steps the clock, moves the bytes and reports to the observer. Peeks and pokes never advance
 * time, so a wide access costs one step however many bytes it has. The repeated forms read once
 * and account for the whole count.
 */
#include "bench/host/sim_port_access.h"

namespace tavrik::sim {

uint8_t SimIoBus::peek(uint16_t port, uint64_t times) const
{
    unsigned offset = 0;
    SimParallelPort* p = find(port, offset);
    if (!p)
        return 0xFF;
    p->count_read(times);
    return p->read(offset);
}

uint32_t SimIoBus::peek_bytes(uint16_t port, unsigned width, uint64_t times) const
{
    uint32_t v = 0;
    // Every byte is looked up on its own, so a read may run off one port into another or into
    // empty addresses, which give 0xFF. The cast wraps the address after 0xFFFF to 0.
    for (unsigned i = 0; i < width; ++i)
        v |= static_cast<uint32_t>(peek(static_cast<uint16_t>(port + i), times)) << (8 * i);
    return v;
}

void SimIoBus::poke(uint16_t port, uint8_t value)
{
    unsigned offset = 0;
    if (SimParallelPort* p = find(port, offset))
        p->write(offset, value, clock_->now_ns());
}

void SimIoBus::poke_bytes(uint16_t port, uint32_t value, unsigned width)
{
    // The lowest byte goes first, each to whichever port owns its address; bytes that no port owns
    // are dropped.
    for (unsigned i = 0; i < width; ++i)
        poke(static_cast<uint16_t>(port + i), static_cast<uint8_t>(value >> (8 * i)));
}

void SimIoBus::out8(uint16_t port, uint8_t value)
{
    // The step precedes the write so that the attachment is notified with the time after the
    // access cost.
    step();
    poke(port, value);
}

uint8_t SimIoBus::in8(uint16_t port)
{
    step();
    return peek(port);
}

void SimPortInstructions::out8(uint16_t port, uint8_t value)
{
    ++accesses_;
    if (privileged_) {
        ++faults_;
        // A refused instruction still costs one access of time, though no port sees it.
        bus_->step();
        bus_->report(PortDirection::Out, port, 8, value, false);
        return;
    }
    bus_->out8(port, value);
    // Reported after the write, so the attachment has already reacted when the observer is told.
    bus_->report(PortDirection::Out, port, 8, value, true);
}

uint8_t SimPortInstructions::in8(uint16_t port)
{
    ++accesses_;
    if (privileged_) {
        ++faults_;
        bus_->step();
        bus_->report(PortDirection::In, port, 8, 0xFF, false);
        return 0xFF;
    }
    const uint8_t value = bus_->in8(port);
    bus_->report(PortDirection::In, port, 8, value, true);
    return value;
}

uint16_t SimPortInstructions::in16(uint16_t port)
{
    ++accesses_;
    // Stepped here for both outcomes because peek_wide() leaves the clock alone.
    bus_->step();
    if (privileged_) {
        ++faults_;
        bus_->report(PortDirection::In, port, 16, 0xFFFF, false);
        return 0xFFFF;
    }
    const auto value = static_cast<uint16_t>(bus_->peek_wide(port, 2));
    bus_->report(PortDirection::In, port, 16, value, true);
    return value;
}

bool SimPortInstructions::in16_times(uint16_t port, uint64_t count, uint16_t& last)
{
    accesses_ += count;
    if (privileged_) {
        faults_ += count;
        // The refused batch takes as much time and as many fault counts as the same number of
        // single in16() calls.
        bus_->repeat_reads(count, port, 16, 0xFFFF, false);
        last = 0xFFFF;
        return true;
    }
    // Nothing on the bus changes while only reads are made: every read shows
    // what the first shows.
    last = static_cast<uint16_t>(bus_->peek_wide(port, 2, count));
    bus_->repeat_reads(count, port, 16, last, true);
    return true;
}

bool SimPortDriverLibrary::has_export(std::string_view name)
{
    ++lookups_;
    if (state_ == DriverState::Absent)
        return false;
    // The port layer names its exports by these very constants: known without
    // comparing the names.
    if (name.data() == kReadPortUlongExport.data())
        return state_ != DriverState::NoReadExport;
    if (name.data() == kWritePortUshortExport.data())
        return state_ != DriverState::NoWriteExport;
    // Names held in other storage fail the pointer tests above and are matched by their text here.
    if (name == kWritePortUshortExport)
        return state_ != DriverState::NoWriteExport;
    if (name == kReadPortUlongExport)
        return state_ != DriverState::NoReadExport;
    return false;
}

void SimPortDriverLibrary::write_port_ushort(uint16_t port, uint16_t value)
{
    // Unlike a privileged instruction, a call of a missing export takes no time.
    if (state_ == DriverState::Absent || state_ == DriverState::NoWriteExport) {
        ++missing_calls_;
        bus_->report(PortDirection::Out, port, 16, value, false);
        return;
    }
    bus_->step();
    // Writing 0x12AB to a port's base address puts 0xAB in the data register, while 0x12 falls on
    // the status register and is only counted.
    bus_->poke_wide(port, value, 2);
    bus_->report(PortDirection::Out, port, 16, value, true);
}

uint32_t SimPortDriverLibrary::read_port_ulong(uint16_t port)
{
    if (state_ == DriverState::Absent || state_ == DriverState::NoReadExport) {
        ++missing_calls_;
        bus_->report(PortDirection::In, port, 32, 0, false);
        return 0;
    }
    bus_->step();
    // At the base of a port with nothing attached and default inputs, data 0x55 and control 0 read
    // as 0xFFC07F55: data, status, control, then 0xFF.
    const uint32_t v = bus_->peek_wide(port, 4);
    bus_->report(PortDirection::In, port, 32, v, true);
    return v;
}

bool SimPortDriverLibrary::read_port_ulong_times(uint16_t port, uint64_t count, uint32_t& last)
{
    // Returns before anything is counted, reported or written to `last`.
    if (state_ == DriverState::Absent || state_ == DriverState::NoReadExport)
        return false;
    // Each read of the batch is also counted as one export look-up, though has_export() is not
    // called here.
    lookups_ += count;
    last = bus_->peek_wide(port, 4, count);
    bus_->repeat_reads(count, port, 32, last, true);
    return true;
}

} // namespace tavrik::sim
