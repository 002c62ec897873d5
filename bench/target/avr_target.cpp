// Pin level of the target: RESET, the SCK edges with the phase checks of
// the target's own clock, MOSI setup and hold, and the output shift register
// that drives MISO.
#include "bench/target/avr_target.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "base/frequency_text.h"
#include "bench/host/sim_trace.h"

namespace tavrik::sim {

AvrTarget::AvrTarget(const AvrPartInfo& part, VirtualClock& clock)
    : part_(&part),
      clock_(&clock),
      flash_(part.flash_bytes, 0xFF),
      eeprom_(part.eeprom_bytes, 0xFF),
      page_buffer_(static_cast<std::size_t>(part.page_words) * 2, 0xFF),
      eeprom_page_buffer_(part.eeprom_page_bytes),
      rcen_programmed_(part.has_rcen ? 1 : 0),
      fuse_low_(static_cast<uint8_t>(part.default_fuse_low | part.fuse_low_fixed_ones)),
      fuse_high_(static_cast<uint8_t>(part.default_fuse_high | part.fuse_high_fixed_ones)),
      fuse_ext_(static_cast<uint8_t>(part.default_fuse_ext | part.fuse_ext_fixed_ones))
{
    for (unsigned i = 0; i < calibration_.size(); ++i)
        calibration_[i] = factory_calibration(part, i);
    use_clock_hz(part.default_clock_hz);
    latch_clock_fuses();
    // Powered up with all lines low: held in reset from now on.
    reset_fell_ns_ = clock.now_ns();
    reset_fell(reset_fell_ns_);
}

uint16_t AvrTarget::flash_word(uint32_t word_address) const
{
    const uint32_t a = (word_address * 2) % part_->flash_bytes;
    return static_cast<uint16_t>(flash_[a] | (flash_[a + 1] << 8));
}

void AvrTarget::set_clock_hz(uint32_t hz)
{
    clock_fixed_ = true;
    clock_from_pin_ = false;
    clock_source_ = {hz, "set by hand"};
    use_clock_hz(hz);
}

void AvrTarget::latch_clock_fuses()
{
    if (clock_fixed_)
        return;
    ChipClock next = chip_clock(*part_, fuse_low());
    const bool changed = next.hz != clock_source_.hz || next.source != clock_source_.source;
    clock_source_ = std::move(next);
    clock_from_pin_ = clock_source_.from_pin();
    if (clock_from_pin_) {
        // Timed by the pin's edges alone; setup and hold are the caller's care.
        setup_ns_ = 0;
        hold_ns_ = 0;
    } else {
        use_clock_hz(clock_source_.hz);
    }
    if (changed && trace_ && trace_->enabled())
        trace_->add(clock_->now_ns(),
                    clock_from_pin_ ? "clock: none of its own (" + clock_source_.source +
                                          "): runs only from the edges on XTAL1/CLKI"
                                    : "clock: " + frequency_text(clock_source_.hz) + " (" +
                                          clock_source_.source + ")");
}

void AvrTarget::set_clock_pin(bool high)
{
    if (high != clock_pin_) {
        clock_pin_ = high;
        ++pin_edges_;
    }
}

void AvrTarget::use_clock_hz(uint32_t hz)
{
    clock_hz_ = hz == 0 ? 1 : hz;
    const uint64_t period = 1000000000ull / clock_hz_;
    min_low_ns_ = period * low_clocks();
    min_high_ns_ = period * high_clocks();
    setup_ns_ = period;
    hold_ns_ = period * 2;
}

uint8_t AvrTarget::low_clocks() const
{
    if (part_->min_low_clocks)
        return part_->min_low_clocks;
    return !clock_from_pin_ && clock_hz_ >= 12000000 ? 3 : 2;
}

uint8_t AvrTarget::high_clocks() const
{
    if (part_->min_high_clocks)
        return part_->min_high_clocks;
    return !clock_from_pin_ && clock_hz_ >= 12000000 ? 3 : 2;
}

void AvrTarget::power_cycle()
{
    // A lock or fuse write cut off by the power loss never happened.
    settle(clock_->now_ns());
    busy_ = BusyWrite{};
    enabled_ = false;
    wait_reset_ = false;
    pulled_off_ = false;
    latched_fuse_high_.reset();
    latch_clock_fuses();
    page_buffer_.assign(page_buffer_.size(), 0xFF);
    eeprom_page_buffer_.assign(eeprom_page_buffer_.size(), std::nullopt);
    reset_fell(clock_->now_ns());
}

bool AvrTarget::busy() const
{
    return busy_at(clock_->now_ns());
}

void AvrTarget::set_lines(bool reset_high, bool sck_high, bool mosi_high)
{
    if (pulled_off_)
        return;
    const uint64_t t = clock_->now_ns();
    settle(t);
    if (mosi_high != mosi_) {
        mosi_before_ = mosi_;
        mosi_ = mosi_high;
        mosi_changed_ns_ = t;
        // A change within the hold time after the sampling edge spoils the sample.
        if (pending_ && t - pending_ns_ < hold_ns_) {
            pending_bit_ = mosi_;
            ++corrupted_samples_;
        }
        if (trace_ && trace_->lines_enabled())
            trace_->add(t, mosi_ ? "MOSI 1" : "MOSI 0");
    }
    if (reset_high != reset_) {
        reset_ = reset_high;
        if (trace_ && trace_->enabled())
            trace_->add(t, reset_ ? "RESET high" : "RESET low");
        if (reset_) {
            reset_rose_ns_ = t;
            pending_ = false;
            // Released, the chip starts and takes its fuses as they are now.
            latched_fuse_high_ = fuse_high();
            latch_clock_fuses();
        } else if (clock_from_pin_ || t - reset_rose_ns_ >= 2 * (1000000000ull / clock_hz_)) {
            reset_fell(t);
        } else if (trace_ && trace_->enabled()) {
            trace_->add(t, "RESET pulse too short, not seen");
        }
    }
    if (sck_high != sck_) {
        sck_ = sck_high;
        if (trace_ && trace_->lines_enabled())
            trace_->add(t, sck_ ? "SCK 1" : "SCK 0");
        if (!reset_) {
            if (sck_)
                rising_edge(t);
            else
                falling_edge(t);
        }
        pin_edges_at_sck_ = pin_edges_;
    }
}

void AvrTarget::reset_fell(uint64_t t)
{
    reset_fell_ns_ = t;
    enabled_ = false;
    extended_address_ = 0;
    wait_reset_ = false;
    pending_ = false;
    rx_ = 0;
    out_ = 0;
    out_driven_ = false;
    // Framing starts over: nothing of an earlier instruction counts.
    frame_valid_ = false;
    std::fill(std::begin(bytes_), std::end(bytes_), uint8_t{0});
    const int k = faults_.out_of_step_bits;
    const int skew = k < 0 ? 0 : k % 32;
    bit_count_ = skew % 8;
    byte_index_ = skew / 8;
    replies_[byte_index_] = -1;
    frame_start_ns_ = t;
    last_fall_ns_ = t;
    pin_edges_at_sck_ = pin_edges_;
    told_no_clock_ = false;
}

namespace {

std::string microseconds_text(uint64_t ns)
{
    const uint64_t tenths = (ns + 50) / 100;
    if (tenths >= 1000)
        return std::to_string(tenths / 10) + " us";
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " us";
}

} // namespace

// Runs at every SCK edge: the common case is decided here, where the edges'
// functions inline it.
bool AvrTarget::phase_followed(uint64_t t, uint64_t start_ns, uint64_t min_ns, uint8_t min_clocks,
                               uint64_t pin_edges_then)
{
    if (!clock_from_pin_ && t - start_ns > min_ns)
        return true;
    return checked_phase_followed(t, start_ns, min_ns, min_clocks, pin_edges_then);
}

bool AvrTarget::checked_phase_followed(uint64_t t, uint64_t start_ns, uint64_t min_ns,
                                       uint8_t min_clocks, uint64_t pin_edges_then)
{
    const bool tracing = trace_ && trace_->enabled();
    if (!clock_from_pin_) {
        if (t - start_ns > min_ns)
            return true;
        ++lost_edges_;
        if (tracing)
            trace_->add(t, "ignored: SCK phase " + microseconds_text(t - start_ns) + " shorter than " +
                               std::to_string(min_clocks) + " clocks of " + frequency_text(clock_hz_));
        return false;
    }
    // Each clock of the chip is two edges on the pin, times the prescaler.
    const uint64_t edges = pin_edges_ - pin_edges_then;
    const uint64_t needed = uint64_t{2} * min_clocks * clock_source_.pin_divider;
    if (edges >= needed)
        return true;
    ++lost_edges_;
    if (!tracing)
        return false;
    if (pin_edges_ == pin_edges_then && !told_no_clock_) {
        told_no_clock_ = true;
        trace_->add(t, "ignored: SCK, the chip has no clock (" + clock_source_.source +
                           ") and nothing toggles XTAL1/CLKI");
    } else if (edges != 0) {
        trace_->add(t, "ignored: SCK phase " + microseconds_text(t - start_ns) + " with " +
                           std::to_string(edges) + " edges on CLKI, fewer than " + std::to_string(needed));
    }
    return false;
}

void AvrTarget::rising_edge(uint64_t t)
{
    // SCK low too short for the target's clock: it never saw the low phase,
    // so there is no rising edge either.
    if (!phase_followed(t, last_fall_ns_, min_low_ns_, low_clocks(), pin_edges_at_sck_))
        return;
    bool bit = mosi_;
    if (t - mosi_changed_ns_ < setup_ns_) {
        bit = mosi_before_;
        ++corrupted_samples_;
    }
    pending_ = true;
    pending_bit_ = bit;
    pending_ns_ = t;
}

void AvrTarget::falling_edge(uint64_t t)
{
    last_fall_ns_ = t;
    if (!pending_)
        return;
    pending_ = false;
    if (!phase_followed(t, pending_ns_, min_high_ns_, high_clocks(), pin_edges_at_sck_))
        return;
    commit_bit(t);
}

void AvrTarget::commit_bit(uint64_t t)
{
    if (bit_count_ == 0 && byte_index_ == 0)
        frame_start_ns_ = pending_ns_;
    rx_ = static_cast<uint8_t>((rx_ << 1) | (pending_bit_ ? 1 : 0));
    out_ = static_cast<uint8_t>(out_ << 1);
    if (++bit_count_ == 8) {
        bit_count_ = 0;
        byte_complete(t);
    }
}

void AvrTarget::byte_complete(uint64_t t)
{
    bytes_[byte_index_] = rx_;
    // The output register takes the byte just received: that is the echo,
    // whatever the instruction, once the chip is in programming mode. Before
    // the last byte of a read it takes the data instead. Before programming
    // mode the chip answers only a framed Programming Enable and otherwise
    // leaves MISO floating, which is why an out-of-step target does not echo 0x53.
    if (enabled_)
        frame_valid_ = true;
    else if (byte_index_ == 0)
        frame_valid_ = starts_enable(rx_);
    else if (byte_index_ == 1)
        frame_valid_ = frame_valid_ && rx_ == 0x53 &&
                       frame_start_ns_ - reset_fell_ns_ >= enable_delay_ns_;
    uint8_t next = rx_;
    if (byte_index_ == 2 && frame_valid_) {
        bool handled = false;
        const uint8_t data = read_byte4(t, handled);
        if (handled)
            next = data;
        if (faults_.miso_flip_every != 0 && (instructions_ + 1) % faults_.miso_flip_every == 0) {
            next ^= 0x01;
            if (trace_ && trace_->enabled())
                trace_->add(t, "MISO fault: the last bit of this answer is inverted");
        }
    }
    if (byte_index_ == 3) {
        ++instructions_;
        execute(t);
        byte_index_ = 0;
        if (faults_.pulled_off_after_instructions &&
            instructions_ >= *faults_.pulled_off_after_instructions) {
            pulled_off_ = true;
            if (trace_ && trace_->enabled())
                trace_->add(t, "target pulled off");
        }
    } else {
        ++byte_index_;
    }
    // Programming Enable, just executed, answers the rest of its own frame.
    out_driven_ = frame_valid_ || enabled_;
    out_ = next;
    replies_[byte_index_] = out_driven_ ? out_ : -1;
}

bool AvrTarget::starts_enable(uint8_t b1) const
{
    // A classic part after Chip Erase waits for RESET before anything else;
    // a chip whose RESET is no longer RESET never again.
    return b1 == 0xAC && !wait_reset_ && reset_pin_lost().empty();
}

std::string_view AvrTarget::reset_pin_lost() const
{
    const uint8_t high = latched_fuse_high_ ? *latched_fuse_high_ : fuse_high();
    if (part_->rstdisbl_mask && !(high & part_->rstdisbl_mask))
        return "RSTDISBL is programmed: RESET is an I/O pin and serial programming is over";
    if (part_->dwen_mask && !(high & part_->dwen_mask))
        return "DWEN is programmed: RESET is the debugWIRE line and serial programming is over";
    return {};
}

void AvrTarget::trace_instruction(uint64_t t, const char* what)
{
    if (!trace_ || !trace_->enabled())
        return;
    // "AC 53 00 00 > -- AC 53 00 Programming Enable": the bytes received, then
    // the bytes answered, "--" for a byte during which MISO was left floating.
    auto hex = [](uint8_t b) {
        char text[3];
        std::snprintf(text, sizeof text, "%02X", b);
        return std::string(text);
    };
    std::string line;
    for (uint8_t b : bytes_)
        line += hex(b) + ' ';
    line += '>';
    for (int r : replies_)
        line += ' ' + (r < 0 ? std::string("--") : hex(static_cast<uint8_t>(r)));
    line += ' ';
    line += what;
    trace_->add(t, line);
}

} // namespace tavrik::sim
