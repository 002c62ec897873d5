// The digest of one command's port-access log: how many accesses, the
// virtual time at the end, a 64-bit hash of the whole log and one per block
// of accesses, and the first accesses in clear text. A recorded digest is
// kept as a small text file; comparing two says where they first differ.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bench/host/port_access_observer.h"

namespace tavrik::guard {

// Accesses per block hash, and how many accesses are kept as text.
inline constexpr uint64_t kBlockSize = 4096;
inline constexpr std::size_t kClearAccesses = 48;
// The start of the hashes (FNV-1a, 64 bits).
inline constexpr uint64_t kFnvOffset = 0xcbf29ce484222325u;

struct AccessDigest {
    std::string name;
    uint64_t accesses = 0;
    uint64_t end_ns = 0;
    uint64_t hash = 0;
    std::vector<uint64_t> block_hashes;
    std::vector<std::string> first;  // the first kClearAccesses accesses as text
    std::string shown;               // what the user saw (for the reader; not compared)

    bool operator==(const AccessDigest& o) const
    {
        return accesses == o.accesses && end_ns == o.end_ns && hash == o.hash &&
               block_hashes == o.block_hashes && first == o.first;
    }
};

// Builds the digest of the accesses it is told of; also keeps as text the
// `window_count` accesses from number `window_from` on (none by default).
class AccessLog final : public sim::PortAccessObserver {
public:
    AccessLog(uint64_t window_from = 0, std::size_t window_count = 0)
        : window_from_(window_from), window_count_(window_count)
    {
    }
    void parallel_access(const sim::ParallelAccess& access) override;
    void com_call(const sim::ComCallEvent& call) override;
    // The digest, with the clock's time at the end of the command.
    AccessDigest finish(uint64_t end_ns);
    // The accesses of the window, as text.
    const std::vector<std::string>& window() const { return window_; }

private:
    template <typename Event>
    void add(const Event& event, const uint8_t* bytes, std::size_t size);

    AccessDigest digest_;
    uint64_t hash_ = kFnvOffset;
    uint64_t block_hash_ = kFnvOffset;
    uint64_t window_from_;
    std::size_t window_count_;
    std::vector<std::string> window_;
};

// One access as the clear-text lines show it.
std::string access_text(const sim::ParallelAccess& access);
std::string access_text(const sim::ComCallEvent& call);

// The digest file's text and back (nullopt: not a digest file).
std::string digest_text(const AccessDigest& d);
std::optional<AccessDigest> parse_digest(const std::string& text);

// The first block whose hashes differ (nullopt: the shorter log's blocks are equal).
std::optional<std::size_t> first_differing_block(const AccessDigest& a, const AccessDigest& b);

// Empty when `replayed` equals `recorded`, else where and how they differ.
std::string difference(const AccessDigest& recorded, const AccessDigest& replayed);

} // namespace tavrik::guard
