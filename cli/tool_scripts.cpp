/*
 * Turns a parsed command step into a script that works an open dialog through its model, setting
 * texts and pressing controls by id, and prints what came of it. tool_script returns the closure,
 * which hands the step to one handler and afterwards presses the control that leaves the dialog,
 * even when the handler returned early. Handlers learn of failure from s.outcome, read again after
 * the presses that matter, and leave result.done false unless it is Ok.
 */
#include "cli/tool_scripts.h"

#include <cstdio>

#include "avr/instructions.h"
#include "base/ascii_case.h"
#include "tavrik/resources/main_window.h"
#include "tavrik/resources/tool_dialogs.h"
#include "tavrik/tools/lock_instructions.h"

namespace tavrik::cli {

namespace {

using Press = std::function<void(int id)>;

// Most significant byte first: 0x01020AFF gives "01 02 0A FF".
std::string hex_bytes(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X", static_cast<unsigned>(value >> 24),
                  static_cast<unsigned>((value >> 16) & 0xFF),
                  static_cast<unsigned>((value >> 8) & 0xFF), static_cast<unsigned>(value & 0xFF));
    return text;
}

const char* rcen_state(const DialogModel& d)
{
    return d.checked(fuse_id::kRcen) ? "programmed" : "unprogrammed";
}

// What the dialog's actions came to so far: their "OK" and no failure.
bool actions_ok(const AppState& s) { return s.outcome.kind == OutcomeKind::Ok; }

void write_lock_bits(const CommandStep& o, const AppState& s, DialogModel& d, const Press& press,
                     std::ostream& out, ToolResult& r)
{
    using namespace fuse_id;
    if (!d.enabled(kWriteLockBits)) {
        r.note = "Write Lock Bits is not offered for this part (signature " +
                 s.DeviceIdText.substr(0, 6) + ")";
        return;
    }
    bool lb1 = false, lb2 = false;
    // Any name other than LB1 counts as LB2. The flags make a name given twice still one press.
    for (const auto& bit : o.tool_args)
        (bit == "LB1" ? lb1 : lb2) = true;
    if (lb1)
        press(kLb1);
    if (lb2)
        press(kLb2);
    press(kWriteLockBits);
    r.done = actions_ok(s);
    if (r.done) {
        const uint16_t word = lock_bits_word(lb1, lb2);
        // The 16-bit word fills both halves, so a word of 0x1234 would print as "12 34 12 34".
        out << "sent " << hex_bytes(static_cast<uint32_t>(word) << 16 | word)
            << " (lock bits are not read back)\n";
    }
}

void rcen(const CommandStep& o, const AppState& s, DialogModel& d, const Press& press,
          std::ostream& out, ToolResult& r)
{
    using namespace fuse_id;
    // Reading comes first, so that the box shows the chip's state before it is compared or
    // printed; without arguments this is all that happens.
    press(kReadRcen);
    if (!actions_ok(s))
        return;
    if (!o.tool_args.empty()) {
        const bool wanted = o.tool_args[0] == "on";
        // A press toggles the box, so it is pressed only when it differs from the wanted state;
        // pressing it regardless would turn a correct setting round.
        if (d.checked(kRcen) != wanted)
            press(kRcen);
        press(kWriteRcen);
        // The box is compared once more after the write: an Ok outcome with the box in the other
        // state still does not count as done.
        if (!actions_ok(s) || d.checked(kRcen) != wanted)
            return;
    }
    out << rcen_state(d) << '\n';
    r.done = true;
}

void send(const CommandStep& o, const AppState& s, DialogModel& d, const Press& press,
          std::ostream& out, ToolResult& r)
{
    using namespace fuse_id;
    const int boxes[] = {kByte1, kByte2, kByte3, kByte4};
    std::string sent;
    // Reads four arguments without checking, so the step must carry at least that many.
    for (std::size_t i = 0; i < 4; ++i) {
        // Typed into upper-case boxes.
        const std::string typed = to_upper_ascii(o.tool_args[i]);
        d.set_text(boxes[i], typed);
        // Appended piece by piece: mingw's GCC 12 warns falsely of an
        // overlap in a literal + string.
        if (i)
            sent += ' ';
        sent.append(typed, 0, 2);
    }
    press(kSendReceive);
    if (!actions_ok(s))
        return;
    out << "sent:     " << sent << "\nreceived: " << hex_bytes(s.InstructionReply) << '\n';
    r.done = true;
}

void list_eeprom(const AppState& s, DialogModel& d, std::ostream& out, ToolResult& r)
{
    // A listing the chip did not answer, or none of a locked chip, has been
    // said in the window's box.
    if (!actions_ok(s))
        return;
    // The listing's carriage returns are dropped, so its CR LF line ends reach the stream as plain
    // newlines.
    for (char c : d.text(data_id::kListing))
        if (c != '\r')
            out << c;
    r.done = true;
}

} // namespace

int tool_menu_id(Command c) { return c == Command::Eeprom ? id::kDataWindow : id::kFuseBits; }

ConsoleUi::DialogScript tool_script(const CommandStep& o, const AppState& s, std::ostream& out,
                                    ToolResult& result)
{
    // Everything is captured by reference: the step, state, stream and result must outlive the
    // returned script.
    return [&o, &s, &out, &result](DialogModel& d, const Press& press) {
        switch (o.command) {
        case Command::Lock: write_lock_bits(o, s, d, press, out, result); break;
        case Command::Rcen: rcen(o, s, d, press, out, result); break;
        case Command::Send: send(o, s, d, press, out, result); break;
        case Command::Eeprom:
            list_eeprom(s, d, out, result);
            press(data_id::kExit);
            return;
        default: return;
        }
        press(fuse_id::kDone);
    };
}

} // namespace tavrik::cli
