// --log FILE: the whole session in a file. What the run prints on standard
// output and standard error goes there too, line by line; a progress bar
// redrawn in place on a terminal is kept as the last state of its line.
#pragma once

#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace tavrik::cli {

class SessionLog {
public:
    SessionLog(std::ostream& out, std::ostream& err);
    SessionLog(const SessionLog&) = delete;
    SessionLog& operator=(const SessionLog&) = delete;

    // Starts the log in `path` (replaced) with the command line `args`.
    // Empty when it is open, else why not.
    std::string open(const std::string& path, const std::vector<std::string>& args);
    // Standard output and error: into the log as well once it is open.
    std::ostream& out() { return out_; }
    std::ostream& err() { return err_; }
    // Ends the log; empty when all of it reached the file, else why not.
    std::string close();

private:
    // Hands every character to `screen`, and the lines to the log.
    class Tee : public std::streambuf {
    public:
        Tee(std::streambuf* screen, SessionLog& log) : screen_(screen), log_(log) {}
        void end_line();

    protected:
        int_type overflow(int_type c) override;
        int sync() override;

    private:
        std::streambuf* screen_;
        SessionLog& log_;
        std::string line_;
    };

    std::ofstream file_;
    std::string path_;
    Tee out_tee_, err_tee_;
    std::ostream out_, err_;
};

} // namespace tavrik::cli
