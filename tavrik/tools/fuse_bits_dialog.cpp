// The FuseBits command and the procedure of the "Serial Programming
// Instructions" dialog: raw instructions, RCEN and the lock bits.
#include <array>
#include <cstdio>

#include "avr/connection.h"
#include "avr/instructions.h"
#include "base/hex_digits.h"
#include "tavrik/app/commands.h"
#include "tavrik/resources/tool_dialogs.h"
#include "tavrik/tools/lock_instructions.h"
#include "tavrik/tools/tool_dialog_procedure.h"
#include "tavrik/tools/tool_commands.h"

namespace tavrik {

namespace {

using namespace fuse_id;

// The classic parts whose lock bits the dialog writes, by DeviceIdText.
constexpr std::array<const char*, 11> kLockBitDevices{
    "1E9001", "1E9101", "1E9102", "1E9105", "1E9203", "1E9201",
    "1E9301", "1E9202", "1E9303", "1E9005", "1E9006"};

constexpr std::array<int, 4> kByteBoxes{kByte1, kByte2, kByte3, kByte4};

bool lock_bits_device(const std::string& device_id)
{
    const std::string code = device_id.substr(0, 6);
    for (const char* listed : kLockBitDevices)
        if (code == listed)
            return true;
    return false;
}

class FuseBitsProcedure : ToolDialogProcedure {
public:
    FuseBitsProcedure(AppState& s, DialogModel& d) : ToolDialogProcedure(s, d, kStatus) {}

    void open()
    {
        d_.set_text(kByte1, "58");
        d_.set_text(kByte2, "00");
        d_.set_text(kByte3, "00");
        d_.set_text(kByte4, "00");
        d_.enable(kRcen, false);
        d_.enable(kWriteRcen, false);
        d_.enable(kWriteLockBits, false);
        if (lock_bits_device(s_.DeviceIdText))
            d_.enable(kWriteLockBits, true);
        paint();
    }

    void command(int id)
    {
        switch (id) {
        case kSendReceive: send_receive(); return;
        case kReadRcen: read_rcen(); return;
        case kWriteRcen: write_rcen(); return;
        case kWriteLockBits: write_lock_bits(); return;
        case kHelp: open_help_page(s_); return;
        case kDone:
            set_activity_line(s_, "  ");
            d_.end(1);
            return;
        default: return;  // the RCEN, LB1 and LB2 boxes only toggle themselves
        }
    }

private:
    void end_status()
    {
        d_.enable(kStatus, false);
        paint();
    }

    // Each action notes what it came to in s.outcome: its "OK", or the
    // failure it said.
    void ok_pause()
    {
        s_.outcome.note(OutcomeKind::Ok);
        status("OK");
        wait_ms(s_, 1000);
        end_status();
    }

    void fail(OutcomeKind kind = OutcomeKind::Failed)
    {
        s_.outcome.note(kind);
        d_.enable(kStatus, true);
        status(" ");
        show_activity_text(s_, " ");
        s_.platform->ui->message_box(s_.ErrorText, "Error", MsgButtons::Ok, &d_);
        end_status();
    }

    // The start every action makes: a new connection. False when it failed
    // (the user has been told); for an action that changes the chip also
    // when nothing answered (Autodetection off).
    bool connect(bool changes_chip = false)
    {
        d_.enable(kStatus, true);
        status("connecting....");
        const int result = connect_target(s_);
        if (result != 0 || (changes_chip && require_answer(s_) != 0)) {
            fail(failure_kind(result));
            return false;
        }
        return true;
    }

    void not_available()
    {
        s_.outcome.note(OutcomeKind::Failed);
        status(" ");
        s_.platform->ui->message_box("Function not available!", "", MsgButtons::Ok, nullptr);
        d_.set_checked(kRcen, false);
    }

    void show_rcen_reply(uint32_t lock_reply) { d_.set_checked(kRcen, (lock_reply & 1) == 0); }

    // The four bytes as typed; nothing (and a word to the user) when a box
    // does not begin with two hex digits, since a shorter text would send
    // words the user never typed.
    std::optional<std::array<uint8_t, 4>> typed_bytes()
    {
        std::array<uint8_t, 4> bytes{};
        for (std::size_t i = 0; i < kByteBoxes.size(); ++i) {
            auto value = byte_box_value(d_.text(kByteBoxes[i]));
            if (!value) {
                char text[80];
                std::snprintf(text, sizeof text,
                              "Byte %u must begin with two hex digits (00..FF)!",
                              static_cast<unsigned>(i + 1));
                s_.outcome.note(OutcomeKind::Failed);
                s_.platform->ui->message_box(text, "Error", MsgButtons::Ok, &d_);
                return std::nullopt;
            }
            bytes[i] = *value;
        }
        return bytes;
    }

    void send_receive()
    {
        const auto bytes = typed_bytes();
        if (!bytes)
            return;
        set_activity_line(s_, "  ");
        if (!connect())
            return;
        set_activity_line(s_, "  ");
        paint();
        wait_ms(s_, 100);

        const uint32_t instruction = static_cast<uint32_t>((*bytes)[0]) << 24 |
                                     static_cast<uint32_t>((*bytes)[1]) << 16 |
                                     static_cast<uint32_t>((*bytes)[2]) << 8 | (*bytes)[3];
        s_.InstructionReply = exchange(s_, instruction);
        const uint32_t second = s_.InstructionReply & 0xFFFF;
        std::string r3, r4;
        append_hex(r3, second >> 8, 2);
        append_hex(r4, second & 0xFF, 2);
        d_.set_text(kByte3, r3);
        d_.set_text(kByte4, r4);
        ok_pause();
    }

    void read_rcen()
    {
        if (!connect())
            return;
        status("  ");
        if (rcen_available(s_)) {
            show_rcen_reply(read_lock_bits(s_));
            d_.enable(kWriteRcen, true);
            d_.enable(kRcen, true);
            s_.outcome.note(OutcomeKind::Ok);
            status("OK");
            wait_ms(s_, 1000);
        } else {
            not_available();
        }
        end_status();
    }

    void write_rcen()
    {
        if (!connect(true))
            return;
        if (!rcen_available(s_)) {
            not_available();
            end_status();
            return;
        }
        if (const int again = connect_target(s_); again != 0) {
            fail(failure_kind(again));
            return;
        }
        const bool expected = d_.checked(kRcen);
        if (expected)
            write_rcen_programmed(s_);
        else
            write_rcen_unprogrammed(s_);
        show_rcen_reply(read_lock_bits(s_));
        if (d_.checked(kRcen) != expected) {
            // The status says nothing after the error: no "OK" follows it.
            s_.outcome.note(OutcomeKind::Failed);
            status(" ");
            s_.platform->ui->message_box("ERRRRROOOOR!", "ERROR", MsgButtons::Ok, nullptr);
            end_status();
            return;
        }
        ok_pause();
    }

    void write_lock_bits()
    {
        if (!connect(true))
            return;
        // The button follows the part in the socket when the dialog opened.
        // A mega or newer part put in since takes the classic word as its
        // own Write Lock bits (AC 111x xxxx, the lock byte in byte 4) and
        // would get lock bits no one ticked: LB1 ticked sends AC FD AC FD,
        // which programs LB2 alone there.
        if (!lock_bits_device(s_.DeviceIdText)) {
            s_.ErrorText = "Write Lock Bits writes the lock bits of the classic parts only; the chip "
                           "now in the socket reads as " +
                           s_.DeviceIdText.substr(0, 6) + ".\nNo lock bit was written.\n";
            fail();
            return;
        }
        status("  ");
        read_lock_bits(s_);
        exchange_word_twice(s_, lock_bits_word(d_.checked(kLb1), d_.checked(kLb2)));
        ok_pause();
    }
};

} // namespace

std::optional<uint8_t> byte_box_value(const std::string& text)
{
    if (text.size() < 2)
        return std::nullopt;
    const int value = hex_pair_value(text[0], text[1]);
    if (value < 0)
        return std::nullopt;
    return static_cast<uint8_t>(value);
}

void cmd_fuse_bits(AppState& s)
{
    s.MainWindow = s.window.get();
    if (!connected(s))
        return;
    set_activity_line(s, " ");
    run_tool_dialog<FuseBitsProcedure>(s, fuse_bits_dialog_resource());
}

} // namespace tavrik
