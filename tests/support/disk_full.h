// A full disk for the duration of a test: the files the program writes take
// `bytes_left` more bytes, then their writes are lost and closing them fails.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/text_file.h"

namespace tavrik::test {

class DiskFull {
public:
    explicit DiskFull(std::size_t bytes_left = 0) { limit_disk_space(bytes_left); }
    ~DiskFull() { limit_disk_space(std::nullopt); }
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;
};

} // namespace tavrik::test
