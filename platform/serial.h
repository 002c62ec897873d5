// The COM-port functions the programs use: exclusive open by name, the port
// settings record, time-outs, the six modem-line requests and the modem status.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavrik {

using ComHandle = int;
inline constexpr ComHandle kInvalidComHandle = -1;

enum class ComParity : uint8_t { None = 0, Odd = 1, Even = 2, Mark = 3, Space = 4 };
enum class ComStopBits : uint8_t { One = 0, OneAndHalf = 1, Two = 2 };

// The port settings record. The program changes the four line settings and
// must leave every other field as the system reported it; `system_fields`
// stands for those fields (flow control, line control and the rest).
struct ComSettings {
    uint32_t BaudRate = 0;
    uint8_t ByteSize = 0;
    ComParity Parity = ComParity::None;
    ComStopBits StopBits = ComStopBits::One;
    uint64_t system_fields = 0;
};

struct ComTimeouts {
    uint32_t ReadIntervalTimeout = 0;
    uint32_t ReadTotalTimeoutMultiplier = 0;
    uint32_t ReadTotalTimeoutConstant = 0;
    uint32_t WriteTotalTimeoutMultiplier = 0;
    uint32_t WriteTotalTimeoutConstant = 0;
};

// The six requests carry the names of the system's escape codes. A program
// that also sees the Windows headers has them as macros there; they are set
// aside while the enum is declared (the Win32 back end maps by escape_name).
#pragma push_macro("SETRTS")
#pragma push_macro("CLRRTS")
#pragma push_macro("SETDTR")
#pragma push_macro("CLRDTR")
#pragma push_macro("SETBREAK")
#pragma push_macro("CLRBREAK")
#undef SETRTS
#undef CLRRTS
#undef SETDTR
#undef CLRDTR
#undef SETBREAK
#undef CLRBREAK
enum class ComEscape { SETRTS, CLRRTS, SETDTR, CLRDTR, SETBREAK, CLRBREAK };
#pragma pop_macro("SETRTS")
#pragma pop_macro("CLRRTS")
#pragma pop_macro("SETDTR")
#pragma pop_macro("CLRDTR")
#pragma pop_macro("SETBREAK")
#pragma pop_macro("CLRBREAK")

inline constexpr uint32_t kModemCtsOn = 0x10;
inline constexpr uint32_t kModemDsrOn = 0x20;
inline constexpr uint32_t kModemRingOn = 0x40;

class ComSystem {
public:
    virtual ~ComSystem() = default;
    // Opens an existing port for reading and writing without sharing.
    virtual ComHandle open(const std::string& name) = 0;
    virtual bool get_state(ComHandle h, ComSettings& out) = 0;
    virtual bool set_state(ComHandle h, const ComSettings& settings) = 0;
    virtual bool set_timeouts(ComHandle h, const ComTimeouts& timeouts) = 0;
    virtual bool escape(ComHandle h, ComEscape request) = 0;
    virtual bool get_modem_status(ComHandle h, uint32_t& status) = 0;
    virtual bool close(ComHandle h) = 0;
    // Plain advice for the user after a failed open (empty when there is none).
    virtual std::string advice() const { return {}; }
    // Whether the port `name` is there, as far as the system tells without
    // opening it (an open raises the lines the adapters hang on); nothing
    // when it cannot tell.
    virtual std::optional<bool> present(const std::string& /*name*/) const { return std::nullopt; }
};

const char* escape_name(ComEscape request);

// The calls every COM system implements, declared once for the bench's, the
// tty and the Win32 one (a class adds its own `advice` where it has some).
#define TAVRIK_COM_SYSTEM_CALLS                                                  \
    ComHandle open(const std::string& name) override;                            \
    bool get_state(ComHandle h, ComSettings& out) override;                      \
    bool set_state(ComHandle h, const ComSettings& settings) override;           \
    bool set_timeouts(ComHandle h, const ComTimeouts& timeouts) override;        \
    bool escape(ComHandle h, ComEscape request) override;                        \
    bool get_modem_status(ComHandle h, uint32_t& status) override;               \
    bool close(ComHandle h) override

} // namespace tavrik
