/*
 * Checks the layer table in three steps: parsing and row lookup, reading include directives from
 * text, and the verdict on single includes. Lookup and verdict tests share one small table, built
 * afresh by table(), while the parse errors and the directive reader get their own input. The
 * verdict cases are a parameter list that feeds a path through row_of and its row into
 * include_fault, comparing the complete message.
 */
#include <gtest/gtest.h>

#include "layers/layer_table.h"

namespace tavrik::test {
namespace {

// The literal starts with a line break, so its first line is empty and the parser skips it.
// "platform" and "platform/linux" overlap on purpose, and "tavrik" alone has no row. The fault
// cases below quote these lists in their messages, so a change here changes the expected texts.
constexpr const char* kTable = R"(
# a comment line
dialog          std
platform        any   dialog
platform/linux  any   platform dialog
portio          std   platform dialog
tavrik/app      std   portio platform dialog generated
tests           any   *
)";

LayerTable table()
{
    std::vector<std::string> errors;
    LayerTable t = LayerTable::parse(kTable, errors);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    return t;
}

TEST(LayerTable, AFileFollowsTheRowOfItsLongestFolder)
{
    const LayerTable t = table();
    // Both "platform" and "platform/linux" match this path, and the longer must be chosen. The
    // next path matches just the shorter one.
    EXPECT_EQ(t.row_of("platform/linux/kernel.h")->folder, "platform/linux");
    EXPECT_EQ(t.row_of("platform/clock.h")->folder, "platform");
    EXPECT_EQ(t.row_of("tavrik/app/commands.cpp")->folder, "tavrik/app");
    // A folder name is matched whole, not as the start of a longer name.
    EXPECT_EQ(t.row_of("portiox/a.h"), nullptr);
    // A row for "tavrik/app" says nothing about its sibling folders, and no row covers "tavrik"
    // itself.
    EXPECT_EQ(t.row_of("tavrik/resources/main_window.cpp"), nullptr);
}

TEST(LayerTable, RowsThatCannotBeReadOrNameNoRowAreReported)
{
    std::vector<std::string> errors;
    // The first line lacks its second column and the second has an unknown word there, so both are
    // dropped with a line number. The third is a well-formed row whose list names a missing
    // folder. That is found after all lines are read, so its message comes last and carries the
    // folder instead of a number.
    LayerTable::parse("dialog\nportio posix dialog\navr std sondel\n", errors);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("line 1"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("line 2"), std::string::npos) << errors[1];
    EXPECT_EQ(errors[2], "avr may include 'sondel', which has no row");
}

TEST(IncludeLines, EveryFormOfTheDirectiveIsRead)
{
    // Six lines, three results: the comment does not begin with '#', the define is another
    // directive, and the macro form has neither '<' nor a quote after "include".
    const auto lines = include_lines("#include <vector>\n"
                                     "  #  include \"portio/link.h\"  // the link\n"
                                     "#\tinclude<QWidget>\n"
                                     "// #include <windows.h> in a comment is not read\n"
                                     "#define X 1\n"
                                     "#include MACRO_NAME\n");
    // Fatal on a mismatch, because the lines below index the vector.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].line, 1);
    EXPECT_TRUE(lines[0].angle);
    EXPECT_EQ(lines[0].name, "vector");
    EXPECT_EQ(lines[1].line, 2);
    EXPECT_FALSE(lines[1].angle);
    EXPECT_EQ(lines[1].name, "portio/link.h");
    EXPECT_EQ(lines[2].name, "QWidget");
}

// One include to judge: `file` selects the row that does the including, `included_row` is the row
// of the header, and an empty one stands for angle brackets. `name` becomes part of the test's
// name, so it must be unique and use only letters, digits and underscores.
struct FaultCase {
    const char* name;
    const char* file;
    IncludeLine include;
    std::optional<std::string_view> included_row;
    const char* fault;  // nullptr: allowed
};

class IncludeFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(IncludeFault, FollowsTheTable)
{
    const auto& c = GetParam();
    const LayerTable t = table();
    // The row is dereferenced unchecked, so the path of a new case must lie under a row of kTable.
    // The table is kept in a local because the row points into it.
    const auto fault = include_fault(*t.row_of(c.file), c.include, c.included_row);
    // The substitute text makes an include that was wrongly allowed show up as a readable
    // mismatch, where reading an empty optional would be undefined.
    if (c.fault)
        EXPECT_EQ(fault.value_or("(allowed)"), c.fault);
    else
        EXPECT_FALSE(fault) << *fault;
}

// The first six cases are allowed, the others refused. Messages are compared whole, so rewording
// include_fault means editing them here. The line number in each include has no effect on the
// verdict, since include_fault does not put it in its text. The lambda at the end names each test
// after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeFault,
    ::testing::Values(
        FaultCase{"own_row", "portio/link.cpp", {1, false, "portio/link.h"}, "portio", nullptr},
        FaultCase{"lower_row", "portio/link.cpp", {1, false, "platform/clock.h"}, "platform",
                  nullptr},
        FaultCase{"standard_header", "portio/link.cpp", {1, true, "cstdint"}, std::nullopt, nullptr},
        FaultCase{"generated_header", "tavrik/app/startup.cpp", {1, false, "build_settings.h"},
                  kGeneratedRow, nullptr},
        FaultCase{"every_row", "tests/x.cpp", {1, false, "platform/linux/kernel.h"},
                  "platform/linux", nullptr},
        FaultCase{"system_header_outside_core", "platform/linux/kernel.cpp",
                  {1, true, "sys/ioctl.h"}, std::nullopt, nullptr},
        FaultCase{"upward", "portio/link.cpp", {4, false, "tavrik/app/app_state.h"}, "tavrik/app",
                  "\"tavrik/app/app_state.h\" belongs to tavrik/app, which portio may not include "
                  "(portio may include: platform dialog)"},
        FaultCase{"real_back_end_from_core", "portio/link.cpp",
                  {2, false, "platform/linux/kernel.h"}, "platform/linux",
                  "\"platform/linux/kernel.h\" belongs to platform/linux, which portio may not "
                  "include (portio may include: platform dialog)"},
        FaultCase{"generated_not_listed", "portio/link.cpp", {1, false, "build_settings.h"},
                  kGeneratedRow,
                  "\"build_settings.h\" belongs to generated, which portio may not include "
                  "(portio may include: platform dialog)"},
        FaultCase{"from_the_lowest_row", "dialog/ui.h", {1, false, "platform/clock.h"}, "platform",
                  "\"platform/clock.h\" belongs to platform, which dialog may not include "
                  "(dialog may include: nothing but its own files)"},
        FaultCase{"qt_in_core", "portio/link.cpp", {3, true, "QString"}, std::nullopt,
                  "<QString> is not a header of the C++ standard library; portio is portable and "
                  "includes no Qt, POSIX or Windows header"},
        FaultCase{"posix_in_core", "tavrik/app/startup.cpp", {3, true, "unistd.h"}, std::nullopt,
                  "<unistd.h> is not a header of the C++ standard library; tavrik/app is portable "
                  "and includes no Qt, POSIX or Windows header"},
        FaultCase{"windows_in_core", "dialog/ui.h", {3, true, "windows.h"}, std::nullopt,
                  "<windows.h> is not a header of the C++ standard library; dialog is portable "
                  "and includes no Qt, POSIX or Windows header"},
        FaultCase{"c_header_in_core", "portio/link.cpp", {3, true, "stdint.h"}, std::nullopt,
                  "<stdint.h> is not a header of the C++ standard library; portio is portable "
                  "and includes no Qt, POSIX or Windows header"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

} // namespace
} // namespace tavrik::test
