#include "imagefile/file_text.h"

#include "platform/text_file.h"

namespace tavrik {

namespace {

// Takes the characters of `file` through the text rules of TextFile.
void read_all(TextFile& file, FileText& out)
{
    for (int c = file.get(); c >= 0; c = file.get())
        out.text.push_back(static_cast<char>(c));
    if (!file.read_on_past_end_mark())
        return;
    out.end_mark = true;
    for (int c = file.get(); c >= 0; c = file.get())
        out.after_mark.push_back(static_cast<char>(c));
}

} // namespace

FileText read_file_text(const std::string& path)
{
    FileText out;
    TextFile file;
    out.opened = file.open(path, TextFile::Mode::Read);
    out.not_regular = file.refused_not_regular();
    if (out.opened)
        read_all(file, out);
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
