#include "image/hex_input.h"

namespace tavrik {

namespace {

constexpr int kNoChar = -1;

// A byte 0xFF counts as the end of the file, as the end itself does.
int next_char(TextFile& file)
{
    const int c = file.get();
    return c == 0xFF ? kNoChar : c;
}

} // namespace

int read_text_line(AvrState& s, TextFile& file, bool unended_last_line)
{
    auto& buf = s.LineBuffer;
    // The last place is kept for the terminator; characters beyond it are
    // read and dropped, so a long line is cut and the next line starts right.
    const std::size_t room = buf.size() - 1;
    std::size_t len = 0;
    buf[0] = '\0';

    int c = next_char(file);
    if (c == kNoChar || c == '\0')
        return -1;
    if (c == '\r')
        return 0;
    for (;;) {
        if (c == '\n')
            break;
        if (len < room)
            buf[len++] = static_cast<char>(c);
        c = next_char(file);
        if (c == kNoChar) {
            if (unended_last_line)
                break;
            // A last line without a line end is not handed over.
            buf[0] = '\0';
            return -1;
        }
        if (c == '\r')
            break;
    }
    buf[len] = '\0';
    return 0;
}

} // namespace tavrik
