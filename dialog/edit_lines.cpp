/*
 * Finds lines in a text by scanning for CR LF pairs from its start on each call, keeping no index
 * between calls.
 */
#include "dialog/edit_lines.h"

namespace tavrik {

namespace {
const std::string kLineBreak = "\r\n";
}

std::size_t edit_line_count(const std::string& text)
{
    // Counting starts at 1 because breaks separate lines: "a\r\n" has one break and two lines.
    std::size_t n = 1;
    for (std::size_t p = text.find(kLineBreak); p != std::string::npos;
         p = text.find(kLineBreak, p + 2))
        ++n;
    return n;
}

std::string edit_line(const std::string& text, std::size_t index)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t br = text.find(kLineBreak, start);
        if (br == std::string::npos)
            return {};
        start = br + 2;
    }
    const std::size_t end = text.find(kLineBreak, start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::size_t edit_line_from_char(const std::string& text, std::size_t pos)
{
    std::size_t line = 0;
    for (std::size_t p = text.find(kLineBreak); p != std::string::npos && p + 2 <= pos;
         p = text.find(kLineBreak, p + 2))
        ++line;
    return line;
}

} // namespace tavrik
