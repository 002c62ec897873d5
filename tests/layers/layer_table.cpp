/*
 * Parses a text table of folders and what each may include, finds the row that governs a path,
 * extracts include directives from source text and judges one include against one row. A caller
 * parses the table first, then looks up a file's row with row_of, collects its directives with
 * include_lines and passes them one by one to include_fault, along with the name of the row the
 * included file falls under. Problems come back as text, and no file is opened here.
 */
#include "layers/layer_table.h"

#include <algorithm>
#include <iterator>
#include <sstream>

namespace tavrik::test {

namespace {

std::vector<std::string> words(std::string_view line)
{
    std::istringstream in{std::string(line)};
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// The character after the prefix must be a slash, so "portio" covers "portio/link.h" but not
// "portiox/a.h". The size comparison has to come first: it keeps the index in range when path and
// folder are equal.
bool in_folder(std::string_view path, std::string_view folder)
{
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : " ") + n;
    return out.empty() ? "nothing but its own files" : out;
}

// The headers of the C++20 standard library, and those of C++23 a newer
// compiler offers.
constexpr std::string_view kStandardHeaders[] = {
    "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "cassert", "cctype",
    "cerrno", "cfenv", "cfloat", "charconv", "chrono", "cinttypes", "climits", "clocale",
    "cmath", "codecvt", "compare", "complex", "concepts", "condition_variable", "coroutine",
    "csetjmp", "csignal", "cstdarg", "cstddef", "cstdint", "cstdio", "cstdlib", "cstring",
    "ctime", "cuchar", "cwchar", "cwctype", "deque", "exception", "execution", "expected",
    "filesystem", "flat_map", "flat_set", "format", "forward_list", "fstream", "functional",
    "future", "generator", "initializer_list", "iomanip", "ios", "iosfwd", "iostream",
    "istream", "iterator", "latch", "limits", "list", "locale", "map", "mdspan", "memory",
    "memory_resource", "mutex", "new", "numbers", "numeric", "optional", "ostream", "print",
    "queue", "random", "ranges", "ratio", "regex", "scoped_allocator", "semaphore", "set",
    "shared_mutex", "source_location", "span", "spanstream", "sstream", "stack", "stacktrace",
    "stdexcept", "stdfloat", "stop_token", "streambuf", "string", "string_view", "syncstream",
    "system_error", "thread", "tuple", "type_traits", "typeindex", "typeinfo", "unordered_map",
    "unordered_set", "utility", "valarray", "variant", "vector", "version"};

} // namespace

LayerTable LayerTable::parse(std::string_view text, std::vector<std::string>& errors)
{
    LayerTable table;
    std::istringstream in{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in the table's text.
        ++number;
        auto w = words(line);
        if (w.empty() || w[0].starts_with('#'))
            continue;
        // Two words are enough: a row that lists nothing more may include just its own folder. A
        // rejected row is not stored, so other rows that name its folder are reported as well by
        // the check further down.
        if (w.size() < 2 || (w[1] != "std" && w[1] != "any")) {
            errors.push_back("line " + std::to_string(number) +
                             ": a row is FOLDER, then std or any, then what it may include");
            continue;
        }
        LayerRow row;
        row.folder = w[0];
        row.standard_headers_only = w[1] == "std";
        for (std::size_t i = 2; i < w.size(); ++i) {
            if (w[i] == "*")
                row.may_include_every_row = true;
            else
                row.may_include.push_back(w[i]);
        }
        table.rows_.push_back(std::move(row));
    }
    // Names are checked once the whole text is read, so a row may refer to one that stands below
    // it.
    for (const auto& row : table.rows_)
        for (const auto& name : row.may_include)
            if (name != kGeneratedRow &&
                std::none_of(table.rows_.begin(), table.rows_.end(),
                             [&](const LayerRow& r) { return r.folder == name; }))
                errors.push_back(row.folder + " may include '" + name + "', which has no row");
    return table;
}

// The result points into rows_, so it must not be used after the table is gone.
const LayerRow* LayerTable::row_of(std::string_view path) const
{
    const LayerRow* best = nullptr;
    // The order of rows does not matter: "platform/linux/kernel.h" matches both "platform" and
    // "platform/linux", and the longer folder wins. Of two rows with the same folder the first is
    // kept.
    for (const auto& row : rows_)
        if (in_folder(path, row.folder) && (!best || row.folder.size() > best->folder.size()))
            best = &row;
    return best;
}

std::vector<IncludeLine> include_lines(std::string_view source)
{
    std::vector<IncludeLine> out;
    std::istringstream in{std::string(source)};
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // A view into the current line, cut from the front as parts are recognised. It is valid
        // for this pass of the loop only, which is why the name is copied into a string at the
        // end.
        std::string_view s = line;
        auto skip_blanks = [&] {
            while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
                s.remove_prefix(1);
        };
        skip_blanks();
        if (!s.starts_with('#'))
            continue;
        s.remove_prefix(1);
        skip_blanks();
        if (!s.starts_with("include"))
            continue;
        s.remove_prefix(7);
        skip_blanks();
        // Drops directives that name their header through a macro, and also words that merely
        // begin with "include".
        if (s.empty() || (s.front() != '<' && s.front() != '"'))
            continue;
        const char close = s.front() == '<' ? '>' : '"';
        // The search starts behind the opening delimiter, which for quotes is the same character
        // as the closing one. In "a.h" with its quotes the end is at 4, and three characters from
        // position 1 give the name.
        const auto end = s.find(close, 1);
        if (end == std::string_view::npos)
            continue;
        out.push_back({number, close == '>', std::string(s.substr(1, end - 1))});
    }
    return out;
}

bool is_standard_header(std::string_view name)
{
    return std::find(std::begin(kStandardHeaders), std::end(kStandardHeaders), name) !=
           std::end(kStandardHeaders);
}

std::optional<std::string> include_fault(const LayerRow& row, const IncludeLine& include,
                                         std::optional<std::string_view> included_row)
{
    // No row means a header in angle brackets, which only a std row restricts.
    if (!included_row) {
        if (row.standard_headers_only && !is_standard_header(include.name))
            return "<" + include.name + "> is not a header of the C++ standard library; " +
                   row.folder + " is portable and includes no Qt, POSIX or Windows header";
        return std::nullopt;
    }
    // Row names are compared whole: permission for "platform" does not extend to "platform/linux",
    // which needs its own entry.
    if (*included_row == row.folder || row.may_include_every_row ||
        std::find(row.may_include.begin(), row.may_include.end(), *included_row) !=
            row.may_include.end())
        return std::nullopt;
    return "\"" + include.name + "\" belongs to " + std::string(*included_row) + ", which " +
           row.folder + " may not include (" + row.folder +
           " may include: " + joined(row.may_include) + ")";
}

} // namespace tavrik::test
