// The parallel ports through both access paths, the programming adapter's
// line mapping, the direction bit of bidirectional ports and the BIOS data area.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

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
    // Bits 0, 1 and 3 are tried one at a time and then together as 0x0B. 0xF4 sets the other five
    // bits, which must leave all three lines low.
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
    // A 16-bit read at the base takes the status register as its high byte, so ACK, bit 6 of
    // 0x379, appears as bit 14: 0x40 << 8 is 0x4000.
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
    // 0xBF sets every input but bit 6. The 0xFF read back takes that bit from the unconnected ACK
    // line, and with all inputs at 0 it is the only one left, as 0x40.
    p.set_status_inputs(0xBF);
    EXPECT_EQ(bench.port_instructions().in8(0x3BD), 0xFF) << "open ACK input reads high";
    p.set_status_inputs(0x00);
    EXPECT_EQ(bench.port_instructions().in8(0x3BD), 0x40);
}

// An ATmega8 behind the programming adapter on 0x378 of a 9x-family PC,
// whose port is bidirectional or not and whose data lines show `outside`
// while nobody drives them.
struct Win9xPort {
    Win9xPort(bool bidirectional, uint8_t outside)
    {
        bench.set_os_family(OsFamily::Win9x);
        bench.connect_parallel(0x378);
        port.set_bidirectional(bidirectional);
        port.set_outside_lines(outside);
    }
    // The order of the members matters: chip and port refer into bench and are initialised from
    // it, so bench comes first. All three exist before the constructor body runs, so the chip is
    // in its socket when the adapter is connected.
    Bench bench;
    AvrTarget& chip = bench.insert_target("ATmega8");
    SimParallelPort& port = bench.parallel(0x378);
};

TEST(ParallelPort, DirectionBitTurnsTheDriversOffOnlyOnBidirectionalPorts)
{
    for (bool bidirectional : {false, true}) {
        Win9xPort f(bidirectional, 0xFF);  // pulled up when nobody drives them
        AvrTarget& t = f.chip;
        PortInstructions& io = f.bench.port_instructions();
        io.out8(0x378, 0x00);
        // Bit 5 of the control register, at base + 2, is the direction bit. Reading the register
        // and writing it back keeps the other control bits as they were.
        io.out8(0x37A, static_cast<uint8_t>(io.in8(0x37A) | 0x20));
        // The latch takes 0xC0 even with the drivers off. A bidirectional port then reads the
        // outside level 0xFF, while the other kind ignores the direction bit and reads 0xC0. Bit 3
        // of 0xC0 is clear, so RESET is low wherever the latch is driven.
        io.out8(0x378, 0xC0);
        EXPECT_EQ(io.in8(0x378), bidirectional ? 0xFF : 0xC0);
        // With the drivers off the floating RESET line lets the target run.
        EXPECT_EQ(t.reset_line(), bidirectional);
        io.out8(0x37A, static_cast<uint8_t>(io.in8(0x37A) & ~0x20));
        // No data write comes before this read: turning the drivers on again is enough to put the
        // latched 0xC0 back on the lines.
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
    // Offset 2 is the control register. Its 0x04 shows as 0xC4 in the third byte because the two
    // top bits read as ones.
    bench.parallel(0x378).write(2, 0x04, 0);
    const uint32_t v = lib->read_port_ulong(0x378);
    EXPECT_EQ(v & 0xFF, 0x0Bu);
    EXPECT_EQ((v >> 16) & 0xFF, 0xC4u) << "control register in the third byte";
    EXPECT_EQ(v >> 24, 0xFFu) << "nothing at base + 3";
    // Direct instructions are privileged on NT: nothing happens, the attempt is counted.
    bench.port_instructions().out8(0x378, 0x00);
    // RESET is still high from the 0x000B written through the driver; had the instruction reached
    // the port, its 0x00 would have pulled the line low.
    EXPECT_TRUE(t.reset_line());
    EXPECT_EQ(bench.port_instructions().privileged_faults(), 1u);
}

TEST(ParallelPort, DriverLibraryCanBeAbsentOrLackAnExport)
{
    struct Case {
        DriverState state;
        bool loads, write, read;
    };
    // A caller has two things to check: a missing driver gives a null library, while a missing
    // export leaves a library that loads and still offers the other function.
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
    // The cost goes by access and not by width: out8 and in16 take 1000 ns each by default. At 300
    // ns the in8 brings the sum to 2300, and one 32-bit read through the driver to 2600.
    EXPECT_EQ(bench.clock().now_ns() - t0, 2000u);
    bench.set_parallel_access_cost_ns(300);
    bench.port_instructions().in8(0x379);
    EXPECT_EQ(bench.clock().now_ns() - t0, 2300u);
    bench.set_os_family(OsFamily::NT);
    bench.port_driver().read_port_ulong(0x378);
    EXPECT_EQ(bench.clock().now_ns() - t0, 2600u);
}

// Every access in order, as the guard sees them.
class AccessList final : public PortAccessObserver {
public:
    void parallel_access(const ParallelAccess& a) override
    {
        // Tuples bring their own comparison, so two whole lists can be compared with ==. The time
        // is part of each entry, so an access made at another moment is a mismatch even if the
        // rest agrees.
        seen.push_back({a.direction, a.port, a.width_bits, a.value, a.performed, a.time_ns});
    }
    void com_call(const ComCallEvent&) override {}
    std::vector<std::tuple<PortDirection, uint16_t, uint8_t, uint32_t, bool, uint64_t>> seen;
};

// `count` reads of `port`, at once or one by one as the port layer makes them.
uint32_t driver_reads(SimPortDriverLibrary& lib, uint16_t port, uint64_t count, bool at_once)
{
    if (at_once)
    {
        uint32_t v = 0;
        EXPECT_TRUE(lib.read_port_ulong_times(port, count, v));
        return v;
    }
    uint32_t v = 0;
    // The export is asked for before each read and not once ahead of the loop, because the test
    // also compares lookups() between the two ways of reading. The last value read is returned, or
    // 0 when count is 0.
    for (uint64_t i = 0; i < count; ++i)
        if (lib.has_export(kReadPortUlongExport))
            v = lib.read_port_ulong(port);
    return v;
}

uint16_t instruction_reads(SimPortInstructions& io, uint16_t port, uint64_t count, bool at_once)
{
    if (at_once)
    {
        uint16_t v = 0;
        EXPECT_TRUE(io.in16_times(port, count, v));
        return v;
    }
    uint16_t v = 0;
    for (uint64_t i = 0; i < count; ++i)
        v = io.in16(port);
    return v;
}

// The calibrated waits' reads made at once end where as many single reads
// end: the same value, time, counts and, for a watcher, the same accesses.
TEST(ParallelPort, ReadsMadeAtOnceEndWhereSingleReadsEnd)
{
    struct Case {
        OsFamily family;
        bool driver;  // else the port instructions, privileged on NT
        MisoFault miso;
        bool watched;
    };
    for (const Case& k : {Case{OsFamily::Win9x, false, MisoFault::StuckHigh, false},
                          Case{OsFamily::Win9x, false, MisoFault::StuckLow, true},
                          Case{OsFamily::NT, true, MisoFault::StuckHigh, true},
                          Case{OsFamily::NT, true, MisoFault::StuckLow, false},
                          Case{OsFamily::NT, false, MisoFault::StuckLow, true}}) {
        SCOPED_TRACE(testing::Message() << (k.family == OsFamily::NT) << k.driver << int(k.miso) << k.watched);
        constexpr uint64_t kReads = 7;
        struct Outcome {
            std::vector<uint32_t> values;
            uint64_t now_ns, port_reads, lookups, instruction_accesses, faults;
            AccessList accesses;
        };
        auto run = [&](bool at_once) {
            Bench bench;
            bench.set_os_family(k.family);
            bench.insert_target("ATmega8").faults().miso = k.miso;
            bench.connect_parallel(0x378);
            Outcome o{};
            if (k.watched)
                bench.observe_port_accesses(&o.accesses);
            // The second address makes the wide read run on: four bytes from 0x37D end at 0x380,
            // outside the eight addresses that start at 0x378.
            for (uint16_t port : {uint16_t{0x378}, uint16_t{0x37D}})
                o.values.push_back(k.driver ? driver_reads(bench.port_driver(), port, kReads, at_once)
                                    : instruction_reads(bench.port_instructions(), port, kReads, at_once));
            o.now_ns = bench.clock().now_ns();
            o.port_reads = bench.parallel(0x378).reads();
            o.lookups = bench.port_driver().lookups();
            o.instruction_accesses = bench.port_instructions().accesses();
            o.faults = bench.port_instructions().privileged_faults();
            // The bench holds a pointer into o, which may be moved on return, so the observer is
            // taken off while o is still in place.
            bench.observe_port_accesses(nullptr);
            return o;
        };
        const Outcome single = run(false), at_once = run(true);
        EXPECT_EQ(at_once.values, single.values);
        // Port instructions on NT do not reach the port, so their value says nothing about MISO.
        // In the other cases bit 14 must follow it; comparing the two runs alone would accept a
        // value that is wrong in both.
        if (k.driver || k.family == OsFamily::Win9x) {
            EXPECT_EQ(single.values[0] & 0x4000, k.miso == MisoFault::StuckHigh ? 0x4000u : 0u);
        }
        EXPECT_EQ(at_once.now_ns, single.now_ns);
        EXPECT_EQ(at_once.port_reads, single.port_reads);
        EXPECT_EQ(at_once.lookups, single.lookups);
        EXPECT_EQ(at_once.instruction_accesses, single.instruction_accesses);
        EXPECT_EQ(at_once.faults, single.faults);
        EXPECT_EQ(at_once.accesses.seen, single.accesses.seen);
        // Seven reads at each of two addresses make 14 entries, one per read whatever its width.
        // The NT instruction case expects 14 as well, so refused reads are reported too.
        EXPECT_EQ(single.accesses.seen.size(), k.watched ? 2 * kReads : 0u);
    }
}

// A wide read, composed at once where it falls on one port, shows the bytes
// that reads of one byte each show: at every offset and across the port's
// end, with the data drivers on and off and ACK high and low.
TEST(ParallelPort, AWideReadShowsTheBytesThatSingleReadsShow)
{
    // 0xA5 outside and 0x5A in the latch differ in every bit, so the data byte shows which of the
    // two was read.
    Win9xPort f(true, 0xA5);
    f.port.set_status_inputs(0x38);
    SimIoBus& bus = f.bench.io_bus();
    struct Case {
        uint8_t control;  // bit 5 turns the data drivers off
        MisoFault miso;
    };
    for (const Case& k : {Case{0x0B, MisoFault::StuckHigh}, Case{0x2B, MisoFault::StuckLow},
                          Case{0x24, MisoFault::StuckHigh}}) {
        f.chip.faults().miso = k.miso;
        bus.out8(0x378, 0x5A);
        bus.out8(0x37A, k.control);
        for (uint16_t port = 0x378; port < 0x380; ++port) {
            SCOPED_TRACE(testing::Message() << std::hex << int(k.control) << " " << port);
            uint32_t bytes = 0;
            for (unsigned i = 0; i < 4; ++i)
                bytes |= uint32_t{bus.in8(static_cast<uint16_t>(port + i))} << (8 * i);
            EXPECT_EQ(f.bench.port_driver().read_port_ulong(port), bytes);
            EXPECT_EQ(f.bench.port_instructions().in16(port), bytes & 0xFFFF);
        }
    }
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
    // The table keeps no gap: with 0x3BC gone the other two move up one place and the third entry
    // becomes 0. lpt_base counts from 1.
    bench.set_parallel_present(0x3BC, false);
    EXPECT_EQ(mem.lpt_base(1), 0x378);
    EXPECT_EQ(mem.lpt_base(2), 0x278);
    EXPECT_EQ(mem.lpt_base(3), 0);
    EXPECT_EQ(bench.port_driver().read_port_ulong(0x3BC), 0xFFFFFFFFu) << "absent port";
    mem.set_mapping_fails(true);
    EXPECT_EQ(mem.map(kBiosLptTable, 6), nullptr);
    // The failure switch must be off again, or the null below would come from it and not from the
    // range check. The request starts at 0xFFFFE, so its 6 bytes would run 4 past the limit.
    mem.set_mapping_fails(false);
    EXPECT_EQ(mem.map(0x100000 - 2, 6), nullptr) << "past the end of the first megabyte";
}

} // namespace
} // namespace tavrik::sim
