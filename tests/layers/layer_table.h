// The table of allowed include directions (layers.txt) and the check of one
// #include line against it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik::test {

struct LayerRow {
    std::string folder;                    // "platform/linux"
    bool standard_headers_only = false;    // HEADERS column "std"
    bool may_include_every_row = false;    // "*" in MAY-INCLUDE
    std::vector<std::string> may_include;  // other rows' names, "generated"
};

class LayerTable {
public:
    // Reads the table's text; every line it cannot read is added to `errors`.
    static LayerTable parse(std::string_view text, std::vector<std::string>& errors);

    // The row of the longest folder `path` (relative to the source folder,
    // with '/') starts with; nullptr when none does.
    const LayerRow* row_of(std::string_view path) const;

    const std::vector<LayerRow>& rows() const { return rows_; }

private:
    std::vector<LayerRow> rows_;
};

// One #include line of a source file.
struct IncludeLine {
    int line = 0;
    bool angle = false;  // <name> rather than "name"
    std::string name;
};

// Every #include line of a source text, in order.
std::vector<IncludeLine> include_lines(std::string_view source);

// Whether `name` is a header of the C++ standard library.
bool is_standard_header(std::string_view name);

// Name of the pseudo row of the headers the build writes.
inline constexpr std::string_view kGeneratedRow = "generated";

// What is wrong with the file `row` covers including `include`, whose project
// file belongs to `included_row` (kGeneratedRow for a written header, nullopt
// for a header in angle brackets); nullopt when the include is allowed.
std::optional<std::string> include_fault(const LayerRow& row, const IncludeLine& include,
                                         std::optional<std::string_view> included_row);

} // namespace tavrik::test
