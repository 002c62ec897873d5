// Line reading with a length limit for outside files read as lines: a line
// longer than the limit is consumed whole but handed over only as its first
// characters and marked too long, so that no reader keeps (or echoes) an
// arbitrarily long line.
#pragma once

#include <istream>
#include <string>

namespace tavrik {

enum class LineRead { Line, TooLong, End };

// The next line without its line feed, at most `max` characters of it.
LineRead read_bounded_line(std::istream& in, std::string& line, std::size_t max);

} // namespace tavrik
