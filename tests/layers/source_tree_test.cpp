/*
 * Runs the layer scan twice: over the project's own source folder with its real table, which must
 * give no faults, and over a small tree written into a temporary folder, where the exact list of
 * messages is known. The first test guards the project's includes, the second the scanner itself.
 * The helpers load a table, format a fault list and write a file along with its folders.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "layers/source_tree.h"
#include "support/temp_dir.h"

namespace tavrik::test {
namespace {

namespace fs = std::filesystem;

LayerTable read_table(const fs::path& file)
{
    std::vector<std::string> errors;
    LayerTable table = LayerTable::parse(read_file(file), errors);
    // Non-fatal, so all the table's errors are shown in one run.
    for (const auto& e : errors)
        ADD_FAILURE() << file.string() << ": " << e;
    return table;
}

std::string listed(const std::vector<std::string>& faults)
{
    std::string out;
    for (const auto& f : faults)
        out += "\n  " + f;
    return out;
}

// The source folder itself: every include follows tests/layers/layers.txt.
TEST(Layers, EveryIncludeOfTheSourceFolderFollowsTheLayerTable)
{
    const fs::path root = source_dir();
    const LayerTable table = read_table(root / "tests" / "layers" / "layers.txt");
    ASSERT_FALSE(table.rows().empty());
    // A known path must find its row, which shows that the table's folder names fit paths relative
    // to the source folder.
    ASSERT_TRUE(table.row_of("portio/link.cpp"));
    const auto faults = layer_faults(root, table);
    EXPECT_TRUE(faults.empty()) << "includes against the layers (rows in tests/layers/layers.txt):"
                                << listed(faults);
}

void put(const fs::path& root, const std::string& file, const std::string& text)
{
    fs::create_directories((root / file).parent_path());
    write_file(root / file, text);
}

// A small source folder with one fault of every kind and the include forms
// that are allowed.
TEST(Layers, TheScanFindsEveryKindOfFaultInASmallTree)
{
    TempDir dir;
    const fs::path root = dir.path();
    // Only the existence of the template counts, so an empty one is enough to make
    // "build_settings.h" a generated header.
    put(root, "cmake/build_settings.h.in", "");
    put(root, "dialog/ui.h", "#include <string>\n");
    // "link_detail.h" is found beside the including file, "dialog/ui.h" from the root.
    put(root, "portio/link.h", "#include \"dialog/ui.h\"\n#include \"link_detail.h\"\n");
    put(root, "portio/link_detail.h", "");
    put(root, "portio/link.cpp",
        "#include \"portio/link.h\"\n#include <termios.h>\n#include \"build_settings.h\"\n"
        "#include \"gui/view.h\"\n#include \"nowhere/x.h\"\n");
    put(root, "gui/view.h", "#include <QWidget>\n#include \"portio/link.h\"\n");
    // Reached as "support/fixture.h" through tests/, the last of the folders that are searched.
    put(root, "tests/support/fixture.h", "");
    put(root, "tests/portio/link_test.cpp",
        "#include \"support/fixture.h\"\n#include \"portio/link.h\"\n");
    put(root, "newfolder/a.cpp", "");
    // This marks build/ as a build folder. The includes in it and in .git/ name files that do not
    // exist, so entering either folder would add faults to the list.
    put(root, "build/CMakeCache.txt", "");
    put(root, "build/gui/moc_view.cpp", "#include \"../../nowhere.h\"\n");
    put(root, ".git/hooks/x.c", "#include \"nowhere.h\"\n");

    std::vector<std::string> errors;
    const LayerTable table = LayerTable::parse("dialog std\nportio std dialog\n"
                                               "gui any portio dialog\ntests any *\n",
                                               errors);
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(layer_faults(root, table),
              (std::vector<std::string>{
                  "newfolder/a.cpp: no row of the layer table covers this folder; add one",
                  "portio/link.cpp:2: <termios.h> is not a header of the C++ standard library; "
                  "portio is portable and includes no Qt, POSIX or Windows header",
                  "portio/link.cpp:3: \"build_settings.h\" belongs to generated, which portio may "
                  "not include (portio may include: dialog)",
                  "portio/link.cpp:4: \"gui/view.h\" belongs to gui, which portio may not include "
                  "(portio may include: dialog)",
                  "portio/link.cpp:5: \"nowhere/x.h\" is no file of the source folder",
              }));
}

} // namespace
} // namespace tavrik::test
