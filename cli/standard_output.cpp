/*
 * Collects standard output in a 4096-byte buffer and writes it to the descriptor. overflow() and
 * sync() both empty it through put_out(), which remembers the first errno and writes nothing
 * afterwards. checked_output() has to run last, as it turns that errno into the exit status.
 */
#include "cli/standard_output.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <unistd.h>

#include "cli/command_outcome.h"

namespace tavrik::cli {

// Windows has no SIGPIPE: a write to a closed pipe fails with EPIPE there.
void ignore_closed_pipes()
{
#ifdef SIGPIPE
    // With the signal ignored, write() returns an error and the process lives on.
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

bool CheckedOutput::put_out()
{
    const char* at = pbase();
    while (failure_ == 0 && at < pptr()) {
        // write() may take only part of the data, so the loop continues from `at`; an interrupted
        // call is repeated.
        const ssize_t n = ::write(fd_, at, static_cast<std::size_t>(pptr() - at));
        if (n > 0)
            at += n;
        else if (n < 0 && errno != EINTR)
            failure_ = errno;
    }
    // Bytes left over after a failure are discarded here.
    setp(buffer_, buffer_ + sizeof buffer_);
    return failure_ == 0;
}

CheckedOutput::int_type CheckedOutput::overflow(int_type c)
{
    if (!put_out())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int CheckedOutput::sync() { return put_out() ? 0 : -1; }

int checked_output(int status, std::ostream& out, const CheckedOutput& buffer, std::ostream& err)
{
    out.flush();
    if (buffer.failure() == 0 && out)
        return status;
    err << "tavrik-cli: standard output could not be written";
    if (buffer.failure() != 0)
        err << " (" << std::strerror(buffer.failure()) << ")";
    err << ": what the command printed there is lost\n" << std::flush;
    return kExitFailure;
}

} // namespace tavrik::cli
