#include "sondel/tester_port.h"

#include "dialog/ui.h"
#include "portio/com_adapter.h"
#include "portio/link.h"
#include "portio/port_io.h"
#include "sondel/resources/ids.h"

namespace tavrik::sondel {

namespace {

constexpr uint32_t kProbeSettleMs = 50;
constexpr uint32_t kComReadSettleMs = 50;
constexpr ComDetectionTiming kTesterDetection{100, 100, 100, 100, "No Adapter found at "};

bool inverted_buffers(const TesterState& s) { return s.PicInterface == '3'; }

// Without direct access and without the driver no parallel access is
// possible: the user is told and the main window ends. Once it has ended
// the message is not repeated for the accesses that follow in the same
// command.
bool parallel_access_possible(TesterState& s)
{
    if (s.DirectPortAccess || s.PortDriverLoaded)
        return true;
    if (s.MainWindow && s.MainWindow->ended())
        return false;
    s.platform->ui->message_box("DLPORTIO not installed!", "Error", MsgButtons::Ok, nullptr);
    if (s.MainWindow)
        s.MainWindow->end(1);
    return false;
}

// One step of a probe: write, let the lines settle, read back.
void probe_step(TesterState& s)
{
    tester_write_data(s);
    wait_ms(s, kProbeSettleMs);
    tester_read(s);
}

// The reads of a COM adapter's input: preset the lines, settle, and take
// the status three times; the fourth and last reading is the caller's.
void preset_and_settle(TesterState& s)
{
    com_read_modem_status(s);
    if (s.Kavix1) {
        com_escape(s, ComEscape::CLRBREAK);
        com_escape(s, ComEscape::CLRDTR);
    } else {
        com_escape(s, ComEscape::SETDTR);
        com_escape(s, ComEscape::CLRRTS);
    }
    wait_ms(s, kComReadSettleMs);
    for (int i = 0; i < 3; ++i)
        com_read_modem_status(s);
}

} // namespace

void tester_write_data(TesterState& s)
{
    if (!parallel_access_possible(s))
        return;
    uint32_t value = s.LptDataImage & 0xFF;
    if (inverted_buffers(s) && s.PicSideActive)
        value = ~value & 0xFF;
    port_write_value(s, value);
}

void tester_read(TesterState& s)
{
    if (!parallel_access_possible(s))
        return;
    port_read(s);
    if (inverted_buffers(s))
        s.LastPortRead = static_cast<uint16_t>(~s.LastPortRead);
}

bool input_high(const TesterState& s) { return (s.LastPortRead & kInputBit) != 0; }

int detect_an589(TesterState& s)
{
    s.LptDataImage = kD3;
    probe_step(s);
    // D0 and D2 cleared, the other read-back bits kept.
    s.LptDataImage = (s.LastPortRead & 0xFFu) & 0xFAu;
    probe_step(s);
    if (input_high(s))
        return 1;
    s.LptDataImage |= kD0;
    probe_step(s);
    if (!input_high(s))
        return 1;
    s.LptDataImage = (s.LptDataImage & ~kD0) | kD2;
    probe_step(s);
    return input_high(s) ? 0 : 1;
}

int detect_p16pro(TesterState& s)
{
    s.LptDataImage = 0;
    tester_write_data(s);
    wait_ms(s, kProbeSettleMs);
    s.LptDataImage &= ~kD0;
    probe_step(s);
    if (input_high(s))
        return 1;
    s.LptDataImage |= kD0;
    probe_step(s);
    return input_high(s) ? 0 : 1;
}

int tester_com_open(TesterState& s)
{
    if (s.ComPortOpen)
        return 0;
    if (com_open_device(s, s.ComDeviceName) != 0)
        return 1;
    s.ComPortOpen = true;
    return 0;
}

int tester_detect_com_adapter(TesterState& s)
{
    if (!s.ComPortSelected)
        return 0;
    if (tester_com_open(s) != 0)
        return 1;
    if (run_com_detection(s, kTesterDetection) != 0)
        return 1;
    if (s.MainWindow)
        s.MainWindow->set_text(id::kInterfaceField, s.Kavix1 ? "Kavix1" : "Kavix2");
    return 0;
}

int com_read_data_in(TesterState& s)
{
    preset_and_settle(s);
    com_read_modem_status(s);
    const bool cts = (s.ModemStatus & kModemCtsOn) != 0;
    return (s.Kavix1 ? !cts : cts) ? 1 : 0;
}

// MISO is read as the programmer reads it, after the tester's preset.
int tester_com_read_miso(TesterState& s)
{
    preset_and_settle(s);
    return com_read_miso(s);
}

} // namespace tavrik::sondel
