// Standard output as a result of the run: what cannot be written there (a
// full disk, /dev/full, a pipe whose reader has gone) is a failure, said on
// standard error, never a silent success with an empty file.
#pragma once

#include <ostream>
#include <streambuf>

namespace tavrik::cli {

// A reader that goes away ends no run: the command goes on to its end (a
// half-written chip and the port lines left as they were would be worse than
// output nobody reads), and the lost output is reported.
void ignore_closed_pipes();

// The buffer of a stream on a file descriptor that checks every write and
// keeps the cause of the first one that failed (what is written after it is
// dropped).
class CheckedOutput : public std::streambuf {
public:
    explicit CheckedOutput(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
    ~CheckedOutput() override { sync(); }
    // The errno of the first failed write, 0 while every write worked.
    int failure() const { return failure_; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool put_out();

    int fd_;
    int failure_ = 0;
    char buffer_[4096];
};

// Puts out what `out` still holds and returns `status`, or the failure status
// with a message on `err` when anything written to it was lost.
int checked_output(int status, std::ostream& out, const CheckedOutput& buffer, std::ostream& err);

} // namespace tavrik::cli
