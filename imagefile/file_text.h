// A file read once: its characters as the programs' text-mode reader hands
// them (CR LF as LF, reading ended by a ^Z), and what stands after a ^Z, so
// that every reading of the file works on one copy taken by one open.
#pragma once

#include <string>

namespace tavrik {

struct FileText {
    bool opened = false;
    // The name is not a regular file (FIFO, device, folder) and was not opened.
    bool not_regular = false;
    std::string text;        // up to the end of the file or the first ^Z
    bool end_mark = false;   // reading ended at a ^Z with bytes after it
    std::string after_mark;  // those bytes, later ^Z included, as text
    std::string bytes;       // the whole file as it stands, for the binary formats
};

// The characters of `bytes` by the text-mode rules into `file`.
void take_text_of_bytes(FileText& file);

// Opens `path` once and reads all of it.
FileText read_file_text(const std::string& path);

// Reads a FileText as a TextFile reads its file: get() gives the characters,
// -1 at the end, which a ^Z makes too; read_on_past_end_mark() then goes on
// past it (for a look at what a reader would miss).
class TextCursor {
public:
    explicit TextCursor(const FileText& file) : file_(file) {}

    int get();
    bool read_on_past_end_mark();

private:
    const FileText& file_;
    std::size_t pos_ = 0;
    bool past_mark_ = false;
};

} // namespace tavrik
