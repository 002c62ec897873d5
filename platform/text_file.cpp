/*
 * Does the line-end translation itself on a binary C stream, so the stored bytes do not depend on
 * the host. Everything passes through get and put one character at a time, and both call switch_to
 * before touching the stream. Once get has met the end, it keeps returning -1 until a seek or a
 * new open.
 */
#include "platform/text_file.h"

#include <filesystem>
#include <system_error>

namespace tavrik {

namespace {

bool write_protected(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    auto st = fs::status(path, ec);
    // A missing file or failed query counts as unprotected, which leaves the verdict to fopen.
    if (ec || !fs::exists(st))
        return false;
    auto p = st.permissions();
    auto w = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (p & w) == fs::perms::none;
}

} // namespace

bool TextFile::open(const std::string& path, Mode mode)
{
    close();
    const char* m = "rb";
    switch (mode) {
    case Mode::Read: m = "rb"; break;
    case Mode::Update: m = "r+b"; break;
    case Mode::Write: m = "wb"; break;
    case Mode::CreateUpdate: m = "w+b"; break;
    }
    if (mode != Mode::Read && write_protected(path))
        return false;
    f_ = std::fopen(path.c_str(), m);
    writing_ = false;
    eof_ = false;
    return f_ != nullptr;
}

void TextFile::close()
{
    if (f_) {
        std::fclose(f_);
        f_ = nullptr;
    }
}

void TextFile::switch_to(bool writing)
{
    if (writing != writing_) {
        // C requires a positioning call between reading and writing on an update stream; a seek by
        // zero meets that without moving.
        std::fseek(f_, 0, SEEK_CUR);
        writing_ = writing;
    }
}

int TextFile::get()
{
    if (!f_ || eof_)
        return -1;
    switch_to(false);
    int c = std::fgetc(f_);
    if (c == EOF || c == 0x1A) {
        eof_ = true;
        return -1;
    }
    if (c == '\r') {
        int next = std::fgetc(f_);
        if (next == '\n')
            return '\n';
        // A lone CR is returned as itself, so the byte read ahead has to go back for the next
        // call.
        if (next != EOF)
            std::ungetc(next, f_);
    }
    return c;
}

bool TextFile::put(char c)
{
    if (!f_)
        return false;
    switch_to(true);
    if (c == '\n' && std::fputc('\r', f_) == EOF)
        return false;
    return std::fputc(static_cast<unsigned char>(c), f_) != EOF;
}

bool TextFile::write(std::string_view text)
{
    for (char c : text)
        if (!put(c))
            return false;
    return true;
}

bool TextFile::seek(long offset)
{
    if (!f_)
        return false;
    eof_ = false;
    bool ok = std::fseek(f_, offset, SEEK_SET) == 0;
    writing_ = false;
    return ok;
}

bool TextFile::read_line(std::string& out, std::size_t max)
{
    out.clear();
    // `max` counts translated characters, so CR LF takes one place. A longer line arrives in
    // pieces, and only the last ends in a line feed.
    while (out.size() < max) {
        int c = get();
        if (c < 0)
            break;
        out.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    return !out.empty();
}

} // namespace tavrik
