/*
 * Walks a source folder, reads the include directives of its C and C++ files and reports those the
 * layer table forbids. layer_faults first gathers and sorts the files, then finds each file's row,
 * turns quoted names into paths with resolve, and leaves the verdict to include_fault. The result
 * is a list of messages, empty when all is in order.
 */
#include "layers/source_tree.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

namespace tavrik::test {

namespace fs = std::filesystem;

namespace {

bool is_source(const fs::path& p)
{
    const auto ext = p.extension();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".c";
}

// Asked about folders found during the walk, not about the root itself, which is scanned even if
// it holds a CMakeCache.txt.
bool skipped_folder(const fs::path& dir)
{
    return dir.filename().string().starts_with('.') || fs::exists(dir / "CMakeCache.txt");
}

std::string read_text(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Where a quoted include lies, as the build's include folders find it: next
// to the including file, from the source folder, or from tests/ (the tests'
// and benchmarks' own include folder); a header the build writes from
// cmake/NAME.in is the generated row's. nullopt when it is none of these.
std::optional<std::string> resolve(const fs::path& root, const fs::path& file,
                                   const std::string& name)
{
    for (const fs::path& base : {file.parent_path(), root, root / "tests"}) {
        // Folding ".." matters for the row lookup: "../gui/view.h" included from portio/ must
        // become "gui/view.h", because "portio/../gui/view.h" would be matched to the row of
        // portio.
        const fs::path candidate = (base / name).lexically_normal();
        if (fs::is_regular_file(candidate))
            return candidate.lexically_relative(root).generic_string();
    }
    // Tried last, so a real file of the same name takes precedence over a template.
    if (fs::exists(root / "cmake" / (name + ".in")))
        return std::string(kGeneratedRow);
    return std::nullopt;
}

} // namespace

std::vector<std::string> layer_faults(const fs::path& root, const LayerTable& table)
{
    std::vector<std::string> faults;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        // Recursion has to be switched off before the iterator advances, since the increment is
        // what would enter the folder.
        if (it->is_directory() && skipped_folder(it->path()))
            it.disable_recursion_pending();
        else if (it->is_regular_file() && is_source(it->path()))
            files.push_back(it->path());
    }
    // Directory iteration has no specified order; sorting makes the report the same on each run.
    std::sort(files.begin(), files.end());

    for (const auto& file : files) {
        const std::string path = file.lexically_relative(root).generic_string();
        const LayerRow* row = table.row_of(path);
        if (!row) {
            faults.push_back(path + ": no row of the layer table covers this folder; add one");
            continue;
        }
        for (const auto& include : include_lines(read_text(file))) {
            const std::string where = path + ":" + std::to_string(include.line) + ": ";
            std::optional<std::string> included_row;
            // A name in angle brackets is not looked up, so included_row stays empty and
            // include_fault treats it as a header from outside the project.
            if (!include.angle) {
                const auto found = resolve(root, file, include.name);
                if (!found) {
                    faults.push_back(where + "\"" + include.name + "\" is no file of the source folder");
                    continue;
                }
                // resolve returns either a path or the generated marker, and the marker must be
                // recognised before row_of, which would find no row for it.
                const LayerRow* target = *found == kGeneratedRow ? nullptr : table.row_of(*found);
                if (*found != kGeneratedRow && !target) {
                    faults.push_back(where + "\"" + include.name + "\" lies under no row of the layer table");
                    continue;
                }
                included_row = target ? target->folder : std::string(kGeneratedRow);
            }
            if (auto fault = include_fault(*row, include, included_row))
                faults.push_back(where + *fault);
        }
    }
    return faults;
}

} // namespace tavrik::test
