#include "vornex/driver.h"

#include "vornex/port_request.h"

namespace tavrik::vornex {

namespace {

bool valid_index(int32_t index) { return index >= 1 && index <= 3; }

// Runs `access` with the base address of LPT `index` (1..3): 0 when done,
// 1 when the index is out of range or the BIOS table has no such port.
template <typename Access>
uint32_t on_lpt_port(const VornexDriver& driver, int32_t index, Access access)
{
    if (!valid_index(index))
        return 1;
    const uint16_t base = driver.LptPortTable.entry(index);
    if (base == 0)
        return 1;
    access(base);
    return 0;
}

// The caller's buffers are checked against what a request reads and
// writes, so the driver never reaches past them; such a request fails and
// touches no port.
bool buffers_fit(const DIOCPARAMETERS& p)
{
    if (!p.lpvInBuffer || p.cbInBuffer < kPortRequestSize)
        return false;
    if (p.dwIoControlCode == IOCTL_READ_STATUS)
        return p.lpvOutBuffer && p.cbOutBuffer >= 1;
    return true;
}

uint32_t port_request(VornexDriver& driver, DIOCPARAMETERS& p)
{
    if (!buffers_fit(p))
        return 1;
    const PortRequest request = copy_port_request(p.lpvInBuffer);
    switch (p.dwIoControlCode) {
    case IOCTL_READ_STATUS: {
        uint8_t status = 0;
        const uint32_t result = read_status(driver, request.index, status);
        if (result == 0) {
            *static_cast<uint8_t*>(p.lpvOutBuffer) = status;
            if (p.lpcbBytesReturned)
                *p.lpcbBytesReturned = 1;
        }
        return result;
    }
    case IOCTL_WRITE_DATA: return write_data(driver, request.index, request.value);
    default: return write_control(driver, request.index, request.value);
    }
}

} // namespace

void load_lpt_table(VornexDriver& driver)
{
    const uint8_t* words = driver.services->_MapPhysToLinear(kBiosLptWords, kBiosLptWordsSize, 0);
    if (!words)
        return;
    for (std::size_t i = 0; i < 3; ++i)
        driver.LptPortTable.base[i] = static_cast<uint16_t>(words[2 * i] | words[2 * i + 1] << 8);
}

uint32_t read_status(VornexDriver& driver, int32_t index, uint8_t& status)
{
    return on_lpt_port(driver, index, [&](uint16_t base) {
        status = driver.services->in_byte(static_cast<uint16_t>(base + 1)) & 0xF8;
    });
}

uint32_t write_data(VornexDriver& driver, int32_t index, uint8_t value)
{
    return on_lpt_port(driver, index, [&](uint16_t base) { driver.services->out_byte(base, value); });
}

uint32_t write_control(VornexDriver& driver, int32_t index, uint8_t value)
{
    // Only strobe, auto-feed, initialise and select-in come from the request;
    // interrupt enable and the direction bit are always written as 0.
    return on_lpt_port(driver, index, [&](uint16_t base) {
        driver.services->out_byte(static_cast<uint16_t>(base + 2), value & 0x0F);
    });
}

uint32_t device_io_control(VornexDriver& driver, DIOCPARAMETERS& params)
{
    if (params.lpcbBytesReturned)
        *params.lpcbBytesReturned = 0;
    switch (params.dwIoControlCode) {
    case DIOC_OPEN: load_lpt_table(driver); return 0;
    case DIOC_CLOSEHANDLE: return 0;
    case IOCTL_READ_STATUS:
    case IOCTL_WRITE_DATA:
    case IOCTL_WRITE_CONTROL: return port_request(driver, params);
    default: return 1;
    }
}

uint32_t control_dispatch(VornexDriver& driver, uint32_t message, DIOCPARAMETERS* params)
{
    switch (message) {
    case SYS_DYNAMIC_DEVICE_INIT: return 1;
    case SYS_DYNAMIC_DEVICE_EXIT: return 1;
    case W32_DEVICEIOCONTROL: return params ? device_io_control(driver, *params) : 1;
    default: return 1;
    }
}

} // namespace tavrik::vornex
