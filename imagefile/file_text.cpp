#include "imagefile/file_text.h"

#include "platform/text_file.h"

namespace tavrik {

namespace {

constexpr char kEndMark = 0x1A;

// Appends bytes[from, to) with CR LF as LF.
void append_text(const std::string& bytes, std::size_t from, std::size_t to, std::string& out)
{
    for (std::size_t i = from; i < to; ++i) {
        if (bytes[i] == '\r' && i + 1 < to && bytes[i + 1] == '\n')
            continue;
        out.push_back(bytes[i]);
    }
}

} // namespace

// The rules of TextFile::get and read_on_past_end_mark, applied to bytes
// read whole, so that one reading serves the text and the binary formats.
void take_text_of_bytes(FileText& file)
{
    const std::string& bytes = file.bytes;
    const std::size_t mark = bytes.find(kEndMark);
    append_text(bytes, 0, mark == std::string::npos ? bytes.size() : mark, file.text);
    if (mark == std::string::npos || mark + 1 >= bytes.size())
        return;
    file.end_mark = true;
    append_text(bytes, mark + 1, bytes.size(), file.after_mark);
}

FileText read_file_text(const std::string& path)
{
    FileText out;
    TextFile file;
    out.opened = file.open(path, TextFile::Mode::Read);
    out.not_regular = file.refused_not_regular();
    if (out.opened) {
        file.read_all_bytes(out.bytes);
        take_text_of_bytes(out);
    }
    return out;
}

int TextCursor::get()
{
    const std::string& chars = past_mark_ ? file_.after_mark : file_.text;
    if (pos_ >= chars.size())
        return -1;
    return static_cast<unsigned char>(chars[pos_++]);
}

bool TextCursor::read_on_past_end_mark()
{
    if (past_mark_ || !file_.end_mark || pos_ < file_.text.size())
        return false;
    past_mark_ = true;
    pos_ = 0;
    return true;
}

} // namespace tavrik
