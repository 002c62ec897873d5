// The parallel ports through both access paths, the programming adapter's
// line mapping, the direction bit of bidirectional ports and the BIOS data area.
#include <gtest/gtest.h>

#include "bench/host/bench.h"

namespace tavrik::sim {
namespace {

TEST(ParallelPort, ProgrammingAdapterMapsD0D1D3AndAckWithoutInversion)
{
    Bench bench;
    bench.set_os_family(OsFamily::Win9x);
    AvrTarget& t = bench.insert_target("ATmega8");
    bench.connect_parallel(0x378);
    PortInstructions& io = *bench.os().port_instructions();
    struct Case {
        uint8_t data;
        bool mosi, sck, reset;
    };
    for (const Case& k : {Case{0x01, true, false, false}, Case{0x02, false, true, false},
                          Case{0x08, false, false, true}, Case{0x0B, true, true, true},
                          Case{0xF4, false, false, false}}) {
        io.out8(0x378, k.data);
        EXPECT_EQ(t.mosi_line(), k.mosi) << int(k.data);
        EXPECT_EQ(t.sck_line(), k.sck) << int(k.data);
        EXPECT_EQ(t.reset_line(), k.reset) << int(k.data);
        EXPECT_EQ(io.in16(0x378) & 0xFF, k.data) << "standard port reads back the latch";
    }
    io.out8(0x378, 0x00);
    t.faults().miso = MisoFault::StuckHigh;
    EXPECT_EQ(io.in8(0x379) & 0x40, 0x40);
    EXPECT_EQ(io.in16(0x378) & 0x4000, 0x4000);
    t.faults().miso = MisoFault::StuckLow;
    EXPECT_EQ(io.in8(0x379) & 0x40, 0x00);
    // Other ports see nothing of it.
    io.out8(0x278, 0x08);
    EXPECT_FALSE(t.reset_line());
}

TEST(ParallelPort, StatusBitsBesideAckComeFromTheInputs)
{
    Bench bench;
    bench.set_os_family(OsFamily::Win9x);
    SimParallelPort& p = bench.parallel(0x3BC);
    p.set_status_inputs(0xBF);
    EXPECT_EQ(bench.port_instructions().in8(0x3BD), 0xFF) << "open ACK input reads high";
    p.set_status_inputs(0x00);
    EXPECT_EQ(bench.port_instructions().in8(0x3BD), 0x40);
}

TEST(ParallelPort, DirectionBitTurnsTheDriversOffOnlyOnBidirectionalPorts)
{
    for (bool bidirectional : {false, true}) {
        Bench bench;
        bench.set_os_family(OsFamily::Win9x);
        AvrTarget& t = bench.insert_target("ATmega8");
        bench.connect_parallel(0x378);
        SimParallelPort& p = bench.parallel(0x378);
        p.set_bidirectional(bidirectional);
        p.set_outside_lines(0xFF);  // pulled up when nobody drives them
        PortInstructions& io = bench.port_instructions();
        io.out8(0x378, 0x00);
        io.out8(0x37A, static_cast<uint8_t>(io.in8(0x37A) | 0x20));
        io.out8(0x378, 0xC0);
        EXPECT_EQ(io.in8(0x378), bidirectional ? 0xFF : 0xC0);
        // With the drivers off the floating RESET line lets the target run.
        EXPECT_EQ(t.reset_line(), bidirectional);
        io.out8(0x37A, static_cast<uint8_t>(io.in8(0x37A) & ~0x20));
        EXPECT_EQ(io.in8(0x378), 0xC0);
        EXPECT_FALSE(t.reset_line());
    }
}

TEST(ParallelPort, DriverLibraryWritesSixteenAndReadsThirtyTwoBits)
{
    Bench bench;  // NT family with the driver
    AvrTarget& t = bench.insert_target("ATmega8");
    bench.connect_parallel(0x378);
    PortDriverLibrary* lib = bench.os().load_port_driver("DLPORTIO.dll");
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(bench.os().load_port_driver("dlportio.DLL"), lib);
    ASSERT_TRUE(lib->has_export(kWritePortUshortExport));
    ASSERT_TRUE(lib->has_export(kReadPortUlongExport));
    EXPECT_FALSE(lib->has_export("DlPortReadPortUchar"));
    lib->write_port_ushort(0x378, 0x000B);
    EXPECT_TRUE(t.reset_line() && t.sck_line() && t.mosi_line());
    EXPECT_EQ(bench.parallel(0x378).status_writes(), 1u) << "the high byte goes to base + 1";
    EXPECT_EQ(bench.parallel(0x378).last_status_write(), 0x00);
    bench.parallel(0x378).write(2, 0x04, 0);
    const uint32_t v = lib->read_port_ulong(0x378);
    EXPECT_EQ(v & 0xFF, 0x0Bu);
    EXPECT_EQ((v >> 16) & 0xFF, 0xC4u) << "control register in the third byte";
    EXPECT_EQ(v >> 24, 0xFFu) << "nothing at base + 3";
    // Direct instructions are privileged on NT: nothing happens, the attempt is counted.
    bench.port_instructions().out8(0x378, 0x00);
    EXPECT_TRUE(t.reset_line());
    EXPECT_EQ(bench.port_instructions().privileged_faults(), 1u);
}

TEST(ParallelPort, DriverLibraryCanBeAbsentOrLackAnExport)
{
    struct Case {
        DriverState state;
        bool loads, write, read;
    };
    for (const Case& k : {Case{DriverState::Absent, false, false, false},
                          Case{DriverState::NoWriteExport, true, false, true},
                          Case{DriverState::NoReadExport, true, true, false}}) {
        Bench bench;
        bench.set_port_driver(k.state);
        PortDriverLibrary* lib = bench.os().load_port_driver("DLPORTIO.dll");
        EXPECT_EQ(lib != nullptr, k.loads);
        if (!lib)
            continue;
        EXPECT_EQ(lib->has_export(kWritePortUshortExport), k.write);
        EXPECT_EQ(lib->has_export(kReadPortUlongExport), k.read);
    }
    Bench bench;
    EXPECT_EQ(bench.os().load_port_driver("OTHER.dll"), nullptr);
}

TEST(ParallelPort, EveryAccessAdvancesTheClockByItsCost)
{
    Bench bench;
    bench.set_os_family(OsFamily::Win9x);
    const uint64_t t0 = bench.clock().now_ns();
    bench.port_instructions().out8(0x378, 1);
    bench.port_instructions().in16(0x378);
    EXPECT_EQ(bench.clock().now_ns() - t0, 2000u);
    bench.set_parallel_access_cost_ns(300);
    bench.port_instructions().in8(0x379);
    EXPECT_EQ(bench.clock().now_ns() - t0, 2300u);
    bench.set_os_family(OsFamily::NT);
    bench.port_driver().read_port_ulong(0x378);
    EXPECT_EQ(bench.clock().now_ns() - t0, 2600u);
}

TEST(ParallelPort, BiosDataAreaListsThePortsInBiosOrder)
{
    Bench bench;
    PhysicalMemory& mem = bench.physical_memory();
    uint8_t* words = mem.map(kBiosLptTable, 6);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words[0] | (words[1] << 8), 0x3BC);
    EXPECT_EQ(words[2] | (words[3] << 8), 0x378);
    EXPECT_EQ(words[4] | (words[5] << 8), 0x278);
    bench.set_parallel_present(0x3BC, false);
    EXPECT_EQ(mem.lpt_base(1), 0x378);
    EXPECT_EQ(mem.lpt_base(2), 0x278);
    EXPECT_EQ(mem.lpt_base(3), 0);
    EXPECT_EQ(bench.port_driver().read_port_ulong(0x3BC), 0xFFFFFFFFu) << "absent port";
    mem.set_mapping_fails(true);
    EXPECT_EQ(mem.map(kBiosLptTable, 6), nullptr);
    mem.set_mapping_fails(false);
    EXPECT_EQ(mem.map(0x100000 - 2, 6), nullptr) << "past the end of the first megabyte";
}

} // namespace
} // namespace tavrik::sim
