// The files of --trace FILE.vcd: the Value Change Dump of the programming
// lines and, on the simulated bench, the chip's own log beside it
// (FILE.chip.txt: each instruction the chip decoded with its answer, what
// it ignored and every SCK edge it lost). Both are written as the run goes.
#pragma once

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "wiretrace/wire_recorder.h"

namespace tavrik::backend {

// FILE.chip.txt for FILE.vcd.
std::string chip_log_name(const std::string& vcd_path);

class TraceFiles {
public:
    struct Opened {
        std::unique_ptr<TraceFiles> files;  // null when `error` says why not
        std::string error;
    };
    // Creates (or empties) the dump, and with `chip_log` the log beside it.
    // `comment` says in the dump's header what the lines and times are.
    static Opened open(const std::string& vcd_path, bool chip_log, const std::string& comment);
    // A program that ends early still leaves a dump a viewer opens.
    ~TraceFiles();
    TraceFiles(const TraceFiles&) = delete;
    TraceFiles& operator=(const TraceFiles&) = delete;

    wire::WireRecorder& recorder() { return *recorder_; }
    // Null without a chip log.
    std::ostream* chip_log() { return chip_log_ ? &*chip_log_ : nullptr; }

    // Hands what was recorded so far to the files. Empty, or the message
    // of the first write that failed (the recording is then incomplete).
    std::string flush();
    // At the end of the run: a dump in which nothing happened still gets its
    // header, then everything is flushed. Empty, or the message as flush.
    std::string finish();

private:
    TraceFiles() = default;
    std::string check(std::ostream& out, const std::string& name);

    std::string vcd_path_;
    std::ofstream vcd_;
    std::optional<std::ofstream> chip_log_;
    std::string chip_log_path_;
    std::optional<wire::WireRecorder> recorder_;
    std::string failure_;
};

} // namespace tavrik::backend
