// A buffered file stream with the text-mode rules the programs' files follow
// on every host: a line feed written is stored as CR LF, CR LF reads as one
// line feed, and a byte 0x1A ends the file on reading. Offsets are byte
// offsets from the start of the file.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tavrik {

class TextFile {
public:
    enum class Mode {
        Read,          // "r": existing file, reading
        Update,        // "r+": existing file, reading and writing
        Write,         // "w": created or emptied, writing
        CreateUpdate,  // "w+": created or emptied, reading and writing
    };

    TextFile() = default;
    TextFile(const std::string& path, Mode mode) { open(path, mode); }
    ~TextFile() { close(); }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // A file without any write permission counts as read-only for the
    // modes that write, whoever runs the program (as a read-only file
    // attribute does).
    bool open(const std::string& path, Mode mode);
    void close();
    bool is_open() const { return f_ != nullptr; }

    // Next character (0..255) or -1 at the end of the file.
    int get();
    // Writes one character; '\n' becomes CR LF.
    bool put(char c);
    bool write(std::string_view text);
    // Positions at `offset` bytes from the start.
    bool seek(long offset);
    // Reads up to `max` characters, stopping after a line feed (the role of
    // fgets). Returns false when nothing could be read.
    bool read_line(std::string& out, std::size_t max);

private:
    void switch_to(bool writing);

    std::FILE* f_ = nullptr;
    bool writing_ = false;
    bool eof_ = false;
};

} // namespace tavrik
