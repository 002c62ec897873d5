// A simulated PC with its ports and what hangs on them: three parallel
// ports, COM1..COM8, the adapters, the AVR target in the socket and one
// virtual clock shared with the program. Tests, the batch front end's --sim
// and first runs without hardware all stand on it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/platform.h"
#include "bench/adapters/adapters.h"
#include "bench/target/avr_target.h"
#include "bench/host/physical_memory.h"
#include "bench/host/sim_com_port.h"
#include "bench/host/sim_com_system.h"
#include "bench/host/sim_os.h"
#include "bench/host/sim_parallel_port.h"
#include "bench/host/sim_port_access.h"
#include "bench/host/sim_trace.h"

namespace tavrik::sim {

enum class ParallelAdapterKind { None, AvrProgramming, An589, P16Pro, P16ProInverted };

// Where the target hangs: nowhere, behind the parallel programming adapter
// on one of the three parallel ports, or behind the Kavix adapter on a COM port.
struct TargetPlace {
    enum class Kind { None, Parallel, Com };
    Kind kind = Kind::None;
    int index = 0;  // Parallel: port index 0..2 (0x278, 0x378, 0x3BC); Com: n of COMn, 1..8

    static TargetPlace nowhere() { return {}; }
    static TargetPlace parallel(int port_index) { return {Kind::Parallel, port_index}; }
    static TargetPlace com(int n) { return {Kind::Com, n}; }
    bool operator==(const TargetPlace&) const = default;
};

class Bench {
public:
    // Ports 0x278, 0x378, 0x3BC present (standard, not bidirectional),
    // COM1..COM8 absent, no target, NT family, port driver present.
    Bench();
    ~Bench();
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    VirtualClock& clock() { return clock_; }
    // Clock, OS and COM system wired to this bench, with the given dialog layer.
    Platform platform(UiServices& ui);

    // Costs: 1 us per parallel-port access, 20 us per COM call by default;
    // the clock's tick read costs 100 ns (clock().set_tick_read_cost_ns).
    void set_parallel_access_cost_ns(uint64_t ns) { bus_.set_access_cost_ns(ns); }
    void set_com_call_cost_ns(uint64_t ns) { com_.set_call_cost_ns(ns); }

    void set_os_family(OsFamily family) { os_.set_family(family); }
    void set_port_driver(DriverState state) { driver_.set_state(state); }
    SimOs& os() { return os_; }
    SimPortInstructions& port_instructions() { return instructions_; }
    SimPortDriverLibrary& port_driver() { return driver_; }

    // A fresh erased chip of the named part from the target's catalogue,
    // replacing any chip in the socket. Throws std::invalid_argument for a
    // name the catalogue does not know.
    AvrTarget& insert_target(const std::string& part_name);
    // A chip of a part described by the caller (for example a damaged part
    // whose signature reads erased); `part` must outlive the chip.
    AvrTarget& insert_target(const AvrPartInfo& part);
    // Puts a chip loaded from a folder into the socket; empty on success,
    // else the message (the socket is then unchanged).
    std::string load_target(const std::string& folder);
    // Saves the chip in the socket; empty on success, else the message.
    std::string save_target(const std::string& folder) const;
    AvrTarget* target() { return target_ ? &*target_ : nullptr; }
    void remove_target();

    // The parallel programming adapter on the port at `base`, with the
    // target behind it (taking the target away from any other adapter).
    void connect_parallel(uint16_t base);
    // One of the tester's adapters on a parallel port (ParallelAdapterKind::None
    // unplugs whatever is there). A PIC adapter has no AVR behind it.
    void set_parallel_adapter(uint16_t base, ParallelAdapterKind kind);
    ParallelAdapterKind parallel_adapter(uint16_t base) const;
    // PIC-side lines of the PIC adapter on that port (null when none).
    const PicLines* pic_lines(uint16_t base) const;
    // The adapters on a port, for views of their lines (null when there is
    // none of that kind).
    PicAdapter* pic_adapter(uint16_t base);
    ParallelProgrammingAdapter* programming_adapter(uint16_t base);
    KavixAdapter* kavix_adapter(int n);

    // A Kavix adapter on COMn (n 1..8), the port present, the target behind it.
    void connect_com(int n, ComAdapter kind);
    // State of COMn and the adapter on it (no target behind a port set this way).
    void set_com_port(int n, ComPortState state, ComAdapter adapter = ComAdapter::None);
    SimComPort& com_port(int n) { return com_.port(n); }
    SimComSystem& com_system() { return com_; }

    SimParallelPort& parallel(uint16_t base);
    // A port taken out of (or put back into) the machine; the BIOS data area follows.
    void set_parallel_present(uint16_t base, bool present);
    SimIoBus& io_bus() { return bus_; }
    PhysicalMemory& physical_memory() { return memory_; }

    // What MISO reads as on the parallel programming adapter's input when
    // nothing drives it (the port's pull-up, or none). The COM adapters read
    // an undriven MISO as an open RS-232 input: off.
    void set_floating_miso_high(bool high);
    // Wires the parallel programming adapter's rescue line (D2, pin 4) to the
    // chip's XTAL1/CLKI, through the resistor the README shows (off at first).
    void wire_rescue_clock(bool on);

    // Records the lines of the adapter the target hangs behind, wherever it
    // is hung from now on: as the target sees them, MISO as it drives it,
    // and on a COM port the raw modem lines (null: no recording).
    void record_wire(wire::WireRecorder* recorder);

    // Tells `observer` of every parallel-port access and COM call the
    // program makes from now on (null: no one).
    void observe_port_accesses(PortAccessObserver* observer)
    {
        bus_.set_observer(observer);
        com_.set_observer(observer);
    }

    SimTrace& tracer() { return trace_; }
    std::string trace() const { return trace_.text(); }
    void enable_trace(bool on) { trace_.enable(on); }
    // Also every SCK and MOSI change (needs enable_trace).
    void enable_line_trace(bool on) { trace_.enable_lines(on); }

private:
    struct ParallelSlot {
        ParallelAdapterKind kind = ParallelAdapterKind::None;
        std::unique_ptr<ParallelProgrammingAdapter> avr;
        std::unique_ptr<PicAdapter> pic;
    };
    int port_index(uint16_t base) const;
    // Puts `t` (null: nothing) into the socket of the adapter at target_place_.
    void set_socket_target(AvrTarget* t);
    void unwire_target() { set_socket_target(nullptr); }
    void wire_target() { set_socket_target(target()); }
    void update_bios();
    // Gives the recorder to the adapter at target_place_ and to no other.
    void point_wire();

    VirtualClock clock_;
    SimTrace trace_;
    std::array<SimParallelPort, 3> ports_{SimParallelPort(0x278), SimParallelPort(0x378),
                                          SimParallelPort(0x3BC)};
    SimIoBus bus_;
    SimPortInstructions instructions_;
    SimPortDriverLibrary driver_;
    SimOs os_;
    SimComSystem com_;
    PhysicalMemory memory_;
    std::array<ParallelSlot, 3> slots_;
    std::array<std::unique_ptr<KavixAdapter>, 8> kavix_;
    std::optional<AvrTarget> target_;
    TargetPlace target_place_;
    bool floating_high_ = true;
    bool rescue_clock_wired_ = false;
    wire::WireRecorder* wire_ = nullptr;
};

} // namespace tavrik::sim
