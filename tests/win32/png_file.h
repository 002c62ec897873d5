// A minimal PNG writer (8-bit RGB, stored deflate blocks) for the
// screenshots the Windows tests keep.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrik::drive {

// `rgb`: rows from the top, 3 bytes a pixel. False when the file cannot be written.
bool write_png(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

} // namespace tavrik::drive
