/*
 * Copies what the run prints into a log while passing each character on to the screen. Each of the
 * two Tee buffers collects its own unfinished line and hands only whole lines to the shared file_,
 * so output and error text do not mix within a line. Until open() succeeds the tees just forward,
 * and close() writes out what is left.
 */
#include "cli/session_log.h"

#include "base/shown_name.h"
#include "platform/text_file.h"

namespace tavrik::cli {

// The two stream buffers are borrowed and have to outlive this object.
SessionLog::SessionLog(std::ostream& out, std::ostream& err)
    : out_tee_(out.rdbuf(), *this), err_tee_(err.rdbuf(), *this), out_(&out_tee_), err_(&err_tee_)
{
}

std::string SessionLog::open(const std::string& path, const std::vector<std::string>& args)
{
    // A FIFO there would block the run before it began.
    if (!writable_as_file(path))
        return "the log " + shown_name(path) +
               " cannot be written: it is not a regular file (a FIFO, a device or a folder) and is left as it is";
    file_.open(path, std::ios::binary | std::ios::trunc);
    if (!file_)
        return "the log " + shown_name(path) + " cannot be written";
    path_ = path;
    file_ << "$ tavrik-cli";
    for (const std::string& a : args)
        file_ << ' ' << a;
    file_ << '\n';
    return {};
}

std::string SessionLog::close()
{
    out_.flush();
    err_.flush();
    if (!file_.is_open())
        return {};
    // This has to come before file_ closes, because end_line does nothing on a closed file.
    out_tee_.end_line();
    err_tee_.end_line();
    file_.close();
    // Closing writes the last buffered bytes, so a full disk may show only now.
    if (!file_)
        return "the log " + path_ + " could not be written whole (disk full?)";
    return {};
}

SessionLog::Tee::int_type SessionLog::Tee::overflow(int_type c)
{
    // An eof argument carries no character; not_eof turns it into a success value.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    if (screen_->sputc(ch) == traits_type::eof())
        return traits_type::eof();
    if (!log_.file_.is_open())
        return c;
    // A carriage return starts the line anew, as on the screen.
    if (ch == '\r')
        line_.clear();
    else if (ch == '\n')
        log_.file_ << line_ << '\n', line_.clear();
    else
        line_ += ch;
    return c;
}

void SessionLog::Tee::end_line()
{
    // A line the run left open (a last bar without its line end).
    if (!log_.file_.is_open() || line_.empty())
        return;
    log_.file_ << line_ << '\n';
    line_.clear();
}

int SessionLog::Tee::sync()
{
    if (log_.file_.is_open())
        log_.file_.flush();
    return screen_->pubsync();
}

} // namespace tavrik::cli
