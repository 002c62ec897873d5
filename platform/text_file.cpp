#include "platform/text_file.h"

#include <filesystem>
#include <system_error>

#include "base/shown_name.h"

#if defined(__unix__)
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#elif defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#endif

namespace tavrik {

namespace fs = std::filesystem;

namespace {

std::optional<std::size_t> g_disk_space;

bool write_protected(const std::string& path)
{
    std::error_code ec;
    auto st = fs::status(path, ec);
    if (ec || !fs::exists(st))
        return false;
    auto p = st.permissions();
    auto w = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (p & w) == fs::perms::none;
}

#if defined(__unix__)
// Opens without waiting (a FIFO put in the file's place since it was looked
// at would block a plain open) and keeps the stream only when the name
// proved to be a regular file.
std::FILE* open_regular(const std::string& path, TextFile::Mode mode, const char* m, bool& not_regular)
{
    int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    switch (mode) {
    case TextFile::Mode::Read: flags |= O_RDONLY; break;
    case TextFile::Mode::Update: flags |= O_RDWR; break;
    case TextFile::Mode::Write: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case TextFile::Mode::CreateUpdate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case TextFile::Mode::Fresh: flags |= O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW; break;
    }
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        // A FIFO without a reader refuses a writer that will not wait.
        not_regular = errno == ENXIO;
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        not_regular = true;
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, m);
    if (!f)
        ::close(fd);
    return f;
}

std::optional<FileIdentity> identity_of(const struct stat& st)
{
    if (!S_ISREG(st.st_mode))
        return std::nullopt;
    return FileIdentity{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino), true};
}

// Whether `path` itself (not a link's target) is the file `written`.
bool names_file(const std::string& path, const FileIdentity& written)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    const auto id = identity_of(st);
    return id && id->device == written.device && id->inode == written.inode;
}
#elif defined(_WIN32)
// CREATE_NEW: the C library's exclusive create never opens what exists.
std::FILE* open_new(const std::string& path)
{
    const int fd = ::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return nullptr;
    std::FILE* f = ::_fdopen(fd, "wb");
    if (!f)
        ::_close(fd);
    return f;
}
#endif

// A file or a link the program left under one of its own scratch names.
void remove_left(const std::string& path)
{
    std::error_code ec;
    const auto left = fs::symlink_status(path, ec);
    if (fs::is_symlink(left) || fs::is_regular_file(left))
        fs::remove(path, ec);
}

} // namespace

std::string not_regular_file_text(const std::string& name)
{
    return shown_name(name) + " is not a regular file (a FIFO, a device or a folder) and is left as it is.";
}

void limit_disk_space(std::optional<std::size_t> bytes) { g_disk_space = bytes; }

bool writable_as_file(const std::string& path)
{
    TextFile probe;
    return probe.open(path, TextFile::Mode::Write) || !probe.refused_not_regular();
}

bool flush_to_disk(std::FILE* f)
{
    if (std::fflush(f) != 0)
        return false;
#if defined(__unix__)
    return ::fsync(::fileno(f)) == 0;
#elif defined(_WIN32)
    return ::_commit(::_fileno(f)) == 0;
#else
    return true;
#endif
}

void sync_folder(const std::string& folder)
{
#if defined(__unix__)
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
#else
    (void)folder;
#endif
}

FileKind file_kind(const std::string& path)
{
    std::error_code ec;
    const auto st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found)
        return FileKind::Missing;
    if (ec)
        return FileKind::Other;
    return fs::is_regular_file(st) ? FileKind::Regular : FileKind::Other;
}

bool readable_file(const std::string& path)
{
    if (file_kind(path) != FileKind::Regular)
        return false;
#if defined(__unix__)
    return ::access(path.c_str(), R_OK) == 0;
#else
    // Windows 98 has no call that asks without opening; a regular file
    // counts as readable, and a command that cannot open it says so.
    return true;
#endif
}

bool TextFile::open(const std::string& path, Mode mode)
{
    close();
    failed_ = false;
    not_regular_ = false;
    const char* m = "rb";
    switch (mode) {
    case Mode::Read: m = "rb"; break;
    case Mode::Update: m = "r+b"; break;
    case Mode::Write: m = "wb"; break;
    case Mode::CreateUpdate: m = "w+b"; break;
    case Mode::Fresh: m = "wb"; break;
    }
    // Checked before the open: opening a FIFO would wait for a writer.
    if (file_kind(path) == FileKind::Other) {
        not_regular_ = true;
        return false;
    }
    if (mode != Mode::Read && write_protected(path))
        return false;
    if (mode == Mode::Fresh)
        remove_left(path);
#if defined(__unix__)
    f_ = open_regular(path, mode, m, not_regular_);
#elif defined(_WIN32)
    f_ = mode == Mode::Fresh ? open_new(path) : std::fopen(path.c_str(), m);
#else
    f_ = std::fopen(path.c_str(), m);
#endif
    writing_ = false;
    eof_ = false;
    at_end_mark_ = false;
    past_end_marks_ = false;
    return f_ != nullptr;
}

bool TextFile::close()
{
    if (!f_)
        return false;
    // The stream's error mark also keeps a write that failed while a seek
    // flushed the buffer.
    bool ok = !failed_ && !std::ferror(f_);
    if (std::fflush(f_) != 0)
        ok = false;
    if (std::fclose(f_) != 0)
        ok = false;
    f_ = nullptr;
    failed_ = false;
    return ok;
}

bool TextFile::sync()
{
    if (!f_)
        return false;
    if (std::ferror(f_) || !flush_to_disk(f_))
        failed_ = true;
    return !failed_;
}

FileIdentity TextFile::identity() const
{
#if defined(__unix__)
    struct stat st {};
    if (f_ && ::fstat(::fileno(f_), &st) == 0)
        if (const auto id = identity_of(st))
            return *id;
#endif
    return {};
}

bool rename_written(const std::string& from, const std::string& to, const FileIdentity& written)
{
    std::error_code ec;
#if defined(__unix__)
    if (!written.known || !names_file(from, written))
        return false;
    fs::rename(from, to, ec);
    if (ec)
        return false;
    if (names_file(to, written))
        return true;
    // Something else was renamed: it must not stand under the name.
    remove_left(to);
    return false;
#else
    (void)written;
    if (!fs::is_regular_file(fs::symlink_status(from, ec)))
        return false;
    fs::rename(from, to, ec);
    return !ec;
#endif
}

void TextFile::switch_to(bool writing)
{
    if (writing != writing_) {
        if (std::fseek(f_, 0, SEEK_CUR) != 0 && writing_)
            failed_ = true;
        writing_ = writing;
    }
}

int TextFile::get()
{
    if (!f_ || eof_)
        return -1;
    switch_to(false);
    int c = std::fgetc(f_);
    if (c == EOF || (c == 0x1A && !past_end_marks_)) {
        eof_ = true;
        at_end_mark_ = c == 0x1A;
        return -1;
    }
    if (c == '\r') {
        int next = std::fgetc(f_);
        if (next == '\n')
            return '\n';
        if (next != EOF)
            std::ungetc(next, f_);
    }
    return c;
}

bool TextFile::read_on_past_end_mark()
{
    if (!f_ || !at_end_mark_)
        return false;
    const int next = std::fgetc(f_);
    if (next == EOF)
        return false;
    std::ungetc(next, f_);
    at_end_mark_ = false;
    past_end_marks_ = true;
    eof_ = false;
    return true;
}

bool TextFile::read_all_bytes(std::string& out)
{
    if (!f_)
        return false;
    switch_to(false);
    // Byte by byte: the C library of Windows 98 has no working fread.
    for (int c = std::fgetc(f_); c != EOF; c = std::fgetc(f_))
        out.push_back(static_cast<char>(c));
    eof_ = true;
    return !std::ferror(f_);
}

bool TextFile::put_byte(char c)
{
    if (g_disk_space) {
        // The byte is lost, but as in a stream's buffer the write itself
        // seems to work: only close() tells.
        if (*g_disk_space == 0) {
            failed_ = true;
            return true;
        }
        --*g_disk_space;
    }
    if (std::fputc(static_cast<unsigned char>(c), f_) == EOF) {
        failed_ = true;
        return false;
    }
    return true;
}

bool TextFile::put(char c)
{
    if (!f_)
        return false;
    switch_to(true);
    if (c == '\n' && !put_byte('\r'))
        return false;
    return put_byte(c);
}

bool TextFile::write(std::string_view text)
{
    for (char c : text)
        if (!put(c))
            return false;
    return true;
}

bool TextFile::write_bytes(std::string_view bytes)
{
    if (!f_)
        return false;
    switch_to(true);
    for (char c : bytes)
        if (!put_byte(c))
            return false;
    return true;
}

bool TextFile::seek(long offset)
{
    if (!f_)
        return false;
    eof_ = false;
    at_end_mark_ = false;
    bool ok = std::fseek(f_, offset, SEEK_SET) == 0;
    // Leaving writing flushes the buffer: a failure there is a failed write.
    if (!ok && writing_)
        failed_ = true;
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

std::optional<std::string> TextFile::read_field(long offset, std::size_t max)
{
    std::string text;
    if (!seek(offset) || !read_line(text, max))
        return std::nullopt;
    if (text.back() == '\n')
        text.pop_back();
    return text.substr(0, text.find('\0'));
}

ReplacingTextFile::ReplacingTextFile(std::string path) : path_(std::move(path)), temp_(path_ + ".new") {}

ReplacingTextFile::~ReplacingTextFile()
{
    file_.close();
    if (opened_ && !committed_) {
        std::error_code ec;
        fs::remove(temp_, ec);
    }
}

bool ReplacingTextFile::open()
{
    // A read-only file keeps its protection although a rename could replace it.
    if (file_kind(path_) == FileKind::Other || write_protected(path_))
        return false;
    // The temporary name is the program's own: what a killed run left there
    // goes, and the file is created new, never written where a link points,
    // nor renamed into place as a link.
    opened_ = file_.open(temp_, TextFile::Mode::Fresh);
    return opened_;
}

bool ReplacingTextFile::commit()
{
    if (!opened_ || committed_)
        return false;
    // On the disk before the rename: after a power cut the name then holds
    // either the old file or the whole new one, never an empty file.
    const bool synced = file_.sync();
    const FileIdentity written = file_.identity();
    if (!file_.close() || !synced)
        return false;
    committed_ = rename_written(temp_, path_, written);
    return committed_;
}

} // namespace tavrik
