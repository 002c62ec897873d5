/*
 * Derives where a case's digest is kept: an absolute logs folder under the source folder, and the
 * case's name plus ".txt".
 */
#include "guard/runner/guard_files.h"

#include "support/temp_dir.h"

namespace tavrik::guard {

std::filesystem::path guard_log_folder()
{
    return std::filesystem::absolute(test::source_dir() / "tests" / "guard" / "logs");
}

std::filesystem::path digest_path(const std::filesystem::path& folder, const GuardCase& c)
{
    return folder / (c.name() + ".txt");
}

} // namespace tavrik::guard
