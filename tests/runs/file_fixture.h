// A programmer state without a target, for the file readers and writers:
// the folder-backed programmer of the test support.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/folder_app.h"

namespace tavrik::test {

class FileFixture : public ::testing::Test, protected FolderApp {
protected:
    // Selects `name` in the start directory as the current file.
    void select(const std::string& name)
    {
        s.CurrentFilePath = dir.file(name).string();
        s.CurrentFileName = name;
        s.FileSelected = true;
    }

    ImageState& s = state;
};

} // namespace tavrik::test
