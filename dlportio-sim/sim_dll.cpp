#include "dlportio-sim/sim_dll.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tavrik::simdll {

namespace {

constexpr uint8_t kResetBit = 0x08;

// The bench's platform has a dialog layer, which the DLL never shows: the
// program has its own.
class NoUi final : public UiServices {
public:
    MsgAnswer message_box(const std::string&, const std::string&, MsgButtons, const DialogModel*) override
    {
        return MsgAnswer::Ok;
    }
    void beep() override {}
    std::optional<std::string> open_file(const OpenFileRequest&) override { return std::nullopt; }
    bool shell_open(const std::string&) override { return false; }
    void repaint(const DialogModel&) override {}
};

std::string read_file(const std::filesystem::path& path, bool& found)
{
    std::ifstream in(path, std::ios::binary);
    found = static_cast<bool>(in);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

SimDll::SimDll()
    : ui_(std::make_unique<NoUi>()),
      backend_(std::make_unique<backend::SimBackend>(*ui_, backend::BenchPace::Virtual))
{
}

SimDll::~SimDll() = default;

sim::Bench& SimDll::bench() { return backend_->bench(); }

std::string SimDll::set_up(const std::string& dll_folder)
{
    namespace fs = std::filesystem;
    bool found = false;
    const std::string text = read_file(fs::path(dll_folder) / kSettingsFileName, found);
    const SettingsRead read = parse_sim_dll_settings(found ? text : std::string());
    settings_ = read.settings;
    std::string problems;
    for (const auto& p : read.problems)
        problems += std::string(kSettingsFileName) + " " + p + "\n";

    fs::path chip(settings_.chip);
    if (chip.is_relative())
        chip = fs::path(dll_folder) / chip;
    backend::BenchOptions options;
    options.sim = true;
    options.dir = chip.string();
    options.part = settings_.part;
    std::string error = backend_->set_up(options);
    sim::Bench& b = bench();
    // The instructions only reach the bench when the processor has refused
    // them to a 9x-family program; the bench then plays that family's ports.
    b.set_os_family(OsFamily::Win9x);
    if (!error.empty()) {
        b.remove_target();
        return problems + error;
    }
    if (settings_.adapter == sim::ParallelAdapterKind::AvrProgramming)
        backend_->hang_target_at(settings_.port, 0);
    else
        b.set_parallel_adapter(settings_.port, settings_.adapter);
    return problems;
}

void SimDll::pass_real_time(uint64_t ns) { bench().clock().advance_ns(ns); }

void SimDll::after_write(uint16_t port, uint8_t data)
{
    if (port != settings_.port)
        return;
    // The program lets the chip run: what it wrote is kept now, so that a
    // process that is killed later loses nothing.
    const bool raised = (data & kResetBit) && !(last_data_ & kResetBit);
    last_data_ = data;
    if (raised)
        save_error_ = save();
}

void SimDll::write_port_ushort(uint16_t port, uint16_t value)
{
    ++driver_calls_;
    bench().port_driver().write_port_ushort(port, value);
    after_write(port, static_cast<uint8_t>(value));
}

uint32_t SimDll::read_port_ulong(uint16_t port)
{
    ++driver_calls_;
    return bench().port_driver().read_port_ulong(port);
}

void SimDll::out(uint16_t port, uint32_t value, int width)
{
    ++port_instructions_;
    auto& io = bench().port_instructions();
    for (int i = 0; i < width / 8; ++i)
        io.out8(static_cast<uint16_t>(port + i), static_cast<uint8_t>(value >> (8 * i)));
    after_write(port, static_cast<uint8_t>(value));
}

uint32_t SimDll::in(uint16_t port, int width)
{
    ++port_instructions_;
    auto& io = bench().port_instructions();
    if (width == 8)
        return io.in8(port);
    uint32_t value = io.in16(port);
    if (width == 32)
        value |= static_cast<uint32_t>(io.in16(static_cast<uint16_t>(port + 2))) << 16;
    return value;
}

std::string SimDll::save() { return backend_->save(); }

std::string SimDll::report() const
{
    std::ostringstream out;
    out << "driver calls: " << driver_calls_ << "\n"
        << "port instructions: " << port_instructions_ << "\n";
    if (!save_error_.empty())
        out << "save: " << save_error_ << "\n";
    return out.str();
}

} // namespace tavrik::simdll
