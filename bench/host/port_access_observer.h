// A watcher of every port access a program makes on the bench: each
// parallel-port access and each COM call, in order, with the virtual time at
// which it was made. The bench reports to at most one observer; without one
// nothing is formatted or stored.
#pragma once

#include <cstdint>

#include "bench/host/sim_com_port.h"
#include "platform/serial.h"

namespace tavrik::sim {

enum class PortDirection : uint8_t { Out, In };

struct ParallelAccess {
    PortDirection direction;
    uint16_t port;
    uint8_t width_bits;  // 8 for IN/OUT, 16 and 32 for the port driver's calls
    uint32_t value;      // written, or read (0xFF.. for a refused access)
    bool performed;      // false: a privileged instruction or a missing export
    uint64_t time_ns;
};

struct ComCallEvent {
    ComCallKind kind;
    int port_number;   // n of COMn, 0 for a name or handle of no port
    ComEscape escape;  // Escape only
    bool ok;
    uint32_t modem_status;  // GetModemStatus only
    uint64_t time_ns;
};

class PortAccessObserver {
public:
    virtual ~PortAccessObserver() = default;
    virtual void parallel_access(const ParallelAccess& access) = 0;
    virtual void com_call(const ComCallEvent& call) = 0;
};

} // namespace tavrik::sim
