// The one place where the guard drives the programmer: the main window's
// buttons and menu items through the window model, message boxes answered
// OK as a user would, the tool dialogs through their scripts. When the
// program's own interface changes, only this file follows it.
#include <algorithm>
#include <stdexcept>

#include "guard/runner/guard_drivers.h"
#include "guard/runner/guard_fixture.h"
#include "support/bench_app.h"
#include "tavrik/resources/main_window.h"
#include "tavrik/resources/tool_dialogs.h"

namespace tavrik::guard {

namespace {

// The Port menu item of the COM port with the Kavix adapter.
constexpr int kKavixComItem = id::kCom2;
static_assert(kKavixCom == 2);
// One line of the data window's listing ("0000: FF \r\n").
constexpr std::size_t kListingLine = 11;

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
    app.press(c.speed_level == kFastTiming ? id::kSpeedFast : kSpeedItems[c.speed_level]);
}

// Files and chip contents the command needs, before its accesses are logged.
void prepare(test::BenchApp& app, Command command)
{
    switch (command) {
    case Command::Read:
    case Command::Verify: load_chip(app.chip()); break;
    case Command::VerifyMismatch:
        load_chip(app.chip());
        spoil_chip(app.chip());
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
        write_files(app.dir.path());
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
    default: throw std::invalid_argument("not a command of the window");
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

CaseEnd drive_window(const GuardCase& c, sim::PortAccessObserver& observer)
{
    test::BenchApp app(c.part);
    if (c.adapter == Adapter::Parallel9x)
        app.bench.set_os_family(OsFamily::Win9x);
    if (!on_parallel(c.adapter))
        app.bench.connect_com(kKavixCom, c.adapter == Adapter::Kavix1 ? sim::ComAdapter::Kavix1
                                                                      : sim::ComAdapter::Kavix2);
    if (c.command == Command::Start)
        app.bench.observe_port_accesses(&observer);
    start(app, c);
    prepare(app, c.command);
    app.ui.boxes.clear();
    app.bench.observe_port_accesses(&observer);
    run_command(app, c.command);
    app.bench.observe_port_accesses(nullptr);
    return {app.bench.clock().now_ns(), shown(app)};
}

} // namespace tavrik::guard
