// The line queries of a multi-line edit box over its text. Lines end in
// CR LF, and character positions count both, as the box reports them; a
// text that ends in CR LF has one empty line after it.
#pragma once

#include <cstddef>
#include <string>

namespace tavrik {

// The number of lines (at least 1).
std::size_t edit_line_count(const std::string& text);
// Line `index` without its line break; empty beyond the last line.
std::string edit_line(const std::string& text, std::size_t index);
// The index of the line that holds character position `pos` (a position
// past the end belongs to the last line).
std::size_t edit_line_from_char(const std::string& text, std::size_t pos);

} // namespace tavrik
