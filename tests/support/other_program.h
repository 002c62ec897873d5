// Another program holding a folder: a child process that takes the advisory
// lock on the folder, as a second Tavrik working there does, and keeps it
// until this object goes.
#pragma once

#include <filesystem>

namespace tavrik::test {

class OtherProgramIn {
public:
    // Returns once the child holds the folder.
    explicit OtherProgramIn(const std::filesystem::path& folder);
    ~OtherProgramIn() { leave(); }
    OtherProgramIn(const OtherProgramIn&) = delete;
    OtherProgramIn& operator=(const OtherProgramIn&) = delete;

    // The child lets go of the folder and ends.
    void leave();
    bool holding() const { return pid_ > 0; }

private:
    int pid_ = -1;
    int release_fd_ = -1;
};

} // namespace tavrik::test
