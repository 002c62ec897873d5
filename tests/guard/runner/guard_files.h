// Where the recorded digests live: one file a case in tests/guard/logs.
#pragma once

#include <filesystem>

#include "guard/runner/guard_cases.h"

namespace tavrik::guard {

// tests/guard/logs in the source folder.
std::filesystem::path guard_log_folder();
std::filesystem::path digest_path(const std::filesystem::path& folder, const GuardCase& c);

} // namespace tavrik::guard
