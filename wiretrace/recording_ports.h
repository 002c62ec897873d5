// The real ports' side of the recording: decorators over the platform's
// port and serial interfaces that pass every access on and record what it
// did to the programming lines, at the time it returned. Output lines are
// what the program wrote (mapped to their ISP names as the program's line
// map says), MISO and the modem inputs what it read. The modem lines are
// always in the dump, whichever port the program uses first.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/platform.h"
#include "platform/port_bus.h"
#include "wiretrace/wire_recorder.h"

namespace tavrik::wire {

class RecordingPorts final : public WireProbe {
public:
    // `now` gives the time of an access in nanoseconds (monotonic).
    RecordingPorts(const Platform& inner, WireRecorder& recorder, std::function<uint64_t()> now);
    ~RecordingPorts() override;
    RecordingPorts(const RecordingPorts&) = delete;
    RecordingPorts& operator=(const RecordingPorts&) = delete;

    // The inner platform with the recording ports and this probe in place.
    Platform platform();

    void miso_sampled() override;
    void com_line_map(bool kavix1) override;

private:
    class Os;
    class Instructions;
    class Driver;
    class Com;
    friend class Instructions;
    friend class Driver;
    friend class Com;

    // The parallel side: a data, control or status register of one of the
    // three parallel ports was written or read.
    void data_written(uint16_t port, uint8_t value);
    void control_written(uint16_t port, uint8_t value);
    void status_read(uint16_t port, uint8_t status);
    void begin_dump();
    void record_parallel_outputs(uint8_t data, bool drivers_off);

    // The COM side.
    void com_opened();
    void com_escape(ComEscape request);
    void com_status(uint32_t status);
    void com_closed();
    void record_com_outputs();

    Platform inner_;
    WireRecorder* recorder_;
    std::function<uint64_t()> now_;
    std::unique_ptr<Os> os_;
    std::unique_ptr<Com> com_;

    std::array<uint8_t, 3> data_{};         // last data byte per parallel port
    std::array<bool, 3> drivers_off_{};     // direction bit 5 of the control register
    bool kavix1_ = false;
    Level rts_ = Level::Unknown, dtr_ = Level::Unknown, break_ = Level::Unknown;
};

} // namespace tavrik::wire
