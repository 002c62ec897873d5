// A buffered file stream with the text-mode rules the programs' files follow
// on every host: a line feed written is stored as CR LF, CR LF reads as one
// line feed, and a byte 0x1A ends the file on reading. Offsets are byte
// offsets from the start of the file.
//
// Every file the programs touch comes from outside, so the layer refuses a
// name that is not a regular file (a FIFO would block the open forever, a
// device or a folder is no file of ours) and tracks every write, so that a
// failure that only shows when the data leaves the buffer (a full disk) is
// still seen by close().
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

// What is found under a name: nothing, a regular file (symlinks followed),
// or something else (FIFO, device, folder, socket).
enum class FileKind { Missing, Regular, Other };
FileKind file_kind(const std::string& path);

// Whether `path` is a regular file this program may read, found without
// opening it (a look at the file leaves its one reading to the command).
bool readable_file(const std::string& path);

// Whether `path` is something a stream of the program's own may create or
// empty and write: missing or a regular file. A FIFO there would block the
// open for ever, a device or a folder is no file of the program's. The
// look is an open for writing (so a regular file is emptied).
bool writable_as_file(const std::string& path);

// The line a refusal adds when the file `name` is not a regular file.
std::string not_regular_file_text(const std::string& name);

// Writes what the stream holds to the file and has the system put the file's
// data on the disk (fsync; _commit on Windows), so that a rename after it
// never names a file a power cut left empty. False when either fails.
bool flush_to_disk(std::FILE* f);
// Has the system put the folder's entries (the renames done in it) on the
// disk. POSIX only; elsewhere, or when the folder cannot be opened, nothing.
void sync_folder(const std::string& folder);

// A file as the system knows it, whatever its names.
struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool known = false;
};

// Renames `from` over `to` when `from` still names the file `written` (not a
// link or another file put in its place since), and checks that `to` names
// it afterwards: a link that took its place in between is taken away again.
// False when anything is not as it should be. Where the system has no
// identities, a plain rename of a regular file.
bool rename_written(const std::string& from, const std::string& to, const FileIdentity& written);

class TextFile {
public:
    enum class Mode {
        Read,          // "r": existing file, reading
        Update,        // "r+": existing file, reading and writing
        Write,         // "w": created or emptied, writing
        CreateUpdate,  // "w+": created or emptied, reading and writing
        Fresh,         // a scratch file made anew for writing: see open()
    };

    TextFile() = default;
    TextFile(const std::string& path, Mode mode) { open(path, mode); }
    ~TextFile() { close(); }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // A file without any write permission counts as read-only for the
    // modes that write, whoever runs the program (as a read-only file
    // attribute does). A name that is not a regular file is refused.
    // Fresh is for the program's own scratch and temporary names: a file or
    // a link left under the name goes first (a read-only file stays and
    // refuses), then the name is created new (O_CREAT|O_EXCL|O_NOFOLLOW,
    // CREATE_NEW on Windows), so that nothing is ever written where a link
    // points or into a file someone else put there.
    bool open(const std::string& path, Mode mode);
    // True when every write since the open reached the file and the file
    // was closed without error; false also when nothing was open.
    bool close();
    bool is_open() const { return f_ != nullptr; }
    // The last open failed because the name is not a regular file.
    bool refused_not_regular() const { return not_regular_; }
    // No write has failed so far (a failure inside the buffer shows at close).
    bool good() const { return !failed_; }
    // Puts everything written so far on the disk (flush_to_disk); a failure
    // counts as a failed write. False when nothing is open or a write failed.
    bool sync();
    // The open file's identity (device and inode; nothing where the system
    // has none), for rename_written.
    FileIdentity identity() const;

    // Next character (0..255) or -1 at the end of the file. A ^Z (0x1A)
    // ends a text file as for DOS-made files.
    int get();
    // After get() ended at a ^Z with bytes after it: true, and get() reads on
    // past it and every later ^Z (for a look at what a reader would miss).
    bool read_on_past_end_mark();
    // Reads the rest of the file as it stands, without the text-mode rules.
    bool read_all_bytes(std::string& out);
    // Writes one character; '\n' becomes CR LF.
    bool put(char c);
    bool write(std::string_view text);
    // Writes the bytes as they are, without the text-mode rules.
    bool write_bytes(std::string_view bytes);
    // Positions at `offset` bytes from the start.
    bool seek(long offset);
    // Reads up to `max` characters, stopping after a line feed (the role of
    // fgets). Returns false when nothing could be read.
    bool read_line(std::string& out, std::size_t max);
    // The text of a fixed-offset field: up to `max` characters at `offset`,
    // ending at a line feed (the file's, left out) or a zero byte. Nothing
    // when nothing could be read there.
    std::optional<std::string> read_field(long offset, std::size_t max);

private:
    void switch_to(bool writing);
    bool put_byte(char c);

    std::FILE* f_ = nullptr;
    bool writing_ = false;
    bool eof_ = false;
    bool at_end_mark_ = false;
    bool past_end_marks_ = false;
    bool failed_ = false;
    bool not_regular_ = false;
};

// A file written whole under a temporary name in the same folder and put in
// place by commit(): until then, and whenever anything fails, a previous file
// of that name stays exactly as it was.
class ReplacingTextFile {
public:
    explicit ReplacingTextFile(std::string path);
    // Removes the temporary file unless it was committed.
    ~ReplacingTextFile();
    ReplacingTextFile(const ReplacingTextFile&) = delete;
    ReplacingTextFile& operator=(const ReplacingTextFile&) = delete;

    // Creates the temporary file. False when the name is taken by something
    // that is not a regular file or by a read-only file, or when the
    // temporary file cannot be created.
    bool open();
    TextFile& file() { return file_; }
    // Closes the temporary file (every write checked, the data put on the
    // disk first) and renames it over the file. False when anything failed;
    // the old file is then untouched.
    bool commit();

    const std::string& temporary_path() const { return temp_; }

private:
    std::string path_;
    std::string temp_;
    TextFile file_;
    bool opened_ = false;
    bool committed_ = false;
};

// For tests of a full disk: with a limit, the bytes all files write after
// that many more are lost, and the failure shows when the file is closed, as
// it does with buffered writes on a full disk. std::nullopt lifts the limit.
void limit_disk_space(std::optional<std::size_t> bytes);

} // namespace tavrik
