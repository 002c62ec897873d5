// The two ways a program reaches the parallel-port registers: direct port
// instructions (the 9x family's path) and a port-driver library whose two
// exports are found by name (the NT family's path).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrik {

// 8-bit output and 8/16-bit input instructions on I/O addresses.
class PortInstructions {
public:
    virtual ~PortInstructions() = default;
    virtual void out8(uint16_t port, uint8_t value) = 0;
    virtual uint8_t in8(uint16_t port) = 0;
    // Reads `port` in the low byte and `port + 1` in the high byte.
    virtual uint16_t in16(uint16_t port) = 0;
    // The same as `count` (at least 1) in16 of `port` in a row, for the reads
    // of the calibrated waits, which only take time: the last value read. An
    // implementation that can make them all at once (the bench, whose port
    // cannot change between them) returns it; by default nothing is done and
    // the caller reads one by one. True when the reads were made, `last` the
    // value (a plain flag and value: this runs for every wait of every bit).
    virtual bool in16_times(uint16_t, uint64_t, uint16_t&) { return false; }
};

inline constexpr std::string_view kWritePortUshortExport = "DlPortWritePortUshort";
inline constexpr std::string_view kReadPortUlongExport = "DlPortReadPortUlong";

// A loaded port-driver library. Callers look an export up by name before
// every use (`has_export`) and only call what was found.
class PortDriverLibrary {
public:
    virtual ~PortDriverLibrary() = default;
    virtual bool has_export(std::string_view name) = 0;
    // 16-bit write: low byte to `port`, high byte to `port + 1`.
    virtual void write_port_ushort(uint16_t port, uint16_t value) = 0;
    // 32-bit read covering `port` .. `port + 3`, lowest address in the low byte.
    virtual uint32_t read_port_ulong(uint16_t port) = 0;
    // The same as `count` (at least 1) times has_export(kReadPortUlongExport)
    // followed by read_port_ulong(port), while the export is there: the last
    // value read (`last`), from an implementation that can make the reads all
    // at once (the bench). False, with nothing done, by default or without the
    // export: the caller then reads one by one.
    virtual bool read_port_ulong_times(uint16_t, uint64_t, uint32_t&) { return false; }
    // Plain advice for the user after a failed access (empty when there is none),
    // for example which group to join for access rights.
    virtual std::string advice() const { return {}; }
};

} // namespace tavrik
