// The AVR chip in the socket, modelled at pin level: it sees only RESET, SCK
// and MOSI and drives only MISO. Bits are sampled on rising SCK edges, MISO
// changes on falling edges, instructions are framed by counting edges after
// RESET went low, and all busy times run on the shared virtual clock.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "bench/target/avr_parts.h"
#include "bench/target/chip_clock.h"

namespace tavrik::sim {

class SimTrace;

enum class PinLevel : uint8_t { Low, High, Floating };
enum class AvrMemory : uint8_t { Flash, Eeprom };

enum class MisoFault : uint8_t {
    None,
    Floating,   // no target answers: the line is not driven
    StuckLow,   // the line itself, whatever the chip does (also while running)
    StuckHigh,
};

// A cell whose bits in `mask` never program from 1 to 0.
struct StuckCell {
    AvrMemory memory = AvrMemory::Flash;
    uint32_t byte_address = 0;
    uint8_t mask = 0xFF;
};

struct TargetFaults {
    MisoFault miso = MisoFault::None;
    // After every RESET fall the frame counter starts as if this many stray
    // SCK edges had been seen (0..31).
    int out_of_step_bits = 0;
    std::optional<StuckCell> stuck_cell;
    // Writes and erases take this many times their datasheet time (a slow
    // chip: its writes still finish).
    double busy_time_factor = 1.0;
    // Every this many instructions (0: never) the last bit the chip sends,
    // bit 0 of byte 4, reaches the programmer inverted: a flaky MISO line.
    uint32_t miso_flip_every = 0;
    // Writes and erases never end (until power is removed).
    bool write_never_finishes = false;
    // The target is pulled out of the socket after this many complete
    // instructions (4-byte frames); afterwards MISO floats and nothing is heard.
    std::optional<uint64_t> pulled_off_after_instructions;
};

// What a mega in lock mode 3 answers for FLASH and EEPROM reads.
enum class LockedReadAnswer : uint8_t { AllOnes, Echo };

class AvrTarget {
public:
    AvrTarget(const AvrPartInfo& part, VirtualClock& clock);

    const AvrPartInfo& part() const { return *part_; }
    VirtualClock& clock() { return *clock_; }

    // Memories at the part's full size, in address order.
    std::vector<uint8_t>& flash() { return flash_; }
    const std::vector<uint8_t>& flash() const { return flash_; }
    std::vector<uint8_t>& eeprom() { return eeprom_; }
    const std::vector<uint8_t>& eeprom() const { return eeprom_; }
    // Program word at a word address (low byte first in flash()).
    uint16_t flash_word(uint32_t word_address) const;

    // Lock bits and fuses read as the chip holds them at the clock's current
    // time: while their write is still running, the old value.
    // Lock bits as one byte, 0 = programmed: bit 0 LB1, bit 1 LB2 (every part),
    // bits 2..5 the boot lock bits of the megas. Erased: all ones.
    uint8_t lock_bits() const { return settled(FuseCell::Locks, lock_bits_); }
    void set_lock_bits(uint8_t bits) { set_cell(FuseCell::Locks, bits); }
    bool lock1_programmed() const { return (lock_bits() & 0x01) == 0; }
    bool lock2_programmed() const { return (lock_bits() & 0x02) == 0; }
    // RCEN fuse of AT90S2343 and ATtiny22 (false on other parts).
    bool rcen_programmed() const { return settled(FuseCell::Rcen, rcen_programmed_) != 0; }
    void set_rcen_programmed(bool on) { set_cell(FuseCell::Rcen, on); }
    // FSTRT fuse of the AT90S8535 (false on other parts).
    bool fstrt_programmed() const { return settled(FuseCell::Fstrt, fstrt_programmed_) != 0; }
    void set_fstrt_programmed(bool on) { set_cell(FuseCell::Fstrt, on); }
    // Fuse bytes of the megas and newer tinies (0 = programmed); on ATtiny12,
    // ATtiny15 and AT90S4433 their one fuse byte is fuse_low.
    uint8_t fuse_low() const { return settled(FuseCell::Low, fuse_low_); }
    uint8_t fuse_high() const { return settled(FuseCell::High, fuse_high_); }
    uint8_t fuse_ext() const { return settled(FuseCell::Ext, fuse_ext_); }
    void set_fuse_low(uint8_t v) { set_cell(FuseCell::Low, v); }
    void set_fuse_high(uint8_t v) { set_cell(FuseCell::High, v); }
    void set_fuse_ext(uint8_t v) { set_cell(FuseCell::Ext, v); }
    // Factory calibration bytes (index 0..3; the part has calibration_bytes of them).
    uint8_t calibration(unsigned index) const { return calibration_[index & 3u]; }
    void set_calibration(unsigned index, uint8_t v) { calibration_[index & 3u] = v; }

    // The target's own clock; it bounds the shortest SCK phases it can follow.
    // 0 while the chip has none and runs from the edges on its clock pin.
    // The clock fuses choose it at each power-up and RESET release, unless
    // set_clock_hz fixed it (a chip on a test's own clock).
    uint32_t clock_hz() const { return clock_from_pin_ ? 0 : clock_hz_; }
    void set_clock_hz(uint32_t hz);
    // What the fuses chose at the last power-up or RESET release.
    const ChipClock& clock_source() const { return clock_source_; }
    // Takes the clock the fuses select now, as at a power-up (a chip loaded
    // from its folder).
    void latch_clock_fuses();
    // The level on XTAL1/CLKI; a chip with no clock of its own counts its
    // edges as its clock.
    void set_clock_pin(bool high);
    uint64_t clock_pin_edges() const { return pin_edges_; }
    uint64_t min_sck_low_ns() const { return min_low_ns_; }
    uint64_t min_sck_high_ns() const { return min_high_ns_; }
    // Time from RESET low until Programming Enable is accepted (20 ms).
    void set_enable_delay_ns(uint64_t ns) { enable_delay_ns_ = ns; }
    LockedReadAnswer locked_read_answer = LockedReadAnswer::AllOnes;

    TargetFaults& faults() { return faults_; }
    const TargetFaults& faults() const { return faults_; }

    // Pin level, at the clock's current time. set_lines changes all three at
    // once (as one port write does); MOSI is applied before SCK.
    void set_lines(bool reset_high, bool sck_high, bool mosi_high);
    void set_reset(bool high) { set_lines(high, sck_, mosi_); }
    void set_sck(bool high) { set_lines(reset_, high, mosi_); }
    void set_mosi(bool high) { set_lines(reset_, sck_, high); }
    PinLevel miso() const
    {
        // A line stuck by a fault stays stuck whatever the chip does.
        switch (faults_.miso) {
        case MisoFault::StuckLow: return PinLevel::Low;
        case MisoFault::StuckHigh: return PinLevel::High;
        case MisoFault::Floating: return PinLevel::Floating;
        case MisoFault::None: break;
        }
        // Running, pulled off, out of programming mode, or not recognising the
        // instruction as Programming Enable, the chip does not drive MISO.
        if (pulled_off_ || reset_ || !out_driven_)
            return PinLevel::Floating;
        return (out_ & 0x80) ? PinLevel::High : PinLevel::Low;
    }
    bool reset_line() const { return reset_; }
    bool sck_line() const { return sck_; }
    bool mosi_line() const { return mosi_; }

    // Power removed and applied again: volatile state cleared, RCEN takes effect.
    void power_cycle();
    bool pulled_off() const { return pulled_off_; }

    bool programming_enabled() const { return enabled_; }
    // A write or erase is running at the clock's current time.
    bool busy() const;
    uint64_t instructions_seen() const { return instructions_; }
    // SCK edges the target did not follow because a phase was too short, and
    // samples corrupted by MOSI changing too close to a rising edge.
    uint64_t lost_edges() const { return lost_edges_; }
    uint64_t corrupted_samples() const { return corrupted_samples_; }
    // Writes that arrived while the target was busy or locked and were ignored.
    uint64_t ignored_writes() const { return ignored_writes_; }

    void set_trace(SimTrace* trace) { trace_ = trace; }

    // The chip kept in a folder (see save_chip and load_chip below).
    std::string save(const std::string& folder) const;

private:
    // A lock or fuse cell whose new value is written at the end of its busy time.
    enum class FuseCell : uint8_t { None, Locks, Rcen, Fstrt, Low, High, Ext };
    struct BusyWrite {
        bool active = false;
        AvrMemory memory = AvrMemory::Flash;
        uint32_t address = 0;     // byte address (FLASH) or EEPROM address
        uint32_t page_first = 0;  // page mode: first and last byte of the page
        uint32_t page_last = 0;
        bool page = false;
        bool chip_erase = false;
        bool fuse_or_lock = false;
        FuseCell cell = FuseCell::None;
        uint8_t value = 0;          // the cell's value once the write has ended
        uint64_t start_ns = 0;
        uint64_t erase_end_ns = 0;
        uint64_t end_ns = 0;
        bool forever = false;
    };

    uint8_t settled(FuseCell cell, uint8_t committed) const;
    // Stores a finished lock or fuse write into its cell (checked at every
    // line change: the common case, no such write, costs one compare).
    void settle(uint64_t t)
    {
        if (busy_.cell != FuseCell::None)
            settle_cell(t);
    }
    void settle_cell(uint64_t t);
    void set_cell(FuseCell cell, uint8_t value);
    uint8_t& cell_ref(FuseCell cell);
    void write_cell(uint64_t t, FuseCell cell, uint8_t value, uint32_t duration_us,
                    const char* what);
    uint8_t classic_fuse_answer(uint8_t b2) const;
    void reset_fell(uint64_t t);
    void use_clock_hz(uint32_t hz);
    // SCK low and high must each last more than this many clocks.
    uint8_t low_clocks() const;
    uint8_t high_clocks() const;
    // Whether the chip followed an SCK phase from `start_ns` to `t` (at least
    // `min_ns`, or on the pin clock its edges since `pin_edges_then`); logs
    // what it ignored.
    bool phase_followed(uint64_t t, uint64_t start_ns, uint64_t min_ns, uint8_t min_clocks,
                        uint64_t pin_edges_then);
    // phase_followed past its common case (a phase longer than the chip's
    // own clock asks): a phase too short, or one timed by the pin's edges.
    bool checked_phase_followed(uint64_t t, uint64_t start_ns, uint64_t min_ns, uint8_t min_clocks,
                                uint64_t pin_edges_then);
    void rising_edge(uint64_t t);
    void falling_edge(uint64_t t);
    void commit_bit(uint64_t t);
    void byte_complete(uint64_t t);
    void execute(uint64_t t);
    uint8_t read_byte4(uint64_t t, bool& handled);
    void execute_write(uint64_t t);
    // The FLASH word address of the instruction in bytes_.
    uint32_t flash_word() const;
    void execute_mega_fuse_or_lock(uint64_t t, bool programming_locked);
    void execute_classic_fuse_or_lock(uint64_t t);
    uint8_t fuse_as_written(int fuse, uint8_t value) const;
    void start_busy(BusyWrite w, uint64_t t, uint64_t duration_us, uint64_t erase_us = 0);
    bool busy_at(uint64_t t) const;
    uint8_t poll_value(AvrMemory memory, uint32_t address, uint64_t t) const;
    void program_flash_byte(uint32_t address, uint8_t value);
    void write_eeprom_byte(uint32_t address, uint8_t value);
    void execute_eeprom_page(uint64_t t);
    void chip_erase(uint64_t t);
    void trace_instruction(uint64_t t, const char* what);
    bool fully_locked() const;
    bool starts_enable(uint8_t b1) const;
    // Why RESET is no longer RESET since the last power-up or RESET release
    // (RSTDISBL or DWEN programmed then); empty while it is.
    std::string_view reset_pin_lost() const;
    bool classic_locked_any() const;

    const AvrPartInfo* part_;
    VirtualClock* clock_;
    SimTrace* trace_ = nullptr;
    std::vector<uint8_t> flash_;
    std::vector<uint8_t> eeprom_;
    std::vector<uint8_t> page_buffer_;
    // The EEPROM page buffer: the bytes loaded since the last page write.
    std::vector<std::optional<uint8_t>> eeprom_page_buffer_;
    uint8_t lock_bits_ = 0xFF;
    uint8_t rcen_programmed_ = 0;
    uint8_t fstrt_programmed_ = 0;
    uint8_t fuse_low_ = 0xFF, fuse_high_ = 0xFF, fuse_ext_ = 0xFF;
    std::array<uint8_t, 4> calibration_{};
    uint32_t clock_hz_ = 1000000;
    ChipClock clock_source_;
    bool clock_fixed_ = false;
    bool clock_from_pin_ = false;
    bool clock_pin_ = false;
    uint64_t pin_edges_ = 0;
    uint64_t pin_edges_at_sck_ = 0;  // pin edges at the last SCK change or RESET fall
    bool told_no_clock_ = false;     // "no clock" logged since the last RESET fall
    uint64_t min_low_ns_ = 0, min_high_ns_ = 0, setup_ns_ = 0, hold_ns_ = 0;
    uint64_t enable_delay_ns_ = 20000000;
    TargetFaults faults_;

    // lines as the target sees them
    bool reset_ = false, sck_ = false, mosi_ = false;
    uint64_t reset_fell_ns_ = 0;
    uint64_t reset_rose_ns_ = 0;
    uint64_t last_fall_ns_ = 0;
    uint64_t frame_start_ns_ = 0;
    uint64_t mosi_changed_ns_ = 0;
    bool mosi_before_ = false;     // MOSI level before its last change
    // the rising edge waiting for the falling edge that confirms it
    bool pending_ = false;
    bool pending_bit_ = false;
    uint64_t pending_ns_ = 0;

    // serial frame
    int bit_count_ = 0;            // bits of the current byte
    int byte_index_ = 0;           // 0..3 within the instruction
    uint8_t rx_ = 0;
    uint8_t out_ = 0;              // the output shift register
    bool out_driven_ = false;      // false: the chip does not answer, MISO floats
    uint8_t bytes_[4] = {0, 0, 0, 0};
    // What the chip drove on MISO during each byte; -1: nothing, MISO floated.
    int replies_[4] = {-1, -1, -1, -1};
    bool enabled_ = false;
    // Load Extended Address Byte: bits 16 and up of the FLASH word address,
    // kept until loaded again or RESET.
    uint8_t extended_address_ = 0;
    bool frame_valid_ = false;
    bool wait_reset_ = false;      // after Chip Erase on classic parts
    // The high fuse as the last RESET release latched it; empty since the
    // power-up, when the fuse as it is counts.
    std::optional<uint8_t> latched_fuse_high_;
    bool pulled_off_ = false;
    uint64_t instructions_ = 0;
    BusyWrite busy_;
    uint64_t lost_edges_ = 0, corrupted_samples_ = 0, ignored_writes_ = 0;
};

// The chip's files as they are saved: flash.bin, eeprom.bin and chip.ini.
struct ChipFiles {
    std::string flash, eeprom, ini;
    bool operator==(const ChipFiles&) const = default;
};
ChipFiles chip_files(const AvrTarget& target);

// Saves the chip to `folder` (created when missing): flash.bin, eeprom.bin
// and chip.ini of the same moment. All three are written to temporary names
// and put on the disk first, marked complete (save.ready), renamed, and the
// mark removed, so that a failure (a full disk) leaves the previous chip
// whole and no temporary file behind, and a run killed between the renames
// leaves a save the next load finishes. Empty on success, else a message.
std::string save_chip(const AvrTarget& target, const std::string& folder);

// Longest chip.ini line read; a longer one is refused and not echoed whole.
inline constexpr std::size_t kMaxChipIniLine = 200;

// Loads a chip saved by save_chip. A save a killed run left is settled first:
// finished when it was marked complete, else its temporary files removed and
// the previous chip loaded. Missing memory files mean erased memory; a file
// of the wrong size, an unknown part or a bad line is refused with a message
// and nothing is loaded.
struct ChipLoadResult {
    std::optional<AvrTarget> target;
    std::string error;
};
ChipLoadResult load_chip(const std::string& folder, VirtualClock& clock);
// A folder holds a chip when any of the chip's files is there, or a save
// marked complete.
bool folder_holds_chip(const std::string& folder);

} // namespace tavrik::sim
