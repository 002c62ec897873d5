// What the target does with a complete instruction: reads loaded before the
// fourth byte, writes and erases with their busy times and polling values,
// lock bits, RCEN, FSTRT, the fuse instructions, the calibration bytes and
// the EEPROM page instructions.
#include <algorithm>
#include <cstdio>

#include "bench/target/avr_target.h"
#include "bench/host/sim_trace.h"

namespace tavrik::sim {

namespace {

// The FLASH that 16-bit word addresses reach; a larger part has Load
// Extended Address Byte for the rest.
constexpr uint32_t kBytesPerFlashBlock = 128 * 1024;

// The high half comes first: bytes 0x20 0x01 0x02 give 0x0102, or 258. The result can lie past the
// end of a small memory, so each caller reduces it modulo the size of the memory it addresses.
uint32_t address_of(const uint8_t* bytes)
{
    return static_cast<uint32_t>((bytes[1] << 8) | bytes[2]);
}

} // namespace

// The extended address byte gives the word address its bits above 16; the
// 16 bits of the instruction wrap within the block it selects.
uint32_t AvrTarget::flash_word() const
{
    const uint32_t words = part_->flash_bytes / 2;
    // With 4096 words, address 0x1003 wraps to word 3. With 131072 words and an extended byte of
    // 1, address 0x0005 becomes word 0x10005.
    return (static_cast<uint32_t>(extended_address_) << 16 | address_of(bytes_)) % words;
}

// A lock or fuse write keeps its new value in busy_ until its time is over. This getter is const
// and cannot store it, so it answers with the pending value once the time has passed, even if
// settle_cell has not run yet. A write that never finishes leaves the old value showing.
uint8_t AvrTarget::settled(FuseCell cell, uint8_t committed) const
{
    if (busy_.cell == cell && cell != FuseCell::None && !busy_at(clock_->now_ns()))
        return busy_.value;
    return committed;
}

// Reached through settle(), which has already ruled out FuseCell::None. Clearing the cell
// afterwards makes the copy happen once; otherwise a later set_cell would be overwritten by the
// old write.
void AvrTarget::settle_cell(uint64_t t)
{
    if (busy_at(t))
        return;
    cell_ref(busy_.cell) = busy_.value;
    busy_.cell = FuseCell::None;
}

uint8_t& AvrTarget::cell_ref(FuseCell cell)
{
    switch (cell) {
    case FuseCell::Locks: return lock_bits_;
    case FuseCell::Rcen: return rcen_programmed_;
    case FuseCell::Fstrt: return fstrt_programmed_;
    case FuseCell::Low: return fuse_low_;
    case FuseCell::High: return fuse_high_;
    case FuseCell::Ext: return fuse_ext_;
    case FuseCell::None: break;
    }
    // Only None gets here, and it names no cell; the return just gives every path a valid
    // reference.
    return fuse_ext_;
}

// Only the pending value of the same cell is dropped. The busy time goes on, and a running write
// of another cell still stores its value when it ends.
void AvrTarget::set_cell(FuseCell cell, uint8_t value)
{
    settle(clock_->now_ns());
    // Set from outside: a write of the same cell still running is overtaken.
    if (busy_.cell == cell)
        busy_.cell = FuseCell::None;
    cell_ref(cell) = value;
}

// The cell itself is not touched here: the value travels in busy_ and reaches the cell through
// settle_cell after the busy time.
void AvrTarget::write_cell(uint64_t t, FuseCell cell, uint8_t value, uint32_t duration_us,
                           const char* what)
{
    BusyWrite w;
    w.fuse_or_lock = true;
    w.cell = cell;
    w.value = value;
    start_busy(w, t, duration_us);
    trace_instruction(t, what);
}

bool AvrTarget::fully_locked() const
{
    // Both bits are read through settled(), so a lock write still in progress does not count yet.
    return lock1_programmed() && lock2_programmed();
}

bool AvrTarget::classic_locked_any() const
{
    // One programmed bit is enough to block programming, while fully_locked, which needs both,
    // blocks reading back.
    return lock1_programmed() || lock2_programmed();
}

bool AvrTarget::busy_at(uint64_t t) const
{
    // The end time is exclusive: at t == end_ns the chip is ready again. The active flag alone
    // does not mean busy, the time decides.
    return busy_.active && (busy_.forever || t < busy_.end_ns);
}

uint8_t AvrTarget::poll_value(AvrMemory memory, uint32_t address, uint64_t t) const
{
    if (memory == AvrMemory::Flash)
        return part_->flash_poll;
    (void)address;
    // An EEPROM write passes through two phases with a polling value each. With an erase time of 0
    // the erase phase ends as it starts, and the writing value applies at once.
    return t < busy_.erase_end_ns ? part_->eeprom_poll_erasing : part_->eeprom_poll_writing;
}

// Works out the reply for the fourth byte from the first three alone, as it must be in the output
// register before that byte is clocked. When `handled` comes back false the returned value has no
// meaning and the reply stays the byte just received. Execution follows later in execute(), which
// only traces the reads.
uint8_t AvrTarget::read_byte4(uint64_t t, bool& handled)
{
    handled = false;
    if (!enabled_)
        return 0;
    const uint8_t b1 = bytes_[0], b2 = bytes_[1], b3 = bytes_[2];
    const bool mega = part_->mega_instructions;
    const bool busy_now = busy_at(t);
    // A classic part with both lock bits programmed stops answering its
    // memories: the reply stays the byte just received.
    const bool classic_silent = !mega && fully_locked();
    const bool mega_unverifiable = mega && fully_locked();

    const bool memory_read = b1 == 0x20 || b1 == 0x28 || b1 == 0xA0;
    // The signature shares the silence of a locked classic part. On a locked mega only the memory
    // reads are withheld and the signature still answers.
    if (memory_read || b1 == 0x30) {
        if (classic_silent)
            return 0;
        handled = true;
    }
    if (memory_read && mega_unverifiable) {
        // For the Echo answer this takes back the `handled` set above, so the 0xFF is not used.
        handled = locked_read_answer == LockedReadAnswer::AllOnes;
        return 0xFF;
    }
    if (b1 == 0x20 || b1 == 0x28) {
        const uint32_t a = flash_word() * 2 + (b1 == 0x28 ? 1 : 0);
        // The write has already changed flash_, so without this test the new data would be
        // readable before the busy time is over. Chip Erase and fuse writes leave `memory` at its
        // default, Flash, and must be excluded by their own flags.
        if (busy_now && busy_.memory == AvrMemory::Flash && !busy_.chip_erase &&
            !busy_.fuse_or_lock) {
            // The whole page being written reads 0xFF until the end; addresses outside it read the
            // array as usual.
            if (busy_.page && a >= busy_.page_first && a <= busy_.page_last)
                return 0xFF;
            if (!busy_.page && a == busy_.address)
                return poll_value(AvrMemory::Flash, a, t);
        }
        return flash_[a];
    }
    if (b1 == 0xA0) {
        const uint32_t a = address_of(bytes_) % part_->eeprom_bytes;
        // A page write hides each address of its page, loaded or not; a byte write hides just its
        // own address.
        const bool written = busy_.page ? a >= busy_.page_first && a <= busy_.page_last : a == busy_.address;
        if (busy_now && busy_.memory == AvrMemory::Eeprom && !busy_.chip_erase && !busy_.fuse_or_lock && written)
            return poll_value(AvrMemory::Eeprom, a, t);
        return eeprom_[a];
    }
    if (b1 == 0x30) {
        const unsigned index = b3 & 0x03;
        // Two address bits count, but there are three signature bytes, so index 3 reads 0xFF.
        return index < 3 ? part_->signature[index] : 0xFF;
    }
    if (b1 == 0x38 && part_->calibration_bytes > 0) {
        handled = true;
        // Only the address bits of the bytes the part has count.
        return calibration_[b3 % part_->calibration_bytes];
    }
    if (b1 == 0x58) {
        const uint8_t lb1 = lock1_programmed() ? 0 : 1;
        const uint8_t lb2 = lock2_programmed() ? 0 : 1;
        switch (part_->lock_read) {
        case LockReadFormat::None: return 0;
        case LockReadFormat::Classic12S: {
            handled = true;
            // SPIEN (bit 5) is programmed on every part that answers here;
            // bit 0 is RCEN or FSTRT on the parts that have one.
            bool bit0_programmed = false;
            if (part_->has_rcen)
                bit0_programmed = rcen_programmed_ != 0;
            else if (part_->classic_fuses == ClassicFuses::Fstrt)
                bit0_programmed = fstrt_programmed_ != 0;
            // 0x1E sets bits 1 to 4 and leaves bit 5 at 0. With nothing else programmed the answer
            // is 0xDF; with both lock bits and the bit 0 fuse programmed it is 0x1E.
            return static_cast<uint8_t>((lb1 << 7) | (lb2 << 6) | 0x1E |
                                        (bit0_programmed ? 0 : 1));
        }
        case LockReadFormat::Tiny21:
            handled = true;
            // 0xF9 leaves room for bits 1 and 2 only. LB1 programmed alone reads 0xFD, an unlocked
            // chip 0xFF.
            return static_cast<uint8_t>(0xF9 | (lb2 << 2) | (lb1 << 1));
        case LockReadFormat::Mega:
            handled = true;
            if (b2 == 0x08)
                return fuse_high_;
            // Bits 6 and 7 hold no lock bits and read as 1.
            return static_cast<uint8_t>(0xC0 | lock_bits_);
        }
        return 0;
    }
    if (b1 == 0x50) {
        if (mega) {
            handled = true;
            // Second byte 0x08 picks the extended fuse here, as it picks the high fuse under 0x58.
            if (b2 == 0x08)
                return part_->has_extended_fuse ? fuse_ext_ : 0xFF;
            return fuse_low_;
        }
        if (part_->classic_fuses == ClassicFuses::FuseByte ||
            part_->classic_fuses == ClassicFuses::LowBits) {
            handled = true;
            return fuse_low_;
        }
        return 0;
    }
    // Bit 0 is 1 while a write runs. Lock bits do not silence this answer, and with
    // write_never_finishes it stays 1.
    if (part_->has_poll_instruction && b1 == 0xF0) {
        handled = true;
        return busy_now ? 0x01 : 0x00;
    }
    return 0;
}

void AvrTarget::start_busy(BusyWrite w, uint64_t t, uint64_t duration_us, uint64_t erase_us)
{
    // There is a single busy_ slot. A finished lock or fuse write whose value has not been stored
    // yet would be lost when `w` replaces it, so it is settled first. Writes still running do not
    // get here, as execute_write turns new ones away.
    settle(t);
    const double f = faults_.busy_time_factor;
    w.active = true;
    w.start_ns = t;
    // Microseconds become nanoseconds, stretched by the fault factor: 4000 us at 1.5 ends
    // 6,000,000 ns after t. The erase time counts from the same start, so it is a part of the
    // duration and not added to it.
    w.end_ns = t + static_cast<uint64_t>(static_cast<double>(duration_us) * 1000.0 * f);
    w.erase_end_ns = t + static_cast<uint64_t>(static_cast<double>(erase_us) * 1000.0 * f);
    w.forever = faults_.write_never_finishes;
    busy_ = w;
}

void AvrTarget::program_flash_byte(uint32_t address, uint8_t value)
{
    uint8_t keep = 0;
    const auto& s = faults_.stuck_cell;
    // The address must already be within the memory; only the fault's own address is wrapped here.
    // Writing 0x5A over 0xFF with a stuck mask of 0x0F leaves 0x5F.
    if (s && s->memory == AvrMemory::Flash && s->byte_address % part_->flash_bytes == address)
        keep = s->mask;
    // FLASH cells only go from 1 to 0.
    flash_[address] = static_cast<uint8_t>(flash_[address] & (value | keep));
}

void AvrTarget::write_eeprom_byte(uint32_t address, uint8_t value)
{
    uint8_t keep = 0;
    const auto& s = faults_.stuck_cell;
    if (s && s->memory == AvrMemory::Eeprom && s->byte_address % part_->eeprom_bytes == address)
        keep = s->mask;
    // The write erases the byte first, so the result is the new value.
    eeprom_[address] = static_cast<uint8_t>(value | keep);
}

// C1 00 b data loads byte b of the EEPROM page buffer; C2 aH aL 00 writes
// the bytes loaded into the page the address falls in, in the EEPROM write
// time, and empties the buffer. Bytes not loaded keep their value.
void AvrTarget::execute_eeprom_page(uint64_t t)
{
    // Never 0 here, since execute_write lets C1 and C2 through only on parts with an EEPROM page;
    // the modulo operations rely on that.
    const uint32_t n = part_->eeprom_page_bytes;
    if (bytes_[0] == 0xC1) {
        // Loading only fills the buffer and starts no busy time; a second load of the same offset
        // replaces the first.
        eeprom_page_buffer_[bytes_[2] % n] = bytes_[3];
        trace_instruction(t, "Load EEPROM Memory Page");
        return;
    }
    const uint32_t a = address_of(bytes_) % part_->eeprom_bytes;
    // With 4-byte pages, address 10 falls in the page starting at 8.
    const uint32_t first = a - a % n;
    for (uint32_t i = 0; i < n; ++i)
        if (const auto& loaded = eeprom_page_buffer_[i])
            write_eeprom_byte(first + i, *loaded);
    eeprom_page_buffer_.assign(n, std::nullopt);
    BusyWrite w;
    w.memory = AvrMemory::Eeprom;
    w.page = true;
    w.page_first = first;
    w.page_last = first + n - 1;
    start_busy(w, t, part_->eeprom_write_us, part_->eeprom_erase_us);
    trace_instruction(t, "Write EEPROM Memory Page");
}

void AvrTarget::chip_erase(uint64_t t)
{
    // Every bit becomes 1, which a stuck cell allows too, so the fault needs no check here.
    std::fill(flash_.begin(), flash_.end(), 0xFF);
    bool keep_eeprom = false;
    // A negative eesave_fuse means no such fuse, and the EEPROM is erased. Otherwise 0 selects the
    // low fuse byte, any other value the high one, and a programmed (0) bit keeps the EEPROM.
    if (part_->eesave_fuse >= 0) {
        const uint8_t fuse = part_->eesave_fuse == 0 ? fuse_low_ : fuse_high_;
        keep_eeprom = (fuse & part_->eesave_mask) == 0;
    }
    if (!keep_eeprom)
        std::fill(eeprom_.begin(), eeprom_.end(), 0xFF);
    lock_bits_ = 0xFF;
    // Data loaded into the page buffers before the erase is dropped, so a page has to be loaded
    // after it.
    std::fill(page_buffer_.begin(), page_buffer_.end(), 0xFF);
    eeprom_page_buffer_.assign(eeprom_page_buffer_.size(), std::nullopt);
    BusyWrite w;
    w.chip_erase = true;
    start_busy(w, t, part_->chip_erase_us);
    // Clearing enabled_ stops read_byte4 from answering, and wait_reset_ makes execute() ignore
    // even Programming Enable.
    if (part_->reset_after_erase) {
        enabled_ = false;
        wait_reset_ = true;
    }
}

// Runs once all four bytes are in. The order of the tests matters: waiting for RESET beats
// everything, Programming Enable must come before the enabled_ check because it sets that flag,
// and whatever is not a read or address load goes on to execute_write.
void AvrTarget::execute(uint64_t t)
{
    const uint8_t b1 = bytes_[0], b2 = bytes_[1];
    if (wait_reset_) {
        trace_instruction(t, "ignored: waiting for RESET after Chip Erase");
        return;
    }
    if (b1 == 0xAC && b2 == 0x53) {
        // A lost RESET pin only prevents entering programming mode; a session already enabled goes
        // on.
        if (const std::string_view lost = reset_pin_lost(); !lost.empty() && !enabled_) {
            trace_instruction(t, ("ignored: " + std::string(lost)).c_str());
            return;
        }
        // Measured from the RESET fall to the start of this frame, not its end. With the default
        // 20 ms, a frame begun after 19.9 ms is ignored and has to be sent again.
        if (frame_start_ns_ - reset_fell_ns_ < enable_delay_ns_) {
            trace_instruction(t, "Programming Enable too early after RESET: ignored");
            return;
        }
        enabled_ = true;
        trace_instruction(t, "Programming Enable");
        return;
    }
    if (!enabled_) {
        trace_instruction(t, "ignored: not in programming mode");
        return;
    }
    switch (b1) {
    case 0x20: trace_instruction(t, "Read Program Memory low"); return;
    case 0x28: trace_instruction(t, "Read Program Memory high"); return;
    case 0xA0: trace_instruction(t, "Read EEPROM"); return;
    case 0x30: trace_instruction(t, "Read Signature Byte"); return;
    case 0x58: trace_instruction(t, "Read Lock bits"); return;
    case 0x50: trace_instruction(t, "Read Fuse bits"); return;
    case 0x4D:
        // Only the parts above 128 KB know it; the smaller ones take it for nothing.
        if (part_->flash_bytes <= kBytesPerFlashBlock)
            break;
        // Stays in force for later reads and writes: a value of 1 makes flash_word() address words
        // from 0x10000 up.
        extended_address_ = bytes_[2];
        char text[40];
        std::snprintf(text, sizeof text, "Load Extended Address Byte %u", extended_address_);
        trace_instruction(t, text);
        return;
    case 0xF0: trace_instruction(t, "Poll RDY/BSY"); return;
    case 0x38: trace_instruction(t, "Read Calibration Byte"); return;
    default: break;
    }
    execute_write(t);
}

// A fuse byte as written: the bits the part does not have stay 1, and SPIEN
// stays programmed whatever the write asked for.
uint8_t AvrTarget::fuse_as_written(int fuse, uint8_t value) const
{
    if (fuse == 0)
        value = static_cast<uint8_t>(value | part_->fuse_low_fixed_ones);
    if (fuse == 1)
        value = static_cast<uint8_t>(value | part_->fuse_high_fixed_ones);
    if (fuse == 2)
        value = static_cast<uint8_t>(value | part_->fuse_ext_fixed_ones);
    // Done last, so it wins over the fixed ones: with a mask of 0x20, a value of 0xFF is stored as
    // 0xDF.
    if (fuse == part_->spien_fuse)
        value = static_cast<uint8_t>(value & ~part_->spien_mask);
    return value;
}

void AvrTarget::execute_mega_fuse_or_lock(uint64_t t, bool programming_locked)
{
    const uint8_t b2 = bytes_[1], b4 = bytes_[3];
    const uint32_t us = part_->fuse_write_us;
    // The low five bits of the second byte do not matter. The lock state is not asked, so a chip
    // with one lock bit programmed can still be locked further.
    if ((b2 & 0xE0) == 0xE0) {
        // Lock bits only program; Chip Erase alone unprograms them. Bits the
        // part does not have stay 1.
        const uint8_t kept = static_cast<uint8_t>(~part_->lock_bits_present);
        // With lock_bits_present 0x3F, writing 0x3C to an erased chip gives 0xFF & (0x3C | 0xC0) =
        // 0xFC. The AND keeps bits programmed earlier at 0.
        write_cell(t, FuseCell::Locks, static_cast<uint8_t>(lock_bits_ & (b4 | kept)), us,
                   "Write Lock bits");
        return;
    }
    if (b2 == 0xA0 || b2 == 0xA8 || (b2 == 0xA4 && part_->has_extended_fuse)) {
        if (programming_locked) {
            ++ignored_writes_;
            trace_instruction(t, "ignored: fuses locked");
            return;
        }
        if (b2 == 0xA0)
            write_cell(t, FuseCell::Low, fuse_as_written(0, b4), us, "Write Fuse bits");
        else if (b2 == 0xA8)
            write_cell(t, FuseCell::High, fuse_as_written(1, b4), us, "Write Fuse High bits");
        else
            write_cell(t, FuseCell::Ext, fuse_as_written(2, b4), us, "Write Extended Fuse bits");
        return;
    }
    trace_instruction(t, "unknown instruction");
}

void AvrTarget::execute_classic_fuse_or_lock(uint64_t t)
{
    const uint8_t b2 = bytes_[1], b4 = bytes_[3];
    const uint32_t us = part_->eeprom_write_us;
    // Bits 1 and 2 of the second byte carry the lock bits, shifted one up from lock_bits_. 0xFD
    // programs LB1, 0xF9 both, and 0xFF neither, though it still takes the busy time.
    if ((b2 & 0xF9) == 0xF9) {
        // A cleared bit programs the lock bit; lock bits never unprogram.
        uint8_t programmed = 0;
        if ((b2 & 0x02) == 0)
            programmed |= 0x01;
        if ((b2 & 0x04) == 0)
            programmed |= 0x02;
        write_cell(t, FuseCell::Locks, static_cast<uint8_t>(lock_bits_ & ~programmed), us,
                   "Write Lock bits");
        return;
    }
    // Matches 0xBE and 0xBF. Both also fit the 0xA0 pattern further down, so this form is tested
    // first. The stored flag is 1 for programmed, the reverse of the lock and fuse bytes.
    const bool bit0_fuse = (b2 & 0xFE) == 0xBE;
    if (part_->has_rcen && bit0_fuse) {
        write_cell(t, FuseCell::Rcen, (b2 & 0x01) == 0, us, "Write RCEN");
        return;
    }
    if (part_->classic_fuses == ClassicFuses::Fstrt && bit0_fuse) {
        write_cell(t, FuseCell::Fstrt, (b2 & 0x01) == 0, us, "Write FSTRT");
        return;
    }
    if ((b2 & 0xE0) == 0xA0 && part_->classic_fuses == ClassicFuses::FuseByte) {
        write_cell(t, FuseCell::Low, fuse_as_written(0, b4), us, "Write Fuse bits");
        return;
    }
    // With fuse_low_ at 0xDF, a second byte of 0xB1 gives 0xC0 | 0x11 = 0xD1.
    if ((b2 & 0xE0) == 0xA0 && part_->classic_fuses == ClassicFuses::LowBits) {
        // Bits 4..0 come in byte 2; SPIEN (bit 5) is not written at all.
        const uint8_t bits = static_cast<uint8_t>((fuse_low_ & 0xE0) | (b2 & 0x1F));
        write_cell(t, FuseCell::Low, fuse_as_written(0, bits), us, "Write Fuse bits");
        return;
    }
    trace_instruction(t, "unknown instruction");
}

void AvrTarget::execute_write(uint64_t t)
{
    const uint8_t b1 = bytes_[0], b2 = bytes_[1], b3 = bytes_[2], b4 = bytes_[3];
    const bool mega = part_->mega_instructions;
    const bool eeprom_page = (b1 == 0xC1 || b1 == 0xC2) && part_->eeprom_page_bytes != 0;
    const bool is_write = b1 == 0xAC || b1 == 0x40 || b1 == 0x48 || b1 == 0x4C || b1 == 0xC0 || eeprom_page;
    if (!is_write) {
        trace_instruction(t, "unknown instruction");
        return;
    }
    // Nothing is queued: any write, page load or Chip Erase sent too early is dropped and counted.
    if (busy_at(t)) {
        ++ignored_writes_;
        trace_instruction(t, "ignored: busy");
        return;
    }
    // Lock mode 2 and 3 block every further programming of the memories.
    const bool programming_locked = classic_locked_any();

    if (b1 == 0xAC) {
        // Sits ahead of the lock check because a locked chip must still accept Chip Erase, which
        // is what unlocks it. Second bytes 0x80 to 0x9F all count.
        if ((b2 & 0xE0) == 0x80) {
            chip_erase(t);
            trace_instruction(t, "Chip Erase");
            return;
        }
        if (mega)
            execute_mega_fuse_or_lock(t, programming_locked);
        else
            execute_classic_fuse_or_lock(t);
        return;
    }

    if (programming_locked) {
        ++ignored_writes_;
        trace_instruction(t, "ignored: locked");
        return;
    }

    if (b1 == 0x40 || b1 == 0x48) {
        const uint32_t high = b1 == 0x48 ? 1 : 0;
        if (part_->page_mode()) {
            // Only the offset within the page matters here; the page itself comes with 0x4C. With
            // 32-word pages, a third byte of 0x25 and opcode 0x48 fill buffer byte 5 * 2 + 1 = 11.
            const uint32_t offset = b3 % part_->page_words;
            page_buffer_[offset * 2 + high] = b4;
            trace_instruction(t, "Load Program Memory Page");
            return;
        }
        const uint32_t a = flash_word() * 2 + high;
        // The array changes at once; read_byte4 hides the new byte behind the polling value until
        // the busy time ends.
        program_flash_byte(a, b4);
        BusyWrite w;
        w.memory = AvrMemory::Flash;
        w.address = a;
        start_busy(w, t, part_->flash_write_us);
        trace_instruction(t, "Write Program Memory");
        return;
    }
    if (b1 == 0x4C) {
        if (!part_->page_mode()) {
            trace_instruction(t, "unknown instruction");
            return;
        }
        const uint32_t word = flash_word();
        // Rounds down to the page and converts to bytes: word 71 with 32-word pages gives word 64,
        // byte 128. Buffer bytes never loaded are 0xFF and leave their cells as they were.
        const uint32_t first = (word - word % part_->page_words) * 2;
        for (std::size_t i = 0; i < page_buffer_.size(); ++i)
            program_flash_byte(first + static_cast<uint32_t>(i), page_buffer_[i]);
        // The page buffer is cleared once it has been programmed.
        std::fill(page_buffer_.begin(), page_buffer_.end(), 0xFF);
        BusyWrite w;
        w.memory = AvrMemory::Flash;
        w.page = true;
        w.page_first = first;
        w.page_last = first + static_cast<uint32_t>(page_buffer_.size()) - 1;
        start_busy(w, t, part_->flash_write_us);
        trace_instruction(t, "Write Program Memory Page");
        return;
    }
    // Placed after the busy and lock checks, so both page loads and page writes are refused on a
    // locked chip.
    if (eeprom_page) {
        execute_eeprom_page(t);
        return;
    }
    if (b1 == 0xC0) {
        // Addresses past the end wrap: with 512 bytes, 0x0203 writes byte 3.
        const uint32_t a = address_of(bytes_) % part_->eeprom_bytes;
        write_eeprom_byte(a, b4);
        BusyWrite w;
        w.memory = AvrMemory::Eeprom;
        w.address = a;
        // The erase time makes the polling value change partway through; FLASH writes pass none.
        start_busy(w, t, part_->eeprom_write_us, part_->eeprom_erase_us);
        trace_instruction(t, "Write EEPROM");
        return;
    }
}

} // namespace tavrik::sim
