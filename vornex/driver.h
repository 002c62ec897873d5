// The driver's own part: the port table, the control dispatch and the
// request handler. The frame around it (descriptor block, the wrapper that
// turns answers into the system's convention) is in vxd_frame.h.
#pragma once

#include <array>
#include <cstdint>

#include "vornex/control_messages.h"
#include "vornex/vxd_services.h"

namespace tavrik::vornex {

// Where the BIOS data area keeps the base addresses of LPT1..LPT3.
inline constexpr uint32_t kBiosLptWords = 0x408;
inline constexpr uint32_t kBiosLptWordsSize = 6;

// The I/O base addresses of LPT1..LPT3 (entries 1..3); 0 = port absent.
struct LptPortTable {
    std::array<uint16_t, 3> base{};
    // Entry `n` (1..3).
    uint16_t entry(int n) const { return base[static_cast<std::size_t>(n - 1)]; }
};

// The driver's data: one per loaded module, shared by all its clients.
struct VornexDriver {
    explicit VornexDriver(VxdServices& s) : services(&s) {}
    VxdServices* services;
    vornex::LptPortTable LptPortTable;
};

// Copies the three BIOS words into the table; when the BIOS area cannot be
// mapped the table stays as it was.
void load_lpt_table(VornexDriver& driver);

// The port requests by LPT index; 0 = done, 1 = refused.
uint32_t read_status(VornexDriver& driver, int32_t index, uint8_t& status);
uint32_t write_data(VornexDriver& driver, int32_t index, uint8_t value);
uint32_t write_control(VornexDriver& driver, int32_t index, uint8_t value);

// The answer to a W32_DEVICEIOCONTROL message: 0 = success, 1 = failure.
uint32_t device_io_control(VornexDriver& driver, DIOCPARAMETERS& params);

// The answer to a control message (`params` only for W32_DEVICEIOCONTROL).
uint32_t control_dispatch(VornexDriver& driver, uint32_t message, DIOCPARAMETERS* params);

} // namespace tavrik::vornex
