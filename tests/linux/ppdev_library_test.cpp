/*
 * Runs PpdevLibrary against a fake kernel that logs the opens, ioctls and closes it receives, and
 * compares those logs with the exact sequences expected. A test adds parallel ports to the kernel,
 * makes 16-bit writes and 32-bit reads at a base address, then checks the register model, the log
 * and the advice text. The base arrives with the access itself, so the claim happens inside a
 * write or read. A write has no result, so a failure shows only afterwards, when has_export no
 * longer finds the entry and advice() holds the reason.
 */
#include <gtest/gtest.h>

#include "linux/kernel_fixture.h"
#include "platform/linux/ppdev_library.h"
#include "portio/link.h"

using namespace tavrik;
using namespace tavrik::linux_hw;
using namespace tavrik::linux_hw::fake;

namespace {

// Tests that need to see or set register contents pass port0 to add_parport. Library and test then
// share one register model: a status set here is what the next PPRSTATUS returns, and a PPWDATA
// shows up in port0->data.
struct PpdevFixture : KernelFixture {
    std::shared_ptr<RegisterParport> port0 = std::make_shared<RegisterParport>();

    // What the program does for port_write_data and port_read.
    static bool write(PpdevLibrary& lib, uint16_t base, uint16_t value)
    {
        // The lookup comes first because write_port_ushort returns nothing: a port lost by an
        // earlier access is noticed only here.
        if (!lib.has_export(kWritePortUshortExport))
            return false;
        lib.write_port_ushort(base, value);
        return true;
    }
    // One access at `base`, then whether the next lookup finds the export.
    static bool usable(PpdevLibrary& lib, uint16_t base)
    {
        // The order is the reverse of write(): the lookup takes no address, so an access has to
        // name the base and attempt the claim before the answer says anything about that port. On
        // success it leaves 0 in the data register.
        lib.write_port_ushort(base, 0);
        return lib.has_export(kWritePortUshortExport);
    }
    static std::optional<uint32_t> read(PpdevLibrary& lib, uint16_t base)
    {
        // An absent export gives nullopt, which keeps it apart from a port that really reads 0.
        if (!lib.has_export(kReadPortUlongExport))
            return std::nullopt;
        return lib.read_port_ulong(base);
    }
};

} // namespace

TEST_F(PpdevFixture, ClaimsExclusivelyBeforeTheFirstAccessAndReleasesAtTheEnd)
{
    kernel.add_parport(0, 0x378, port0);
    port0->status = 0x40;  // ACK high: MISO
    {
        // The inner scope ends the library's life before the log is compared, so the final
        // PPRELEASE and close come from its destructor.
        PpdevLibrary lib(kernel, settings);
        EXPECT_TRUE(kernel.log.empty()) << "nothing is opened before the program's first access";
        ASSERT_TRUE(write(lib, 0x378, 0x000B));
        // The status register lands in bits 8 to 15 and the data register in bits 0 to 7: 0x40 <<
        // 8 | 0x0B = 0x400B.
        ASSERT_EQ(read(lib, 0x378), 0x400Bu);
        // The high byte of the 16-bit write belongs to the read-only status register.
        ASSERT_TRUE(write(lib, 0x378, 0xFF01));
        // Only the low byte reaches the port: 0xFF01 & 0xFF = 0x01.
        EXPECT_EQ(port0->data, 0x01);
        EXPECT_TRUE(kernel.nodes.at("/dev/parport0").claimed);
    }
    // Comparing the whole log also proves what is absent: the second write neither opens nor
    // claims again, and no PPRDATA is sent.
    EXPECT_EQ(kernel.log, (Log{
                              "open /dev/parport0 rw",
                              "ioctl /dev/parport0 PPEXCL",
                              "ioctl /dev/parport0 PPCLAIM",
                              "ioctl /dev/parport0 PPDATADIR forward",
                              "ioctl /dev/parport0 PPWDATA 0x0b",
                              // The data byte of the read is the one just written.
                              "ioctl /dev/parport0 PPRSTATUS",
                              "ioctl /dev/parport0 PPWDATA 0x01",
                              "ioctl /dev/parport0 PPRELEASE",
                              "close /dev/parport0",
                          }));
    EXPECT_FALSE(kernel.nodes.at("/dev/parport0").claimed);
    // Released as the program left it: no write at the end.
    EXPECT_EQ(port0->data, 0x01);
}

// The library keeps the last known data byte and combines it with a fresh status on each read.
// This saves one request per read, and it is valid only because the port is held exclusively while
// the copy is in use.
TEST_F(PpdevFixture, AReadAsksThePortOnlyForTheStatus)
{
    kernel.add_parport(0, 0x378, port0);
    port0->data = 0x5A;  // as another program left it
    port0->status = 0x40;
    PpdevLibrary lib(kernel, settings);
    // The first read after the claim learns the data register once.
    ASSERT_EQ(read(lib, 0x378), 0x405Au);
    // Only the status changes, so the low byte must come from the remembered 0x5A: 0x00 << 8 |
    // 0x5A = 0x005A.
    port0->status = 0x00;
    ASSERT_EQ(read(lib, 0x378), 0x005Au);
    // A write replaces the remembered byte, so the following read gives 0x0003 with no new
    // PPRDATA.
    ASSERT_TRUE(write(lib, 0x378, 0x0003));
    ASSERT_EQ(read(lib, 0x378), 0x0003u);
    // Three reads cost three PPRSTATUS but a single PPRDATA.
    EXPECT_EQ(kernel.log, (Log{
                              "open /dev/parport0 rw",
                              "ioctl /dev/parport0 PPEXCL",
                              "ioctl /dev/parport0 PPCLAIM",
                              "ioctl /dev/parport0 PPDATADIR forward",
                              "ioctl /dev/parport0 PPRDATA",
                              "ioctl /dev/parport0 PPRSTATUS",
                              "ioctl /dev/parport0 PPRSTATUS",
                              "ioctl /dev/parport0 PPWDATA 0x03",
                              "ioctl /dev/parport0 PPRSTATUS",
                          }));
}

// Counts the requests behind one bit of the serial link, since each is a system call and sets the
// speed of programming. An additional request in clock_bit or in the library's read path fails
// this test.
TEST_F(PpdevFixture, OneIspBitIsSevenPortRequests)
{
    kernel.add_parport(0, 0x378, port0);
    PpdevLibrary lib(kernel, settings);
    LinkState link;
    // The link is filled in by hand as if the driver had been loaded, so clock_bit calls straight
    // into the library under test.
    link.PortDriverModule = &lib;
    link.PortDriverLoaded = true;
    link.PortBase = 0x378;
    link.SpeedLevel = 3;  // High: one dummy read per delay unit
    link.DelayUnit = 1;
    clock_bit(link, 1);  // claims the port
    for (int bit : {0, 1}) {
        // Drops the open and claim requests, and those of the previous bit, so the log holds
        // exactly one bit.
        kernel.clear_log();
        // MISO is given the same level as the bit being sent, so the value returned must equal
        // `bit`.
        port0->status = bit ? 0x40 : 0x00;
        // MOSI is bit 0 of the data register and SCK bit 1. Sending 1 writes 0x01, 0x03, 0x01;
        // sending 0 writes 0x00, 0x02, 0x00. With three dummy reads for the waits and one read for
        // the sample, that makes seven.
        const int miso = clock_bit(link, bit);
        // MOSI, a wait, SCK high, a wait, the MISO read, SCK low, a wait.
        EXPECT_EQ(kernel.log, (Log{
                                  "ioctl /dev/parport0 PPWDATA 0x0" + std::string(bit ? "1" : "0"),
                                  "ioctl /dev/parport0 PPRSTATUS",
                                  "ioctl /dev/parport0 PPWDATA 0x0" + std::string(bit ? "3" : "2"),
                                  "ioctl /dev/parport0 PPRSTATUS",
                                  "ioctl /dev/parport0 PPRSTATUS",
                                  "ioctl /dev/parport0 PPWDATA 0x0" + std::string(bit ? "1" : "0"),
                                  "ioctl /dev/parport0 PPRSTATUS",
                              }));
        EXPECT_EQ(miso, bit);
    }
}

TEST_F(PpdevFixture, MatchesTheBaseAddressToTheKernelsPorts)
{
    // `ports` pairs a parport number with the address the kernel lists for it, where nullopt means
    // it lists none. `settings` is the text of the port settings.
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::optional<uint16_t>>> ports;
        const char* settings;
        uint16_t base;
        const char* device;  // "" = none
    };
    // A setting for the base decides first, even when it is refused. Next comes a port listed at
    // that address. Otherwise a fixed number is tried, parport0 for 0x378 and parport1 for 0x278,
    // unless the kernel lists that port at another legacy address. So 0xD010 still lets parport0
    // serve 0x378, while 0x278 does not.
    const Case cases[] = {
        {"kernel lists the address", {{0, 0x278}, {1, 0x378}}, "", 0x378, "/dev/parport1"},
        {"kernel lists the address", {{0, 0x278}, {1, 0x378}}, "", 0x278, "/dev/parport0"},
        {"kernel says nothing: fallback", {{0, std::nullopt}, {1, std::nullopt}}, "", 0x278, "/dev/parport1"},
        {"PCI card at another address", {{0, 0xD010}}, "", 0x378, "/dev/parport0"},
        {"fallback port sits at another legacy address", {{0, 0x278}}, "", 0x378, ""},
        {"fallback port missing", {{0, 0x378}}, "", 0x3BC, ""},
        {"the settings name the device", {{0, 0x378}, {1, 0x278}}, "LPT_0378=/dev/parport1", 0x378, "/dev/parport1"},
        {"refused setting is not replaced by a guess", {{0, 0x378}}, "LPT_0378=/tmp/p", 0x378, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets its own kernel, so ports and log entries of earlier rows cannot satisfy
        // it.
        FakeKernel k;
        for (auto [n, base] : c.ports)
            k.add_parport(n, base);
        const PortSettings ps = parse_port_settings(c.settings);
        PpdevLibrary lib(k, ps);
        const bool ok = usable(lib, c.base);
        EXPECT_EQ(lib.claimed_device(), c.device);
        // An empty device string starts with the terminating zero, so this reads: usable exactly
        // when the row names a device.
        EXPECT_EQ(ok, *c.device != '\0');
        if (!ok) {
            EXPECT_FALSE(lib.advice().empty());
            EXPECT_TRUE(k.log.empty()) << "no device is opened on a guess";
        }
    }
}

TEST_F(PpdevFixture, AChangeOfBaseReleasesTheOldPortFirst)
{
    kernel.add_parport(0, 0x378);
    kernel.add_parport(1, 0x278);
    PpdevLibrary lib(kernel, settings);
    ASSERT_TRUE(write(lib, 0x378, 1));
    kernel.clear_log();
    // The program names the new base with the access itself.
    lib.write_port_ushort(0x278, 2);
    // The old port is released and closed before the new one is opened, so two ports are never
    // held together. The write that names the new base is not lost either: its 0x02 goes to
    // parport1 after the claim.
    EXPECT_EQ(kernel.log, (Log{
                              "ioctl /dev/parport0 PPRELEASE",
                              "close /dev/parport0",
                              "open /dev/parport1 rw",
                              "ioctl /dev/parport1 PPEXCL",
                              "ioctl /dev/parport1 PPCLAIM",
                              "ioctl /dev/parport1 PPDATADIR forward",
                              "ioctl /dev/parport1 PPWDATA 0x02",
                          }));
    EXPECT_EQ(lib.base_in_use(), uint16_t{0x278});
}

TEST_F(PpdevFixture, EachFailureSaysWhatToDoAndLeavesNothingOpen)
{
    // `advice` need only occur somewhere in the advice text, while `log` is the complete list of
    // requests and so shows how far the claim got.
    struct Case {
        const char* what;
        std::function<void(FakeKernel&)> setup;
        const char* advice;
        Log log;
    };
    // The clean-up mirrors the steps that succeeded. A failed open needs none, a failed PPCLAIM
    // only the close, and a failed PPDATADIR, which comes after the claim, needs PPRELEASE and
    // then the close.
    const Case cases[] = {
        {"ppdev not loaded (the kernel lists the port, no node)",
         [](FakeKernel& k) { k.list_parport_in_proc(0, 0x378); },
         "sudo modprobe parport_pc ppdev",
         {"open /dev/parport0 rw"}},
        {"node without driver",
         [](FakeKernel& k) { k.add_parport(0, 0x378).open_error = ENXIO; },
         "load the ppdev module (sudo modprobe ppdev)",
         {"open /dev/parport0 rw"}},
        {"no access rights",
         [](FakeKernel& k) { k.add_parport(0, 0x378).open_error = EACCES; },
         "join the group 'lp' (sudo usermod -aG lp $USER), then log out and in again",
         {"open /dev/parport0 rw"}},
        {"in the group, but the node lacks group rights",
         [](FakeKernel& k) {
             // The open error is the same EACCES as in the row before. Membership of the group is
             // what turns the advice from joining it to changing the node's mode.
             k.add_parport(0, 0x378).open_error = EACCES;
             k.my_groups.insert(kLpGroup);
         },
         "sudo chmod g+rw /dev/parport0",
         {"open /dev/parport0 rw"}},
        {"held by the printer driver",
         [](FakeKernel& k) { k.add_parport(0, 0x378).held_by_other_driver = true; },
         "usually the printer driver: unload it (sudo modprobe -r lp)",
         {"open /dev/parport0 rw", "ioctl /dev/parport0 PPEXCL", "ioctl /dev/parport0 PPCLAIM",
          "close /dev/parport0"}},
        {"direction cannot be set: the claim is given back",
         [](FakeKernel& k) { k.add_parport(0, 0x378).failing[Request::PpDataDir] = EIO; },
         "/dev/parport0 does not answer",
         {"open /dev/parport0 rw", "ioctl /dev/parport0 PPEXCL", "ioctl /dev/parport0 PPCLAIM",
          "ioctl /dev/parport0 PPDATADIR forward", "ioctl /dev/parport0 PPRELEASE", "close /dev/parport0"}},
        {"not a ppdev node",
         [](FakeKernel& k) { k.add_tty("/dev/parport0"); },
         "is not a ppdev parallel port",
         {"open /dev/parport0 rw", "ioctl /dev/parport0 PPEXCL", "close /dev/parport0"}},
        {"no port at that address",
         [](FakeKernel& k) { k.add_parport(0, 0x278); },
         "The kernel lists no parallel port at 0378 (it lists parport0 at 0278)",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeKernel k;
        c.setup(k);
        PpdevLibrary lib(k, settings);
        // One write is enough to run the whole claim attempt; the failure leaves no trace in the
        // call itself.
        lib.write_port_ushort(0x378, 0x0B);
        EXPECT_EQ(k.log, c.log);
        EXPECT_FALSE(lib.has_export(kWritePortUshortExport));
        EXPECT_NE(lib.advice().find(c.advice), std::string::npos) << lib.advice();
        EXPECT_FALSE(k.any_open());
    }
}

TEST_F(PpdevFixture, AnAccessTheKernelRefusesReleasesThePortAndTheNextLookupFails)
{
    FakeNode& node = kernel.add_parport(0, 0x378, port0);
    port0->status = 0x40;
    PpdevLibrary lib(kernel, settings);
    ASSERT_EQ(read(lib, 0x378), 0x4000u);
    node.failing[Request::PpRStatus] = EIO;
    // The status is changed as well, so 0x4000 can only be the kept value; a read that got through
    // would give 0x0000.
    port0->status = 0x00;
    // The failed read keeps the previous value, so the program's last read stays.
    EXPECT_EQ(lib.read_port_ulong(0x378), 0x4000u);
    // The port is closed within the failing read, without waiting for the next lookup or the
    // destructor.
    EXPECT_EQ(kernel.log.back(), "close /dev/parport0");
    EXPECT_FALSE(kernel.any_open());
    EXPECT_FALSE(lib.has_export(kReadPortUlongExport));
    EXPECT_NE(lib.advice().find("/dev/parport0 stopped answering (PPRSTATUS"), std::string::npos) << lib.advice();
    // Not tried again for the same base: the lookups stay cheap while the
    // program finishes its command.
    kernel.clear_log();
    EXPECT_FALSE(lib.has_export(kReadPortUlongExport));
    EXPECT_TRUE(kernel.log.empty());
    // Another base is a fresh try.
    kernel.add_parport(1, 0x278);
    // The failure is remembered for base 0x378 only. This write claims parport1, after which the
    // read export is found again too.
    lib.write_port_ushort(0x278, 0);
    EXPECT_TRUE(lib.has_export(kReadPortUlongExport));
    EXPECT_EQ(lib.claimed_device(), "/dev/parport1");
}

TEST_F(PpdevFixture, OnlyTheTwoExportsAreFound)
{
    kernel.add_parport(0, 0x378);
    PpdevLibrary lib(kernel, settings);
    EXPECT_FALSE(lib.has_export("DlPortWritePortUchar"));
    EXPECT_FALSE(lib.has_export(""));
    // Checked before the known name is looked up, so it covers just the two refused names: they
    // are turned down without opening a device.
    EXPECT_TRUE(kernel.log.empty());
    // A known export is found even though no access has named a base yet. Without this the program
    // could never make its first access.
    EXPECT_TRUE(lib.has_export(kReadPortUlongExport));
}
