// The layers check over the source folder: every #include line of every
// source file against the layer table.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "layers/layer_table.h"

namespace tavrik::test {

// One line "FILE:LINE: what is wrong" for every include the table does not
// allow and for every source file under no row. Build folders (those holding
// a CMakeCache.txt) and hidden folders are skipped.
std::vector<std::string> layer_faults(const std::filesystem::path& root, const LayerTable& table);

} // namespace tavrik::test
