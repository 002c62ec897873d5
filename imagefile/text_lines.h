// The line reader of the image files: lines end at LF, CR LF or a lone CR;
// a byte 0xFF ends the file as its end does; a line that begins with NUL ends
// the reading, and a NUL inside a line ends the line's text.
#pragma once

#include <cstring>
#include <string>

#include "imagefile/file_text.h"

namespace tavrik {

// Characters of a line that are kept; the rest of a longer line is read and
// dropped, so that the next line starts right.
inline constexpr std::size_t kLineRoom = 521;

// Reads the next line into `line`; false at the end. A last line without a
// line end is handed over only with `unended_last_line` (the last line of a
// readback dump has none). `next` gives the characters, -1 at the end.
template <class NextChar>
bool read_line_with(NextChar&& next, std::string& line, bool unended_last_line)
{
    auto next_char = [&next] {
        const int c = next();
        return c == 0xFF ? -1 : c;
    };
    line.clear();
    int c = next_char();
    if (c < 0 || c == '\0')
        return false;
    if (c == '\r')
        return true;
    for (;;) {
        if (c == '\n')
            break;
        if (line.size() < kLineRoom)
            line.push_back(static_cast<char>(c));
        c = next_char();
        if (c < 0) {
            if (unended_last_line)
                break;
            line.clear();
            return false;
        }
        if (c == '\r')
            break;
    }
    line.resize(std::strlen(line.c_str()));
    return true;
}

inline bool read_text_line(TextCursor& in, std::string& line, bool unended_last_line = false)
{
    return read_line_with([&in] { return in.get(); }, line, unended_last_line);
}

} // namespace tavrik
