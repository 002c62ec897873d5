/*
 * Condenses a run's port accesses and COM calls into a digest small enough to keep as a file, and
 * explains how two digests differ. Each event is packed into bytes that feed a hash of the whole
 * log and a hash of the current block; early events and those in a requested window are also kept
 * as text. Events must arrive in the order they happened, and finish closes the last block. The
 * digest then goes through digest_text and parse_digest to and from its file, and difference
 * narrows a mismatch down to an access or a block.
 */
#include "guard/runner/access_digest.h"

#include <cstdio>
#include <cstring>
#include <sstream>

namespace tavrik::guard {

namespace {

constexpr uint64_t kFnvPrime = 0x100000001b3u;

// Adds `bytes` to two hashes at once: their two chains of multiplications
// run side by side, which halves the time the guard spends on every access.
void fnv(uint64_t& hash, uint64_t& other, const uint8_t* bytes, std::size_t size)
{
    uint64_t a = hash, b = other;  // kept in registers, not stored after every byte
    for (std::size_t i = 0; i < size; ++i) {
        // The XOR comes before the multiplication, as in FNV-1a. Another order or prime would
        // change every hash and make the recorded digests useless.
        a = (a ^ bytes[i]) * kFnvPrime;
        b = (b ^ bytes[i]) * kFnvPrime;
    }
    hash = a;
    other = b;
}

// Appends `value` in little-endian order.
template <typename T>
uint8_t* put(uint8_t* out, T value)
{
    // Widening to 64 bits first lets one loop serve every field size: a two-byte 0x0378 becomes 78
    // 03 on any host. No bounds are checked, so the caller's buffer must have room for all its
    // fields.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        *out++ = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    return out;
}

std::string hex64(uint64_t v)
{
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

} // namespace

// The value gets one hex digit per four bits of width, so an 8-bit write of 5A to port 0378 at
// 1200 ns reads "out8 0378 5A @1200".
std::string access_text(const sim::ParallelAccess& a)
{
    char text[80];
    std::snprintf(text, sizeof text, "%s%u %04X %0*X%s @%llu",
                  a.direction == sim::PortDirection::Out ? "out" : "in", a.width_bits, a.port,
                  a.width_bits / 4, a.value, a.performed ? "" : " refused",
                  static_cast<unsigned long long>(a.time_ns));
    return text;
}

std::string access_text(const sim::ComCallEvent& c)
{
    std::string text = "COM" + std::to_string(c.port_number) + " " +
                       sim::ComCall{c.kind, c.escape, c.ok, c.time_ns}.name();
    if (c.kind == sim::ComCallKind::GetModemStatus) {
        char status[12];
        std::snprintf(status, sizeof status, " %04X", c.modem_status);
        text += status;
    }
    return text + (c.ok ? " ok" : " failed") + " @" + std::to_string(c.time_ns);
}

// Both kinds of event pass through here, so they share one numbering, starting at 0, and one pair
// of hashes.
template <typename Event>
void AccessLog::add(const Event& event, const uint8_t* bytes, std::size_t size)
{
    const uint64_t index = digest_.accesses;
    if (index < kClearAccesses)
        digest_.first.push_back(access_text(event));
    // The first test keeps the unsigned subtraction from wrapping. A window from 100 with a count
    // of 12 keeps accesses 100 to 111.
    if (index >= window_from_ && index - window_from_ < window_count_)
        window_.push_back(access_text(event));
    fnv(hash_, block_hash_, bytes, size);
    // Only the block hash starts over at a block's end; the hash of the whole log runs on.
    if (++digest_.accesses % kBlockSize == 0) {
        digest_.block_hashes.push_back(block_hash_);
        block_hash_ = kFnvOffset;
    }
}

void AccessLog::parallel_access(const sim::ParallelAccess& a)
{
    // Fields are packed one by one so that struct padding never reaches the hash. The leading 1
    // tells a parallel access from a COM call, which starts with 2; the order of the fields is
    // part of what the recorded hashes depend on.
    uint8_t bytes[20];
    uint8_t* p = put(bytes, uint8_t{1});
    p = put(p, static_cast<uint8_t>(a.direction));
    p = put(p, a.width_bits);
    p = put(p, static_cast<uint8_t>(a.performed));
    p = put(p, a.port);
    p = put(p, a.value);
    p = put(p, a.time_ns);
    add(a, bytes, static_cast<std::size_t>(p - bytes));
}

void AccessLog::com_call(const sim::ComCallEvent& c)
{
    uint8_t bytes[20];
    uint8_t* p = put(bytes, uint8_t{2});
    p = put(p, static_cast<uint8_t>(c.kind));
    p = put(p, static_cast<uint8_t>(c.port_number));
    p = put(p, static_cast<uint8_t>(c.escape));
    p = put(p, static_cast<uint8_t>(c.ok));
    p = put(p, c.modem_status);
    p = put(p, c.time_ns);
    add(c, bytes, static_cast<std::size_t>(p - bytes));
}

AccessDigest AccessLog::finish(uint64_t end_ns)
{
    // Works on a copy, so the log's own state stays as it is. With blocks of 100, 250 accesses
    // give a third hash for the last 50, while 200 give just two.
    AccessDigest d = digest_;
    if (d.accesses % kBlockSize != 0)
        d.block_hashes.push_back(block_hash_);
    d.end_ns = end_ns;
    d.hash = hash_;
    return d;
}

std::string digest_text(const AccessDigest& d)
{
    std::ostringstream out;
    out << "# The port accesses of one guarded command (tests/guard); written by guard-record.\n"
        << "case " << d.name << "\n"
        << "shown " << d.shown << "\n"
        << "accesses " << d.accesses << "\n"
        << "end_ns " << d.end_ns << "\n"
        << "hash " << hex64(d.hash) << "\n"
        << "block_size " << kBlockSize << "\n";
    for (std::size_t i = 0; i < d.block_hashes.size(); ++i)
        out << "block " << i << " " << hex64(d.block_hashes[i]) << "\n";
    for (std::size_t i = 0; i < d.first.size(); ++i)
        out << "access " << i << " " << d.first[i] << "\n";
    return out.str();
}

// Only the hash line is required. An unknown key, an unreadable number or another block size
// refuses the whole text, as block hashes of different sizes cannot be compared. Entries are taken
// in file order; their written index is not used.
std::optional<AccessDigest> parse_digest(const std::string& text)
{
    AccessDigest d;
    std::istringstream in(text);
    std::string line;
    bool has_hash = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto sp = line.find(' ');
        const std::string key = line.substr(0, sp);
        const std::string rest = sp == std::string::npos ? "" : line.substr(sp + 1);
        // "block I HASH" and "access I TEXT" carry their index first.
        const auto sp2 = rest.find(' ');
        const std::string after_index = sp2 == std::string::npos ? "" : rest.substr(sp2 + 1);
        try {
            if (key == "case")
                d.name = rest;
            else if (key == "shown")
                d.shown = rest;
            else if (key == "accesses")
                d.accesses = std::stoull(rest);
            else if (key == "end_ns")
                d.end_ns = std::stoull(rest);
            else if (key == "hash") {
                d.hash = std::stoull(rest, nullptr, 16);
                has_hash = true;
            } else if (key == "block_size") {
                if (std::stoull(rest) != kBlockSize)
                    return std::nullopt;
            } else if (key == "block")
                d.block_hashes.push_back(std::stoull(after_index, nullptr, 16));
            else if (key == "access")
                d.first.push_back(after_index);
            else
                return std::nullopt;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    if (!has_hash)
        return std::nullopt;
    return d;
}

// Looks only at blocks both logs have, so no result can also mean that one log is longer.
std::optional<std::size_t> first_differing_block(const AccessDigest& a, const AccessDigest& b)
{
    const std::size_t blocks = std::min(a.block_hashes.size(), b.block_hashes.size());
    for (std::size_t i = 0; i < blocks; ++i)
        if (a.block_hashes[i] != b.block_hashes[i])
            return i;
    return std::nullopt;
}

std::string difference(const AccessDigest& recorded, const AccessDigest& replayed)
{
    if (recorded == replayed)
        return "";
    std::ostringstream out;
    out << recorded.name
        << ": the port accesses differ from the recorded ones: " << recorded.accesses
        << " accesses recorded, " << replayed.accesses << " replayed; the command ended at "
        << recorded.end_ns << " ns recorded, " << replayed.end_ns << " ns replayed.";
    // The kept texts name the exact access, so they are tried before the block hashes. They
    // include the time, so an access that merely came later counts as different.
    for (std::size_t i = 0; i < std::min(recorded.first.size(), replayed.first.size()); ++i) {
        if (recorded.first[i] != replayed.first[i]) {
            out << "\nFirst difference at access " << i << ": recorded \"" << recorded.first[i]
                << "\", replayed \"" << replayed.first[i] << "\".";
            return out.str();
        }
    }
    if (const auto i = first_differing_block(recorded, replayed)) {
        out << "\nFirst differing block: " << *i << " (accesses " << *i * kBlockSize << " to "
            << (*i + 1) * kBlockSize - 1 << ").";
        return out.str();
    }
    if (recorded.accesses == replayed.accesses && recorded.hash == replayed.hash) {
        out << "\nEvery access is equal; only the time at the command's end differs.";
        return out.str();
    }
    // Logs of different length get here when the shorter one ends on a block boundary: with blocks
    // of 100, 200 against 250 accesses. For 150 against 250, the half-filled block 1 has already
    // been reported as differing.
    const std::size_t blocks = std::min(recorded.block_hashes.size(), replayed.block_hashes.size());
    out << "\nThe first " << blocks * kBlockSize
        << " accesses (the shorter log's blocks) are equal; one log goes on further.";
    return out.str();
}

} // namespace tavrik::guard
