// The claim of a parallel port among the programs of this machine, the part
// ppdev's exclusive claim plays on Linux: DLPORTIO.dll and the port
// instructions let any number of programs drive one port at once. The claim
// is a named kernel object ("Tavrik port 0378") that a program keeps open
// while it drives the port; a program that finds it there leaves the port
// alone. The system closes it when its process ends, also after a crash, so
// no claim outlives its program.
//
// The port is claimed by its first access, as ppdev's is, and kept until an
// access names another port or the program ends. A port that was refused is
// not tried again until the port changes: the program ends after the
// refusal, and each try is a system call inside the calibrated waits.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/port_bus.h"

namespace tavrik::win32 {

// The base of the parallel port whose registers hold `address` (0378 for
// 0378..037F, 03BC for 03BC..03BF); another address is its own base.
uint16_t parallel_port_base(uint16_t address);

// What a program is told when another one holds the port at `base`.
std::string port_in_use_text(uint16_t base);

class PortClaim {
public:
    PortClaim() = default;
    ~PortClaim() { release(); }
    PortClaim(const PortClaim&) = delete;
    PortClaim& operator=(const PortClaim&) = delete;

    // Holds the port whose registers hold `address`: true when this program
    // holds it, false when another program does (refusal() says so).
    bool hold(uint16_t address)
    {
        const uint16_t base = parallel_port_base(address);
        if (base == base_)
            return held_;
        return take(base);
    }
    // The last port asked for was refused.
    bool refused() const { return base_ && !held_; }
    const std::string& refusal() const { return refusal_; }
    void release();

private:
    bool take(uint16_t base);

    HANDLE handle_ = nullptr;
    std::optional<uint16_t> base_;
    bool held_ = false;
    std::string refusal_;
};

// DLPORTIO.dll with the port claimed before each access reaches it. The
// library learns the port only with the access itself: an access the claim
// refuses is skipped, and the export look-ups that follow fail with the
// refusal as the advice.
class ClaimedPortDriver final : public PortDriverLibrary {
public:
    ClaimedPortDriver(PortDriverLibrary& inner, PortClaim& claim) : inner_(inner), claim_(claim) {}

    bool has_export(std::string_view name) override { return !claim_.refused() && inner_.has_export(name); }
    void write_port_ushort(uint16_t port, uint16_t value) override
    {
        if (claim_.hold(port))
            inner_.write_port_ushort(port, value);
    }
    uint32_t read_port_ulong(uint16_t port) override { return claim_.hold(port) ? inner_.read_port_ulong(port) : 0; }
    bool read_port_ulong_times(uint16_t port, uint64_t count, uint32_t& last) override
    {
        return claim_.hold(port) && inner_.read_port_ulong_times(port, count, last);
    }
    std::string advice() const override { return claim_.refused() ? claim_.refusal() : inner_.advice(); }

private:
    PortDriverLibrary& inner_;
    PortClaim& claim_;
};

// The port instructions with the port claimed before each one runs; one the
// claim refuses is skipped.
class ClaimedPortInstructions final : public PortInstructions {
public:
    ClaimedPortInstructions(PortInstructions& inner, PortClaim& claim) : inner_(inner), claim_(claim) {}

    void out8(uint16_t port, uint8_t value) override
    {
        if (claim_.hold(port))
            inner_.out8(port, value);
    }
    uint8_t in8(uint16_t port) override { return claim_.hold(port) ? inner_.in8(port) : 0xFF; }
    uint16_t in16(uint16_t port) override { return claim_.hold(port) ? inner_.in16(port) : 0xFFFF; }
    bool in16_times(uint16_t port, uint64_t count, uint16_t& last) override
    {
        return claim_.hold(port) && inner_.in16_times(port, count, last);
    }

private:
    PortInstructions& inner_;
    PortClaim& claim_;
};

} // namespace tavrik::win32
