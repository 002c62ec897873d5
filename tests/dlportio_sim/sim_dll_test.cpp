#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dlportio-sim/sim_dll.h"
#include "support/temp_dir.h"

namespace tavrik::simdll {
namespace {

TEST(SimDllSettings, ReadsEveryValueAndRefusesBadLinesByNumber)
{
    const auto read = parse_sim_dll_settings(
        "; the bench\n"
        "chip = C:\\chips\\one\n"
        "PART=AT90S8515\r\n"
        "port=03bc\n"
        "adapter=P16PRO-inverted\n"
        "port=0379\n"
        "colour=blue\n"
        "just text\n"
        "part=\n");
    EXPECT_EQ(read.settings.chip, "C:\\chips\\one");
    EXPECT_EQ(read.settings.part, "AT90S8515");
    EXPECT_EQ(read.settings.port, 0x3BC);
    EXPECT_EQ(read.settings.adapter, sim::ParallelAdapterKind::P16ProInverted);
    ASSERT_EQ(read.problems.size(), 4u);
    EXPECT_EQ(read.problems[0], "line 6: port '0379' is none of 0278, 0378, 03BC");
    EXPECT_EQ(read.problems[1], "line 7: unknown setting 'colour'");
    EXPECT_EQ(read.problems[2], "line 8: no '=' in \"just text\"");
    EXPECT_EQ(read.problems[3], "line 9: no value for 'part'");
}

TEST(SimDllSettings, NoFileGivesTheProgrammingAdapterAt0378)
{
    const auto read = parse_sim_dll_settings("");
    EXPECT_TRUE(read.problems.empty());
    EXPECT_EQ(read.settings.chip, "tavrik-sim");
    EXPECT_EQ(read.settings.part, "ATmega8");
    EXPECT_EQ(read.settings.port, 0x378);
    EXPECT_EQ(read.settings.adapter, sim::ParallelAdapterKind::AvrProgramming);
}

// The chip answers behind the adapter at 0x378 on both paths: the echo of
// RESET low with SCK and MOSI written through the export reads back in the
// data register, and a run of the port instructions does the same.
TEST(SimDll, BothPathsReachTheAdapterNamedInTheSettings)
{
    test::TempDir dir;
    std::ofstream(dir.path() / kSettingsFileName) << "chip=kept\nport=0278\n";
    SimDll dll;
    ASSERT_EQ(dll.set_up(dir.path().string()), "");
    dll.write_port_ushort(0x278, 0x0B);
    EXPECT_EQ(dll.read_port_ulong(0x278) & 0xFF, 0x0Bu);
    dll.out(0x278, 0x03, 8);
    EXPECT_EQ(dll.in(0x278, 8), 0x03u);
    EXPECT_EQ(dll.in(0x278, 16) & 0xFF, 0x03u);
    EXPECT_EQ(dll.driver_calls(), 2u);
    EXPECT_EQ(dll.port_instructions(), 3u);
    EXPECT_EQ(dll.report(), "driver calls: 2\nport instructions: 3\n");
    EXPECT_TRUE(dll.bench().target() != nullptr);
}

// A new chip is kept in the folder the settings name, beside the DLL, the
// first time the program lets it run.
TEST(SimDll, TheChipIsSavedWhenResetRises)
{
    test::TempDir dir;
    SimDll dll;
    ASSERT_EQ(dll.set_up(dir.path().string()), "");
    const auto folder = dir.path() / "tavrik-sim";
    dll.write_port_ushort(0x378, 0x00);
    EXPECT_FALSE(std::filesystem::exists(folder / "flash.bin"));
    dll.write_port_ushort(0x378, 0x08);
    EXPECT_TRUE(std::filesystem::exists(folder / "flash.bin"));
    EXPECT_EQ(std::filesystem::file_size(folder / "flash.bin"), 8192u);
}

TEST(SimDll, AnUnknownPartLeavesTheSocketEmptyAndSaysWhy)
{
    test::TempDir dir;
    std::ofstream(dir.path() / kSettingsFileName) << "part=ATmega999\nwhat\n";
    SimDll dll;
    const std::string problem = dll.set_up(dir.path().string());
    EXPECT_NE(problem.find("dlportio-sim.ini line 2: no '=' in \"what\""), std::string::npos) << problem;
    EXPECT_NE(problem.find("knows no part 'ATmega999'"), std::string::npos) << problem;
    EXPECT_EQ(dll.bench().target(), nullptr);
}

} // namespace
} // namespace tavrik::simdll
