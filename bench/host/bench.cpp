/*
 * Keeps one AVR chip, a set of parallel and COM adapters, and a record of which adapter the chip
 * hangs behind. Adapters hold plain pointers to the chip and the recorder, so each change unplugs
 * first, replaces the object, then points the recorder and plugs in again. Plugging in also
 * resends the adapter's present line levels at the current virtual time. The chip outlives its
 * adapter: replacing the adapter leaves it in the bench, connected to nothing.
 */
#include "bench/host/bench.h"

#include <stdexcept>

namespace tavrik::sim {

namespace {

// Called only for the three PIC kinds; the default branch is there for An589.
PicAdapterKind pic_adapter_kind(ParallelAdapterKind kind)
{
    switch (kind) {
    case ParallelAdapterKind::P16Pro: return PicAdapterKind::P16Pro;
    case ParallelAdapterKind::P16ProInverted: return PicAdapterKind::P16ProInverted;
    default: return PicAdapterKind::An589;
    }
}

} // namespace

// The members are built in the order the header declares them: the bus takes the clock and ports,
// and the OS takes the two access paths built on the bus. Keep that order when adding members.
Bench::Bench()
    : bus_(clock_, {&ports_[0], &ports_[1], &ports_[2]}),
      instructions_(bus_),
      driver_(bus_),
      os_(instructions_, driver_),
      com_(clock_)
{
    os_.set_family(OsFamily::NT);
    update_bios();
}

Bench::~Bench() = default;

Platform Bench::platform(UiServices& ui)
{
    return Platform{&clock_, &os_, &com_, &ui};
}

int Bench::port_index(uint16_t base) const
{
    for (int i = 0; i < 3; ++i)
        if (ports_[static_cast<std::size_t>(i)].base() == base)
            return i;
    throw std::invalid_argument("no parallel port at this base address");
}

SimParallelPort& Bench::parallel(uint16_t base)
{
    return ports_[static_cast<std::size_t>(port_index(base))];
}

void Bench::set_parallel_present(uint16_t base, bool present)
{
    parallel(base).set_present(present);
    update_bios();
}

void Bench::update_bios()
{
    // The BIOS numbers the ports it finds in the order 0x3BC, 0x378, 0x278.
    int n = 1;
    // Looked up by address because ports_ is stored in the opposite order. With 0x378 absent, LPT1
    // is 0x3BC, LPT2 is 0x278 and LPT3 is cleared to 0.
    for (uint16_t base : {uint16_t(0x3BC), uint16_t(0x378), uint16_t(0x278)})
        if (parallel(base).present())
            memory_.set_lpt_base(n++, base);
    while (n <= 3)
        memory_.set_lpt_base(n++, 0);
}

void Bench::set_socket_target(AvrTarget* t)
{
    const uint64_t now = clock_.now_ns();
    // The refresh lets a new chip see the present line levels at once instead of at the program's
    // next write.
    auto plug = [&](auto& adapter) {
        adapter.socket.target = t;
        adapter.refresh(now);
    };
    switch (target_place_.kind) {
    case TargetPlace::Kind::None: break;
    case TargetPlace::Kind::Parallel:
        if (auto& avr = slots_[static_cast<std::size_t>(target_place_.index)].avr)
            plug(*avr);
        break;
    case TargetPlace::Kind::Com:
        // COM places count from 1 and the array from 0, so COM3 is element 2.
        if (auto& k = kavix_[static_cast<std::size_t>(target_place_.index - 1)])
            plug(*k);
        break;
    }
}

AvrTarget& Bench::insert_target(const std::string& part_name)
{
    const AvrPartInfo* part = find_avr_part(part_name);
    if (!part)
        throw std::invalid_argument("the bench knows no part named " + part_name);
    return insert_target(*part);
}

AvrTarget& Bench::insert_target(const AvrPartInfo& part)
{
    // The adapter must let go of the old chip before emplace destroys it. References returned for
    // that chip end here too.
    unwire_target();
    target_.emplace(part, clock_);
    target_->set_trace(&trace_);
    wire_target();
    return *target_;
}

std::string Bench::load_target(const std::string& folder)
{
    ChipLoadResult r = load_chip(folder, clock_);
    // Checked before anything is unplugged, so a failed load keeps the present chip connected.
    if (!r.target)
        return r.error;
    unwire_target();
    target_.emplace(std::move(*r.target));
    target_->set_trace(&trace_);
    wire_target();
    return {};
}

std::string Bench::save_target(const std::string& folder) const
{
    if (!target_)
        return "There is no chip in the socket to save.";
    return save_chip(*target_, folder);
}

void Bench::remove_target()
{
    unwire_target();
    target_.reset();
}

void Bench::set_parallel_adapter(uint16_t base, ParallelAdapterKind kind)
{
    const int i = port_index(base);
    auto& slot = slots_[static_cast<std::size_t>(i)];
    const uint64_t t = clock_.now_ns();
    // Needs the old adapter still in its slot, so it comes before the slot is emptied. The chip
    // itself stays in target_ until a connect call hangs it somewhere again.
    if (target_place_ == TargetPlace::parallel(i)) {
        unwire_target();
        target_place_ = TargetPlace::nowhere();
    }
    // The port drops its pointer before the next line destroys the adapter it points to.
    ports_[static_cast<std::size_t>(i)].attach(nullptr, t);
    slot = ParallelSlot{};
    slot.kind = kind;
    ParallelAttachment* a = nullptr;
    switch (kind) {
    case ParallelAdapterKind::None: break;
    case ParallelAdapterKind::AvrProgramming:
        slot.avr = std::make_unique<ParallelProgrammingAdapter>();
        // A new adapter starts with its own defaults, so the bench-wide settings are copied in
        // before it is attached.
        slot.avr->socket.floating_reads_high = floating_high_;
        slot.avr->rescue_clock_wired = rescue_clock_wired_;
        a = slot.avr.get();
        break;
    case ParallelAdapterKind::An589:
    case ParallelAdapterKind::P16Pro:
    case ParallelAdapterKind::P16ProInverted:
        slot.pic = std::make_unique<PicAdapter>(pic_adapter_kind(kind));
        a = slot.pic.get();
        break;
    }
    ports_[static_cast<std::size_t>(i)].attach(a, t);
}

ParallelAdapterKind Bench::parallel_adapter(uint16_t base) const
{
    // An unknown address gives None here, where port_index would throw.
    for (int i = 0; i < 3; ++i)
        if (ports_[static_cast<std::size_t>(i)].base() == base)
            return slots_[static_cast<std::size_t>(i)].kind;
    return ParallelAdapterKind::None;
}

const PicLines* Bench::pic_lines(uint16_t base) const
{
    for (int i = 0; i < 3; ++i)
        if (ports_[static_cast<std::size_t>(i)].base() == base) {
            const auto& pic = slots_[static_cast<std::size_t>(i)].pic;
            return pic ? &pic->lines() : nullptr;
        }
    return nullptr;
}

PicAdapter* Bench::pic_adapter(uint16_t base)
{
    return slots_[static_cast<std::size_t>(port_index(base))].pic.get();
}

ParallelProgrammingAdapter* Bench::programming_adapter(uint16_t base)
{
    return slots_[static_cast<std::size_t>(port_index(base))].avr.get();
}

KavixAdapter* Bench::kavix_adapter(int n)
{
    if (n < 1 || n > 8)
        return nullptr;
    return kavix_[static_cast<std::size_t>(n - 1)].get();
}

void Bench::connect_parallel(uint16_t base)
{
    set_parallel_adapter(base, ParallelAdapterKind::AvrProgramming);
    // Takes the chip from an adapter on another port. If it hung on this one, the call above has
    // already done so and this does nothing.
    unwire_target();
    target_place_ = TargetPlace::parallel(port_index(base));
    // Must precede wire_target, so that the refresh on plugging in already reaches the recorder.
    point_wire();
    wire_target();
}

void Bench::set_com_port(int n, ComPortState state, ComAdapter adapter)
{
    if (n < 1 || n > 8)
        throw std::invalid_argument("COM ports are numbered 1 to 8");
    SimComPort& p = com_.port(n);
    const uint64_t t = clock_.now_ns();
    // Same order as for a parallel port: chip off, adapter detached, adapter destroyed, new one
    // attached.
    if (target_place_ == TargetPlace::com(n)) {
        unwire_target();
        target_place_ = TargetPlace::nowhere();
    }
    p.set_state(state);
    auto& k = kavix_[static_cast<std::size_t>(n - 1)];
    p.attach(nullptr, ComAdapter::None, t);
    k.reset();
    if (adapter != ComAdapter::None) {
        k = std::make_unique<KavixAdapter>(adapter);
        p.attach(k.get(), adapter, t);
    }
}

void Bench::connect_com(int n, ComAdapter kind)
{
    set_com_port(n, ComPortState::Present, kind);
    unwire_target();
    // Without an adapter there is nothing to hang the chip behind, so it stays unconnected.
    target_place_ = kind == ComAdapter::None ? TargetPlace::nowhere() : TargetPlace::com(n);
    point_wire();
    wire_target();
}

void Bench::record_wire(wire::WireRecorder* recorder)
{
    wire_ = recorder;
    point_wire();
    // Plugging the same chip in again makes the adapter send its levels, which gives a new
    // recorder its starting state.
    wire_target();
}

void Bench::point_wire()
{
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (auto& avr = slots_[i].avr)
            avr->socket.wire = target_place_ == TargetPlace::parallel(static_cast<int>(i)) ? wire_ : nullptr;
    for (std::size_t i = 0; i < kavix_.size(); ++i)
        if (auto& k = kavix_[i])
            k->socket.wire = target_place_ == TargetPlace::com(static_cast<int>(i) + 1) ? wire_ : nullptr;
}

void Bench::set_floating_miso_high(bool high)
{
    // Kept for adapters created later; existing ones get it below and use it at their next ACK
    // read.
    floating_high_ = high;
    for (auto& s : slots_)
        if (s.avr)
            s.avr->socket.floating_reads_high = high;
}

void Bench::wire_rescue_clock(bool on)
{
    // Existing adapters look at this flag only when their lines change, so the chip's clock pin is
    // not touched here.
    rescue_clock_wired_ = on;
    for (auto& s : slots_)
        if (s.avr)
            s.avr->rescue_clock_wired = on;
}

} // namespace tavrik::sim
