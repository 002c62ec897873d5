/*
 * Turns a line command into signal changes on the selected port. run_line_action chooses between
 * the parallel port, where a table row gives the bits to clear and set in LptDataImage, and a COM
 * adapter, where a row gives a short list of modem-line steps. Reads bypass the tables and return
 * a level. LptDataImage is shared by the PIC side, the AVR side and drive_data_direction, so each
 * change keeps the bits it does not name.
 */
#include "sondel/line_actions.h"

#include <cstdint>

#include "portio/com_adapter.h"
#include "sondel/resources/ids.h"
#include "sondel/tester_port.h"

namespace tavrik::sondel {

namespace {

// One change of LptDataImage followed by one write; `write` false: the
// command leaves the parallel port alone.
struct BitChange {
    // Clearing comes before setting, so a bit named in both masks ends up set.
    uint32_t clear = 0;
    uint32_t set = 0;
    bool write = true;
};
constexpr BitChange kNoWrite{.write = false};

// The PIC side on the parallel port, one column per interface.
struct PicParallelRow {
    // pic_column picks one of the four columns from PicInterface and VppSwitch.
    int command;
    BitChange an589;
    BitChange p16pro_vpp_d3;
    BitChange p16pro_vpp_d4;
    BitChange none;
};
// High also clears D5, while low leaves D5 as it is.
constexpr BitChange kClockHigh{.clear = kD5, .set = kD1};
constexpr BitChange kClockLow{.clear = kD1};
// With Vpp on D3, "13V" clears D3 and sets D4; the D4 column is the mirror image and matches
// AN589. Data-out on AN589 clears D2 as well, whereas P16PRO leaves D2 alone. Without an interface
// just the clock commands write.
constexpr PicParallelRow kPicParallel[] = {
    {id::kMclr13V, {.clear = kD4, .set = kD3}, {.clear = kD3, .set = kD4}, {.clear = kD4, .set = kD3}, kNoWrite},
    {id::kMclrLow, {.clear = kD3, .set = kD4}, {.clear = kD4, .set = kD3}, {.clear = kD3, .set = kD4}, kNoWrite},
    {id::kClkHigh, kClockHigh, kClockHigh, kClockHigh, kClockHigh},
    {id::kClkLow, kClockLow, kClockLow, kClockLow, kClockLow},
    {id::kDataOutHigh, {.clear = kD2, .set = kD0}, {.set = kD0}, {.set = kD0}, kNoWrite},
    {id::kDataOutLow, {.clear = kD0 | kD2}, {.clear = kD0}, {.clear = kD0}, kNoWrite},
};

// The AVR side on the parallel port (AVR direct, whatever the PIC interface).
struct AvrParallelRow {
    int command;
    BitChange change;
};
constexpr AvrParallelRow kAvrParallel[] = {
    {id::kResetHigh, {.set = kD3}}, {id::kResetLow, {.clear = kD3}},
    {id::kSckHigh, {.set = kD1}},   {id::kSckLow, {.clear = kD1}},
    {id::kMosiHigh, {.set = kD0}},  {id::kMosiLow, {.clear = kD0}},
    // The programmer's rescue clock line, to the chip's XTAL1 / CLKI.
    {id::kXtalHigh, {.set = kD2}},  {id::kXtalLow, {.clear = kD2}},
};

// The modem-line requests of a command on a COM adapter, in order. The
// lines that the programmer drives too (RESET by the break, MOSI by DTR)
// go through its operations, which know each adapter's inversion; the
// others are plain requests.
using LineStep = void (*)(PortAccess&);
// Makes a plain function of one fixed request, so that it fits LineStep and can stand in a table
// beside com_mosi_high and the like.
template <ComEscape R>
void request(PortAccess& s)
{
    com_escape(s, R);
}
// The first count entries of list are run; the rest are null and must not be called. A row that
// needs more than three steps needs a larger list.
struct Requests {
    LineStep list[3];
    int count;
};
struct ComRow {
    int command;
    Requests kavix1;
    Requests kavix2;
};
using E = ComEscape;
// The same level can need opposite requests: CLK-high is CLRRTS on Kavix1, but CLRDTR then SETRTS
// on Kavix2. The XTAL1 commands have no row, so on a COM port they change nothing.
constexpr ComRow kComLines[] = {
    // PIC side
    {id::kMclr13V, {{request<E::CLRBREAK>}, 1}, {{request<E::SETBREAK>}, 1}},
    {id::kMclrLow, {{request<E::SETBREAK>}, 1}, {{request<E::CLRBREAK>}, 1}},
    {id::kClkHigh, {{request<E::CLRRTS>}, 1}, {{request<E::CLRDTR>, request<E::SETRTS>}, 2}},
    {id::kClkLow, {{request<E::SETRTS>}, 1}, {{request<E::SETDTR>, request<E::CLRRTS>}, 2}},
    {id::kDataOutHigh, {{com_mosi_high}, 1}, {{request<E::CLRRTS>, com_mosi_high}, 2}},
    {id::kDataOutLow, {{com_mosi_low}, 1}, {{request<E::SETRTS>, com_mosi_low}, 2}},
    // AVR side
    {id::kResetHigh, {{com_reset_high}, 1}, {{com_reset_high, request<E::CLRDTR>}, 2}},
    {id::kResetLow, {{com_reset_low}, 1}, {{com_reset_low, request<E::SETDTR>}, 2}},
    {id::kSckHigh, {{request<E::CLRRTS>}, 1}, {{request<E::CLRDTR>, request<E::SETRTS>}, 2}},
    {id::kSckLow, {{request<E::SETRTS>}, 1}, {{request<E::SETDTR>, request<E::CLRRTS>}, 2}},
    {id::kMosiHigh, {{com_mosi_high}, 1}, {{request<E::CLRRTS>, request<E::CLRBREAK>, com_mosi_high}, 3}},
    {id::kMosiLow, {{com_mosi_low}, 1}, {{request<E::SETRTS>, com_mosi_low}, 2}},
};

void apply(TesterState& s, const BitChange& change)
{
    if (!change.write)
        return;
    // Both masks go out in one write. For "13V" on AN589 an image with D4 set and D3 clear becomes
    // D3 set and D4 clear, with no state in between on the port.
    s.LptDataImage = (s.LptDataImage & ~change.clear) | change.set;
    tester_write_data(s);
}

// '2' and '3' share their columns: the kind of buffer makes no difference to the bits chosen here.
// Any VppSwitch other than '4' counts as D3.
const BitChange& pic_column(const TesterState& s, const PicParallelRow& row)
{
    switch (s.PicInterface) {
    case '1': return row.an589;
    case '2':
    case '3': return s.VppSwitch == '4' ? row.p16pro_vpp_d4 : row.p16pro_vpp_d3;
    default: return row.none;
    }
}

void parallel_action(TesterState& s, int command, int& level)
{
    if (command == id::kReadDataIn) {
        // D0 and D2 are set as for input before the line is read. The port is read twice and the
        // level taken after the second read.
        s.LptDataImage |= kD0 | kD2;
        tester_write_data(s);
        tester_read(s);
        tester_read(s);
        level = input_high(s) ? 1 : 0;
        return;
    }
    if (command == id::kReadMiso) {
        tester_read(s);
        level = input_high(s) ? 1 : 0;
        return;
    }
    // The ids of the two tables do not overlap, so at most one row applies; a command found in
    // neither writes nothing.
    for (const auto& row : kPicParallel)
        if (row.command == command)
            return apply(s, pic_column(s, row));
    for (const auto& row : kAvrParallel)
        if (row.command == command)
            return apply(s, row.change);
}

void com_action(TesterState& s, int command, int& level)
{
    if (command == id::kReadDataIn) {
        level = com_read_data_in(s);
        return;
    }
    if (command == id::kReadMiso) {
        level = tester_com_read_miso(s);
        return;
    }
    for (const auto& row : kComLines) {
        if (row.command != command)
            continue;
        // Kavix1 must be current here, which is why run_line_action detects the adapter before
        // calling this.
        const Requests& r = s.Kavix1 ? row.kavix1 : row.kavix2;
        for (int i = 0; i < r.count; ++i)
            r.list[i](s);
        return;
    }
}

} // namespace

// For commands other than the two reads, level keeps the value the caller gave it.
int run_line_action(TesterState& s, int command, int& level)
{
    if (!s.ComPortSelected) {
        parallel_action(s, command, level);
        return 0;
    }
    if (tester_detect_com_adapter(s) != 0)
        return 1;
    com_action(s, command, level);
    return 0;
}

// D0 and D2 are also MOSI and XTAL1 on the AVR side, so a change of direction moves those lines
// too.
void drive_data_direction(TesterState& s, bool input)
{
    if (input)
        s.LptDataImage |= kD0 | kD2;
    else
        s.LptDataImage &= ~(kD0 | kD2);
    tester_write_data(s);
}

} // namespace tavrik::sondel
