#include "platform/linux/tty_settings.h"

#include <termios.h>

namespace tavrik::linux_hw {

namespace {

struct Speed {
    uint32_t baud;
    speed_t code;
};

// Both lookups scan this table, so a rate added here becomes readable and settable together.
constexpr Speed kSpeeds[] = {
    {50, B50}, {75, B75}, {110, B110}, {134, B134}, {150, B150}, {200, B200}, {300, B300},
    {600, B600}, {1200, B1200}, {1800, B1800}, {2400, B2400}, {4800, B4800}, {9600, B9600},
    {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
    {460800, B460800}, {921600, B921600},
};

std::optional<speed_t> code_of(uint32_t baud)
{
    for (const auto& s : kSpeeds)
        if (s.baud == baud)
            return s.code;
    return std::nullopt;
}

// Gives 0 for a speed code outside the table. No row has baud 0, so apply_line_settings refuses
// such a reading if it is passed back.
uint32_t baud_of(uint32_t code)
{
    for (const auto& s : kSpeeds)
        if (s.code == code)
            return s.baud;
    return 0;
}

// CBAUD belongs here because Linux keeps the speed code inside cflag as well. A line flag left out
// of this mask would leak into system_fields and count as a difference in same_other_fields.
constexpr uint32_t kLineFlags = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CBAUD;

} // namespace

ComSettings line_settings_of(const TermiosImage& t)
{
    ComSettings s;
    s.BaudRate = baud_of(t.ospeed);
    switch (t.cflag & CSIZE) {
    case CS5: s.ByteSize = 5; break;
    case CS6: s.ByteSize = 6; break;
    case CS7: s.ByteSize = 7; break;
    default: s.ByteSize = 8; break;
    }
    // PARENB is tested first, so leftover PARODD or CMSPAR bits mean nothing while parity is off.
    if (!(t.cflag & PARENB))
        s.Parity = ComParity::None;
    else if (t.cflag & CMSPAR)
        s.Parity = (t.cflag & PARODD) ? ComParity::Mark : ComParity::Space;
    else
        s.Parity = (t.cflag & PARODD) ? ComParity::Odd : ComParity::Even;
    s.StopBits = (t.cflag & CSTOPB) ? ComStopBits::Two : ComStopBits::One;
    s.system_fields = t.cflag & ~kLineFlags;
    return s;
}

// Every refusal returns before the first write to `t`, so a failed call leaves the record
// unchanged. `system_fields` is not read; the flags already in `t` are kept instead.
std::optional<std::string> apply_line_settings(TermiosImage& t, const ComSettings& s)
{
    const auto code = code_of(s.BaudRate);
    if (!code)
        return "the speed " + std::to_string(s.BaudRate) + " is not offered";
    uint32_t size = 0;
    switch (s.ByteSize) {
    case 5: size = CS5; break;
    case 6: size = CS6; break;
    case 7: size = CS7; break;
    case 8: size = CS8; break;
    default: return std::to_string(s.ByteSize) + " data bits are not offered";
    }
    uint32_t parity = 0;
    switch (s.Parity) {
    case ComParity::None: break;
    case ComParity::Odd: parity = PARENB | PARODD; break;
    case ComParity::Even: parity = PARENB; break;
    case ComParity::Mark: parity = PARENB | CMSPAR | PARODD; break;
    case ComParity::Space: parity = PARENB | CMSPAR; break;
    }
    uint32_t stop = 0;
    switch (s.StopBits) {
    case ComStopBits::One: break;
    case ComStopBits::Two: stop = CSTOPB; break;
    case ComStopBits::OneAndHalf: return std::string("1.5 stop bits are not offered");
    }
    // The old bits must be cleared before the new ones are merged: going from 7E2 to 8N1 drops
    // PARENB and CSTOPB, which OR alone would leave set.
    t.cflag = (t.cflag & ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB)) | size | parity | stop;
    t.ispeed = static_cast<uint32_t>(*code);
    t.ospeed = static_cast<uint32_t>(*code);
    t.cflag = (t.cflag & ~static_cast<uint32_t>(CBAUD)) | static_cast<uint32_t>(*code);
    return std::nullopt;
}

void apply_read_timeouts(TermiosImage& t, const ComTimeouts& timeouts)
{
    // Adding 99 rounds up: 1 ms gives 1 tenth, 250 ms gives 349 / 100 = 3, and 30000 ms gives 300,
    // which is cut to 255 to fit the one-byte entry.
    const uint32_t tenths = (timeouts.ReadTotalTimeoutConstant + 99) / 100;
    t.cc[VMIN] = 0;
    t.cc[VTIME] = static_cast<uint8_t>(tenths > 255 ? 255 : tenths);
}

bool settings_taken(const TermiosImage& wanted, const TermiosImage& now)
{
    // The input speed is compared separately because line_settings_of decodes only `ospeed`.
    const ComSettings a = line_settings_of(wanted), b = line_settings_of(now);
    return a.BaudRate == b.BaudRate && a.ByteSize == b.ByteSize && a.Parity == b.Parity &&
           a.StopBits == b.StopBits && wanted.ispeed == now.ispeed &&
           wanted.cc[VMIN] == now.cc[VMIN] && wanted.cc[VTIME] == now.cc[VTIME];
}

bool same_other_fields(const TermiosImage& a, const TermiosImage& b)
{
    // The expected differences are blanked in copies, so the whole-record comparison sees just the
    // remaining fields.
    TermiosImage x = a, y = b;
    for (TermiosImage* t : {&x, &y}) {
        t->cflag &= ~kLineFlags;
        t->ispeed = t->ospeed = 0;
        t->cc[VMIN] = t->cc[VTIME] = 0;
    }
    return x == y;
}

TermiosImage termios_with(uint32_t baud, uint8_t bits, ComParity parity, ComStopBits stop)
{
    TermiosImage t;
    t.cflag = CREAD | CLOCAL;
    ComSettings s;
    s.BaudRate = baud;
    s.ByteSize = bits;
    s.Parity = parity;
    s.StopBits = stop;
    apply_line_settings(t, s);
    return t;
}

std::string line_summary(const TermiosImage& t)
{
    const ComSettings s = line_settings_of(t);
    // Indexed by the numeric value of ComParity, so the letters must keep that enum's order.
    static constexpr char kParity[] = {'N', 'O', 'E', 'M', 'S'};
    return std::to_string(s.BaudRate) + " " + std::to_string(s.ByteSize) +
           kParity[static_cast<int>(s.Parity)] + (s.StopBits == ComStopBits::Two ? "2" : "1");
}

bool hardware_flow(const TermiosImage& t) { return (t.cflag & CRTSCTS) != 0; }

void set_hardware_flow(TermiosImage& t, bool on)
{
    t.cflag = on ? (t.cflag | static_cast<uint32_t>(CRTSCTS)) : (t.cflag & ~static_cast<uint32_t>(CRTSCTS));
}

int read_time_tenths(const TermiosImage& t) { return t.cc[VTIME]; }

namespace {

// Which bit of the modem status word each input line is.
struct ModemInput {
    int line;
    uint32_t status;
};
constexpr ModemInput kModemInputs[] = {
    {kLineCts, kModemCtsOn}, {kLineDsr, kModemDsrOn}, {kLineRing, kModemRingOn},
    {kLineCd, 0x80},  // receive-line-signal detect
};

// For each input whose `from` bit is set in `bits`, its `to` bit.
template <typename From, typename To>
To translate_inputs(From bits, From ModemInput::*from, To ModemInput::*to)
{
    To out = 0;
    for (const auto& input : kModemInputs)
        if (bits & input.*from)
            out |= input.*to;
    return out;
}

} // namespace

uint32_t modem_status_of_lines(int lines)
{
    return translate_inputs(lines, &ModemInput::line, &ModemInput::status);
}

int input_lines_of_modem_status(uint32_t status)
{
    return translate_inputs(status, &ModemInput::status, &ModemInput::line);
}

} // namespace tavrik::linux_hw
