// Records the guard's digests: runs every guarded case (or those whose name
// holds the argument) and writes its digest file into tests/guard/logs of
// the source folder; without a filter it also removes the files of cases
// that are gone. Only for when the port accesses of a command are meant to
// change.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "guard/runner/guard_cases.h"
#include "guard/runner/guard_files.h"
#include "support/temp_dir.h"

using namespace tavrik::guard;

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: guard_record [NAME-PART]\n");
        return 2;
    }
    const std::filesystem::path folder = guard_log_folder();
    const std::string filter = argc == 2 ? argv[1] : "";
    int written = 0;
    for (const GuardCase& c : guard_cases()) {
        if (c.name().find(filter) == std::string::npos)
            continue;
        const AccessDigest d = run_case(c);
        std::ofstream out(digest_path(folder, c), std::ios::binary);
        out << digest_text(d);
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", digest_path(folder, c).string().c_str());
            return 1;
        }
        std::printf("%-45s %9llu accesses  %s\n", c.name().c_str(),
                    static_cast<unsigned long long>(d.accesses), d.shown.c_str());
        ++written;
    }
    std::printf("%d digests written into %s\n", written, folder.string().c_str());
    // A full recording leaves no file of a case that is gone.
    if (filter.empty()) {
        std::set<std::filesystem::path> kept;
        for (const GuardCase& c : guard_cases())
            kept.insert(digest_path(folder, c));
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (!kept.count(entry.path())) {
                std::printf("removed %s\n", entry.path().string().c_str());
                std::filesystem::remove(entry.path());
            }
        }
    }
    return written > 0 ? 0 : 1;
}
