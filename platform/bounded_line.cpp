#include "platform/bounded_line.h"

namespace tavrik {

LineRead read_bounded_line(std::istream& in, std::string& line, std::size_t max)
{
    line.clear();
    bool any = false;
    bool too_long = false;
    for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
        any = true;
        if (c == '\n')
            break;
        if (line.size() < max)
            line.push_back(static_cast<char>(c));
        else
            too_long = true;
    }
    if (!any)
        return LineRead::End;
    return too_long ? LineRead::TooLong : LineRead::Line;
}

} // namespace tavrik
