// The one place where the guard drives the programmer: the main window's
// buttons and menu items through the window model, message boxes answered
// OK as a user would, the tool dialogs through their scripts. When the
// program's own interface changes, only this file follows it.
#include <algorithm>

#include "guard/runner/guard_cases.h"
#include "support/bench_app.h"
#include "support/hex_records.h"
#include "tavrik/resources/main_window.h"
#include "tavrik/resources/tool_dialogs.h"

namespace tavrik::guard {

namespace {

// The COM port a Kavix adapter hangs on, and its Port menu item.
constexpr int kKavixCom = 2;
constexpr int kKavixComItem = id::kCom2;
// One line of the data window's listing ("0000: FF \r\n").
constexpr std::size_t kListingLine = 11;

std::vector<uint8_t> pattern(std::size_t n, uint8_t seed)
{
    std::vector<uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(seed + i * 7);
    return v;
}

// Program and data the chip holds before a Read or a Verify, and the files.
const std::vector<uint8_t>& code()
{
    static const auto c = pattern(100, 3);
    return c;
}
const std::vector<uint8_t>& data()
{
    static const auto d = pattern(20, 5);
    return d;
}
constexpr uint16_t kDataAddress = 4;

void load_chip(sim::AvrTarget& chip)
{
    std::copy(code().begin(), code().end(), chip.flash().begin());
    std::copy(data().begin(), data().end(), chip.eeprom().begin() + kDataAddress);
}

void erase_chip(sim::AvrTarget& chip)
{
    std::fill(chip.flash().begin(), chip.flash().end(), 0xFF);
    std::fill(chip.eeprom().begin(), chip.eeprom().end(), 0x3C);
}

// File > Open with `name` from the start folder.
void open_file(test::BenchApp& app, const std::string& name)
{
    app.ui.choose_file(app.dir.file(name).string());
    app.press(id::kFileOpen);
}

bool on_parallel(Adapter a) { return a == Adapter::Parallel || a == Adapter::Parallel9x; }

void start(test::BenchApp& app, const GuardCase& c)
{
    app.start();
    if (on_parallel(c.adapter))
        app.press(id::kPort0378);
    else
        app.press(kKavixComItem);
    app.press(kSpeedItems[c.speed_level]);
}

// Files and chip contents the command needs, before its accesses are logged.
void prepare(test::BenchApp& app, Command command)
{
    switch (command) {
    case Command::Read:
    case Command::Verify: load_chip(app.chip()); break;
    case Command::VerifyMismatch:
        load_chip(app.chip());
        app.chip().flash()[10] ^= 0x01;
        app.chip().flash()[50] ^= 0x80;
        break;
    case Command::ReadLocked:
    case Command::VerifyLocked:
        load_chip(app.chip());
        app.chip().set_lock_bits(0xFC);
        break;
    case Command::CheckWithoutChip: app.bench.remove_target(); break;
    case Command::WriteWithoutErase: app.press(id::kEraseBeforeWrite); break;
    case Command::WriteDump:
    case Command::WriteDumpWithEep:
    case Command::VerifyDump:
        load_chip(app.chip());
        app.press(id::kRead);
        if (command != Command::VerifyDump)
            erase_chip(app.chip());
        if (command == Command::WriteDumpWithEep)
            app.press(id::kProgramEepAfterHex);
        open_file(app, "Readback.txt");
        break;
    default: break;
    }
    if (command == Command::Write || command == Command::WriteWithEep ||
        command == Command::Verify || command == Command::VerifyMismatch ||
        command == Command::VerifyLocked || command == Command::WriteWithoutErase) {
        test::write_file(app.dir.file("prog.hex"), test::hex_image(0, code()));
        test::write_file(app.dir.file("prog.eep"), test::hex_image(kDataAddress, data()));
        if (command == Command::WriteWithEep)
            app.press(id::kProgramEepAfterHex);
        open_file(app, "prog.hex");
    }
}

// Opens a tool dialog with the menu item `opener`, where `edit` fills in
// what the user types and `buttons` are pressed in order.
void in_dialog(test::BenchApp& app, int opener, std::vector<int> buttons, DialogScript edit = {})
{
    app.press(opener, [&](ScriptedDialog& d) {
        if (edit)
            edit(d);
        for (int button : buttons)
            d.press(button);
    });
}

void run_command(test::BenchApp& app, Command command)
{
    switch (command) {
    case Command::Start: break;
    case Command::Check:
    case Command::CheckWithoutChip: app.press(id::kCheck); break;
    case Command::ResetRun: app.press(id::kResetRun); break;
    case Command::ReadLocked: app.press(id::kRead); break;
    case Command::ReadSignature: app.press(id::kReadSignature); break;
    case Command::Read: app.press(id::kRead); break;
    case Command::Write:
    case Command::WriteWithoutErase:
    case Command::WriteWithEep:
    case Command::WriteDump:
    case Command::WriteDumpWithEep: app.press(id::kWrite); break;
    case Command::Verify:
    case Command::VerifyMismatch:
    case Command::VerifyLocked:
    case Command::VerifyDump: app.press(id::kVerify); break;
    case Command::EraseAll: app.press(id::kEraseAll); break;
    case Command::BulkEraseData: app.press(id::kBulkEraseData); break;
    case Command::WriteLockBits:
        in_dialog(app, id::kFuseBits, {fuse_id::kLb1, fuse_id::kWriteLockBits, fuse_id::kDone});
        break;
    case Command::WriteRcen:
        in_dialog(app, id::kFuseBits,
                  {fuse_id::kReadRcen, fuse_id::kRcen, fuse_id::kWriteRcen, fuse_id::kDone});
        break;
    case Command::SendReceive:
        in_dialog(app, id::kFuseBits, {fuse_id::kSendReceive, fuse_id::kDone},
                  [](ScriptedDialog& d) {
                      d.model.set_text(fuse_id::kByte1, "30");
                      d.model.set_text(fuse_id::kByte2, "00");
                      d.model.set_text(fuse_id::kByte3, "01");
                      d.model.set_text(fuse_id::kByte4, "00");
                  });
        break;
    case Command::DataWindowRead:
        in_dialog(app, id::kDataWindow, {data_id::kReadData, data_id::kExit});
        break;
    case Command::DataWindowWrite:
        in_dialog(
            app, id::kDataWindow, {data_id::kWriteData, data_id::kExit},
            [](ScriptedDialog& d) { d.type(data_id::kListing, 2 * kListingLine + 6, 2, "5A"); });
        break;
    }
}

// What the user saw: the activity line's last text and the boxes' captions.
std::string shown(const test::BenchApp& app)
{
    const auto activity = app.activity();
    std::string text = "activity \"" + (activity.empty() ? std::string() : activity.back()) + "\"";
    for (const auto& box : app.boxes())
        text += "; box \"" + box.caption + "\"";
    return text;
}

} // namespace

AccessDigest run_case(const GuardCase& c, uint64_t window_from, std::size_t window_count,
                      std::vector<std::string>* window_text)
{
    test::BenchApp app(c.part);
    if (c.adapter == Adapter::Parallel9x)
        app.bench.set_os_family(OsFamily::Win9x);
    if (!on_parallel(c.adapter))
        app.bench.connect_com(kKavixCom, c.adapter == Adapter::Kavix1 ? sim::ComAdapter::Kavix1
                                                                      : sim::ComAdapter::Kavix2);
    AccessLog log(window_from, window_count);
    if (c.command == Command::Start)
        app.bench.observe_port_accesses(&log);
    start(app, c);
    prepare(app, c.command);
    app.ui.boxes.clear();
    app.bench.observe_port_accesses(&log);
    run_command(app, c.command);
    app.bench.observe_port_accesses(nullptr);
    AccessDigest digest = log.finish(app.bench.clock().now_ns());
    digest.name = c.name();
    digest.shown = shown(app);
    if (window_text)
        *window_text = log.window();
    return digest;
}

} // namespace tavrik::guard
