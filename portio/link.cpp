#include "portio/link.h"

#include "portio/com_adapter.h"
#include "portio/port_io.h"

namespace tavrik {

namespace {

void dummy_read(LinkState& s)
{
    if (s.ComPortSelected)
        com_read_miso(s);
    else
        port_read(s);
}

void set_lpt_bits(LinkState& s, uint32_t bits, bool on)
{
    if (on)
        s.LptDataImage |= bits;
    else
        s.LptDataImage &= ~bits;
    port_write_data(s);
}

// A positive RESET pulse of `high_ms` on a COM adapter, with SCK and MOSI low.
int com_reset_pulse(LinkState& s, uint32_t high_ms)
{
    if (com_open(s) != 0)
        return 1;
    com_sck_low(s);
    com_mosi_low(s);
    com_reset_low(s);
    wait_ms(s, 100);
    com_reset_high(s);
    wait_ms(s, high_ms);
    com_reset_low(s);
    wait_ms(s, 100);
    return 0;
}

bool no_parallel_backend(const LinkState& s) { return !s.DirectPortAccess && !s.PortDriverLoaded; }

void mark_sample(LinkState& s)
{
    if (WireProbe* w = s.platform ? s.platform->wire : nullptr)
        w->miso_sampled();
}

} // namespace

void wait_ms(PortAccess& s, uint32_t ms) { delay_ms(*s.platform->clock, ms); }

int speed_factor(int speed_level)
{
    switch (speed_level) {
    case 0: return 100;
    case 1: return 25;
    case 2: return 5;
    case 3: return 1;
    default: return 1;
    }
}

void calibrate_delay(LinkState& s)
{
    Clock& clock = *s.platform->clock;
    s.DelayUnit = 0;
    const uint32_t start = clock.tick_count();
    clock.tick_count();
    uint32_t now = 0;
    do {
        now = clock.tick_count();
        dummy_read(s);
        s.DelayUnit += 1;
    } while (static_cast<uint32_t>(now - start) < 50);
    s.DelayUnit = s.DelayUnit / 37000 + 1;
}

void delay_units(LinkState& s, int32_t count)
{
    if (s.DelayUnit == 0)
        s.DelayUnit = 1;
    if (count == 0)
        count = 1;
    int64_t product = static_cast<int64_t>(count) * speed_factor(s.SpeedLevel);
    if (product <= 0)
        return;
    int64_t reads = product * s.DelayUnit;
    for (int64_t i = 0; i < reads; ++i)
        dummy_read(s);
}

int clock_bit(LinkState& s, int bit)
{
    if (!s.ComPortSelected) {
        set_lpt_bits(s, kLptMosi, bit != 0);
        delay_units(s, 1);
        set_lpt_bits(s, kLptSck, true);
        delay_units(s, 1);
        uint16_t value = port_read(s);
        mark_sample(s);
        set_lpt_bits(s, kLptSck, false);
        delay_units(s, 1);
        return (value & kReadMiso) ? 1 : 0;
    }
    if (bit)
        com_mosi_high(s);
    else
        com_mosi_low(s);
    delay_units(s, 1);
    com_sck_high(s);
    delay_units(s, 1);
    if (!s.Kavix1) {
        // Kavix2 feeds its DSR loop-back from DTR: DTR is set while SCK is high.
        com_mosi_high(s);
        delay_units(s, 1);
    }
    const int miso = com_read_miso(s);
    mark_sample(s);
    delay_units(s, 1);
    com_sck_low(s);
    delay_units(s, 1);
    return miso == 1 ? 1 : 0;
}

int lines_low(LinkState& s)
{
    if (s.ComPortSelected) {
        if (com_open(s) != 0)
            return 1;
        com_reset_low(s);
        return 0;
    }
    if (s.DirectPortAccess) {
        uint8_t control = direct_read_control(s);
        direct_write_control(s, static_cast<uint8_t>(control & ~0x20));
        wait_ms(s, 10);
        s.LptDataImage &= ~(kLptMosi | kLptSck | kLptReset);
        port_write_data(s);
        wait_ms(s, 10);
        return 0;
    }
    if (s.PortDriverLoaded) {
        s.LptDataImage &= ~(kLptMosi | kLptSck | kLptReset);
        port_write_data(s);
    }
    return 0;
}

int release_target(LinkState& s)
{
    if (s.ComPortSelected) {
        if (com_open(s) != 0)
            return 1;
        com_reset_high(s);
        return 0;
    }
    if (no_parallel_backend(s)) {
        s.ErrorText = "DLPORTIO not installed";
        return 1;
    }
    s.LptDataImage &= ~(kLptMosi | kLptSck | kLptReset);
    port_write_data(s);
    port_read(s);
    wait_ms(s, 50);
    if (s.DirectPortAccess) {
        // Port test: a port whose data lines do not read back is left alone,
        // with the target still in reset.
        uint8_t control = direct_read_control8(s);
        wait_ms(s, 50);
        direct_write_control(s, static_cast<uint8_t>(control | 0x20));
        wait_ms(s, 50);
        direct_write_data(s, 0xC0);
        wait_ms(s, 50);
        if (direct_read_data(s) != 0xC0)
            return 0;
        wait_ms(s, 50);
        direct_write_data(s, 0x00);
        wait_ms(s, 50);
        wait_ms(s, 10);
        if (direct_read_data(s) != 0x00)
            return 0;
        wait_ms(s, 50);
        direct_write_control(s, static_cast<uint8_t>(control & ~0x20));
    }
    set_lpt_bits(s, kLptReset, true);
    return 0;
}

int reset_pulse_short(LinkState& s)
{
    calibrate_delay(s);
    if (!s.ComPortSelected) {
        lines_low(s);
        wait_ms(s, 30);
        set_lpt_bits(s, kLptReset, true);
        delay_units(s, 10);
        set_lpt_bits(s, kLptReset, false);
        wait_ms(s, 100);
        return 0;
    }
    return com_reset_pulse(s, 1);
}

int reset_pulse_long(LinkState& s)
{
    if (!s.ComPortSelected) {
        lines_low(s);
        s.LptDataImage &= ~(kLptMosi | kLptSck | kLptReset);
        port_write_data(s);
        wait_ms(s, 1);
        set_lpt_bits(s, kLptReset, true);
        wait_ms(s, 1);
        wait_ms(s, 200);
        set_lpt_bits(s, kLptReset, false);
        wait_ms(s, 100);
        return 0;
    }
    return com_reset_pulse(s, 200);
}

} // namespace tavrik
