// The recording of the programming lines: the ISP lines under their ISP
// names on every adapter, the raw modem lines of a COM port beside them,
// and a mark at every point where the program takes a MISO bit. Both the
// simulated bench (the lines as the chip sees them) and the recording
// decorators of the real ports feed it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "wiretrace/vcd_writer.h"

namespace tavrik::wire {

enum class Line : uint8_t {
    SCK, MOSI, MISO, RESET,
    MISO_SAMPLE,  // a short pulse where the program took a MISO bit
    RTS, DTR, TXD_BREAK, CTS, DSR, RING,
};
inline constexpr std::size_t kLineCount = 11;

enum class Level : uint8_t { Low, High, Undriven, Unknown };

inline Level level_of(bool high) { return high ? Level::High : Level::Low; }

// Which lines the dump declares: the ISP lines alone on the parallel
// adapter, with the raw modem lines on a COM adapter.
enum class PortKind : uint8_t { Parallel, Com };

const char* line_name(Line line);

class WireRecorder {
public:
    // `version` and `comment` go into the dump's header.
    WireRecorder(std::ostream& out, std::string version, std::string comment);

    // The first call writes the header: the lines of that kind of port. A
    // dump begun on a parallel port has no modem lines; their changes are
    // left out of it.
    void begin(PortKind kind);
    bool begun() const { return vcd_.header_written(); }

    void set(Line line, Level level, uint64_t time_ns);
    // The program took a MISO bit at this time.
    void sample(uint64_t time_ns);

    bool good() const { return vcd_.good(); }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    VcdWriter vcd_;
    std::string version_;
    std::string comment_;
    std::array<std::size_t, kLineCount> index_{};
};

} // namespace tavrik::wire
