/*
 * Runs a command session on one connected chip, typed or piped in. run_terminal connects, splits
 * each line into words and passes them to Session::run, which picks a handler by the first word.
 * The handlers share the AppState, print results on `out` and problems on `err`, and return false
 * for a failed line. Such a line does not end the session, but it makes the final exit status a
 * failure. Once the session has begun, the chip is released after the loop, whether quit or the
 * end of input stopped it.
 */
#include "cli/terminal_session.h"

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "avr/connection.h"
#include "avr/instructions.h"
#include "base/ascii_case.h"
#include "base/hex_digits.h"
#include "cli/command_outcome.h"
#include "cli/fuse_command.h"
#include "cli/target_identity.h"
#include "portio/link.h"
#include "runs/confirmed_write.h"
#include "tavrik/app/commands.h"

namespace tavrik::cli {

namespace {

using Words = std::vector<std::string>;

constexpr uint32_t kSendSettleMs = 40;

// Runs of blanks count as one separator, so no word is empty; run_terminal relies on that when it
// looks at words[0][0].
Words split(const std::string& line)
{
    std::istringstream in(line);
    Words words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// "0x1F" in hex, "31" in decimal.
std::optional<uint32_t> number(const std::string& word)
{
    const bool hex = starts_with_nocase(word, "0x");
    const std::string digits = hex ? word.substr(2) : word;
    // Eight digits keep the value within 32 bits, as FFFFFFFF just fits. A bare "0x" has no digits
    // and is refused.
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    uint32_t value = 0;
    for (char d : digits) {
        const int v = hex ? hex_digit_value(d) : (d >= '0' && d <= '9' ? d - '0' : -1);
        if (v < 0)
            return std::nullopt;
        // For "0x1F" the value goes from 0 to 1, then to 1 * 16 + 15 = 31.
        value = value * (hex ? 16u : 10u) + static_cast<uint32_t>(v);
    }
    return value;
}

std::string hex(uint32_t value, int digits)
{
    std::string text;
    append_hex(text, value, digits);
    return text;
}

// Holds references only, so the state and the streams have to outlive it. run() expects a
// connected chip and at least one word.
class Session {
public:
    Session(AppState& s, std::ostream& out, std::ostream& err) : s_(s), out_(out), err_(err) {}

    // False when the line failed (said on the error stream).
    bool run(const Words& w);

private:
    // Returns false so that a handler can report and leave in one statement.
    bool fail(const std::string& text)
    {
        err_ << "terminal: " << text << '\n';
        return false;
    }
    bool signature();
    bool dump(const Words& w);
    bool write_eeprom(const Words& w);
    bool send(const Words& w);
    bool erase();

    // The memory `name` names, its size in bytes; false when it names none.
    bool memory(const std::string& name, bool& flash, uint32_t& size);

    AppState& s_;
    std::ostream& out_;
    std::ostream& err_;
};

// Commands without arguments have their word count checked here, the others check their own. "sig
// 1" therefore falls through to the message at the end.
bool Session::run(const Words& w)
{
    const std::string& c = w[0];
    if (c == "sig" && w.size() == 1)
        return signature();
    if (c == "dump")
        return dump(w);
    if (c == "write")
        return write_eeprom(w);
    if (c == "send")
        return send(w);
    if (c == "fuses" && w.size() == 1)
        return print_fuses(s_, out_, err_) == kExitSuccess;
    if (c == "erase" && w.size() == 1)
        return erase();
    if (c == "help" && w.size() == 1) {
        out_ << terminal_help_text();
        return true;
    }
    return fail("'" + c + "' is no command here, or not with these arguments (help lists them)");
}

bool Session::signature()
{
    // Read again for each sig, so the line shows the present answer and not the one from
    // connecting.
    read_signature(s_);
    out_ << signature_text(s_);
    if (s_.DeviceFound && s_.CurrentDevice)
        out_ << "  " << may_be_text(s_.CurrentDevice->name);
    out_ << '\n';
    return true;
}

bool Session::memory(const std::string& name, bool& flash, uint32_t& size)
{
    // For an unknown name `flash` ends up false and `size` keeps the caller's value.
    flash = name == "flash";
    if (!flash && name != "eeprom")
        return false;
    size = static_cast<uint32_t>(flash ? 2 * s_.FlashWords : s_.EepromBytes);
    return true;
}

bool Session::dump(const Words& w)
{
    bool flash = false;
    uint32_t size = 0;
    // The word count is tested first, so w[1] exists when memory() is called.
    if (w.size() != 4 || !memory(w[1], flash, size))
        return fail("dump takes flash or eeprom, an address and a length in bytes (dump flash 0 64)");
    const auto address = number(w[2]);
    const auto length = number(w[3]);
    if (!address || !length || *length == 0)
        return fail("dump: the address and the length are numbers (0x1F in hex, 31 in decimal)");
    // The length is compared with what remains after the address, because their sum could wrap
    // around. With 512 bytes, address 500 leaves 12, so a length of 13 is refused.
    if (*address >= size || *length > size - *address)
        return fail("dump: the " + w[1] + " has " + std::to_string(size) + " bytes (0x0000..0x" +
                    hex(size - 1, 4) + ")");
    // Cleared so that a value left by an earlier command cannot fail this dump.
    s_.UnechoedReadWord = 0;
    for (uint32_t a = *address; a < *address + *length; ++a) {
        // Rows start every 16 bytes from the given address, not at multiples of 16: "dump flash 5
        // 20" has rows at 0005 and 0015. Above 64 KB the address needs a fifth digit.
        if ((a - *address) % 16 == 0)
            out_ << (a == *address ? "" : "\n") << hex(a, size > 0x10000 ? 5 : 4) << ':';
        const int32_t at = static_cast<int32_t>(a);
        // FLASH is addressed by word, and the low bit picks the half: byte 7 is word 3 with
        // `true`.
        const uint8_t value = flash ? read_flash(s_, at / 2, (at & 1) != 0) : read_eeprom(s_, at);
        out_ << ' ' << hex(value, 2);
    }
    out_ << '\n';
    // The bytes are already printed by now, but the line still counts as failed.
    if (s_.UnechoedReadWord != 0)
        return fail("dump: the chip did not echo every read: the bytes shown are not all its own");
    return true;
}

bool Session::write_eeprom(const Words& w)
{
    bool flash = false;
    uint32_t size = 0;
    // FLASH is a name memory() accepts, so it has to be turned away separately.
    if (w.size() < 4 || !memory(w[1], flash, size) || flash)
        return fail("write takes eeprom, an address and the bytes (write eeprom 0 0x12 0x34)");
    const auto address = number(w[2]);
    // The first three words are not data: "write eeprom 0 0x12 0x34" has 5 words and 2 bytes.
    if (!address || *address >= size || w.size() - 3 > size - *address)
        return fail("write: the EEPROM has " + std::to_string(size) + " bytes (0x0000..0x" + hex(size - 1, 4) + ")");
    // Every byte is parsed before the first write, so a typing error in the last one leaves the
    // EEPROM unchanged.
    std::vector<uint8_t> bytes;
    for (std::size_t i = 3; i < w.size(); ++i) {
        const auto b = number(w[i]);
        if (!b || *b > 0xFF)
            return fail("write: '" + w[i] + "' is no byte (0..255, 0x00..0xFF): nothing was written");
        bytes.push_back(static_cast<uint8_t>(*b));
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto at = static_cast<int32_t>(*address + i);
        const ReadBack r = write_eeprom_confirmed(s_, at, bytes[i]);
        // Stops at the first unconfirmed byte; those before it stay written.
        if (!r.confirmed)
            return fail("write: the EEPROM byte at 0x" + hex(static_cast<uint32_t>(at), 4) + " read back 0x" +
                        hex(r.last_read, 2) + " after 0x" + hex(bytes[i], 2) + " was written");
    }
    out_ << "wrote " << bytes.size() << (bytes.size() == 1 ? " byte" : " bytes") << " of EEPROM from 0x"
         << hex(*address, 4) << '\n';
    return true;
}

bool Session::send(const Words& w)
{
    if (w.size() != 5)
        return fail("send takes four bytes of two hex digits (send 30 00 00 00)");
    uint32_t instruction = 0;
    for (std::size_t i = 1; i < 5; ++i) {
        const std::string& b = w[i];
        // A word of another length gives -1, so both "3" and "0x30" are refused.
        const int high = b.size() == 2 ? hex_digit_value(b[0]) : -1;
        const int low = b.size() == 2 ? hex_digit_value(b[1]) : -1;
        if (high < 0 || low < 0)
            return fail("send: '" + b + "' is not two hex digits: nothing was sent");
        // The first byte typed ends up on top: 30 00 00 00 becomes 0x30000000.
        instruction = instruction << 8 | static_cast<uint32_t>(high * 16 + low);
    }
    const uint32_t reply = exchange(s_, instruction);
    // The longest write or erase of a part, so that the next line finds the
    // chip ready whatever the instruction started.
    wait_ms(s_, kSendSettleMs);
    out_ << "sent:     " << hex(instruction >> 24, 2) << ' ' << hex((instruction >> 16) & 0xFF, 2) << ' '
         << hex((instruction >> 8) & 0xFF, 2) << ' ' << hex(instruction & 0xFF, 2) << "\nreceived: "
         << hex(reply >> 24, 2) << ' ' << hex((reply >> 16) & 0xFF, 2) << ' ' << hex((reply >> 8) & 0xFF, 2)
         << ' ' << hex(reply & 0xFF, 2) << '\n';
    return true;
}

bool Session::erase()
{
    chip_erase(s_);
    // Classic parts need a RESET pulse and a new Programming Enable after it.
    reset_pulse_short(s_);
    // Later lines need programming mode again, so the erase is reported as done only after a new
    // connection.
    if (connect_target(s_) == 1) {
        report_failure(s_);
        return fail("erase: the chip did not answer after the erase");
    }
    out_ << "erased FLASH and EEPROM\n";
    return true;
}

} // namespace

const char* terminal_help_text()
{
    return "  sig                          the signature bytes (and the listed part)\n"
           "  dump flash|eeprom ADDR LEN   LEN bytes from the byte address ADDR\n"
           "  write eeprom ADDR B1 B2 ...  bytes into the EEPROM from ADDR, each read back\n"
           "  send B1 B2 B3 B4             one instruction of four hex bytes, and the answer\n"
           "  fuses                        the fuse and lock bytes by bit\n"
           "  erase                        Chip Erase (FLASH and EEPROM)\n"
           "  help, quit                   this text; the end of the session\n"
           "  Numbers: 0x1F in hex, 31 in decimal; send takes two hex digits a byte.\n";
}

int run_terminal(AppState& s, std::istream& in, std::ostream& out, std::ostream& err, bool prompt)
{
    // A locked chip (2) is taken: erase is what it needs.
    if (connect_target(s) == 1 || require_answer(s) != 0) {
        report_failure(s);
        return kExitFailure;
    }
    Session session(s, out, err);
    bool all_done = true;
    if (prompt)
        out << "The chip stays in programming mode until quit; help lists the commands.\n";
    std::string line;
    while (true) {
        if (prompt)
            out << "tavrik> " << std::flush;
        // The end of input leaves the loop as quit does, so the chip is still released.
        if (!std::getline(in, line))
            break;
        const Words words = split(line);
        // The empty test has to come first, since a blank line has no words[0]. Blank and # lines
        // leave the exit status alone.
        if (words.empty() || words[0][0] == '#')
            continue;
        if (words[0] == "quit" || words[0] == "exit")
            break;
        // run() stands left of && so that it is still called after an earlier line has failed.
        all_done = session.run(words) && all_done;
        // Puts each answer out at once, also for a program that reads it through a pipe.
        out << std::flush;
    }
    // The end of input leaves the cursor behind the prompt; this finishes that line.
    if (prompt)
        out << '\n';
    release_target(s);
    return all_done ? kExitSuccess : kExitFailure;
}

} // namespace tavrik::cli
