/*
 * Brings the chip into programming mode and decides from the echo of Programming Enable and from
 * the signature whether it counts as connected. connect_target first tries to resume a held
 * connection and otherwise runs connect_once, which judges the first signature, resynchronises or
 * steps the speed down if that made no sense, and judges again. The stages hand their findings on
 * through AvrState. EchoReceived has to be set before read_signature runs, because its value goes
 * into DeviceInfoText, which the error messages then quote.
 */
#include "avr/connection.h"

#include <cstdio>

#include "avr/device_list.h"
#include "avr/fuse_clock.h"
#include "avr/held_connection.h"
#include "avr/job_time.h"
#include "avr/instructions.h"
#include "base/frequency_text.h"
#include "portio/isp_adapter.h"
#include "portio/link.h"

namespace tavrik {

namespace {

constexpr int kEchoByte = 0x53;
constexpr int kSyncTries = 35;

bool avr_family(int family) { return family >= 0x90 && family <= 0x97; }

int outcome(AvrState& s, const char* message, int result)
{
    // DeviceInfoText is appended as it stands, so the message shows the bytes of the last
    // read_signature.
    s.ErrorText = std::string(message) + s.DeviceInfoText;
    return result;
}

// What a chip silent at every speed can be, in the order worth trying.
constexpr const char* kSilentAtEverySpeed =
    "\n\nNothing answered at any speed. In the order worth trying:\n"
    "- the wiring or the target's power;\n"
    "- a clock fuse set to an external clock or a crystal: try --rescue-clock "
    "(in the window: Speed > Rescue clock);\n"
    "- RSTDISBL or DWEN programmed: the chip then needs a high-voltage programmer.";

std::string slow_chip_text(const AvrState& s)
{
    return "the chip answers at " + frequency_text(sck_frequency_hz(s, s.SpeedLevel)) + " (Speed: " +
           speed_name(s.SpeedLevel) + "); its clock is slow";
}

// Each speed slower than the chosen one, once, with the usual RESET pulse,
// until Programming Enable is echoed; nothing else is sent. True when the
// chip answered: SpeedLevel is then that speed, for this connection. Fast
// timing steps down to the classic speeds from High on.
bool step_down(AvrState& s)
{
    const int chosen = s.SpeedLevel;
    const bool fast = s.FastTiming;
    s.FastTiming = false;
    // With chosen at 3, fast timing starts at 3, since that level has not been tried with classic
    // timing, and classic timing starts at 2.
    for (int level = fast ? chosen : chosen - 1; level >= kSlowestSpeed; --level) {
        s.SpeedLevel = level;
        reset_pulse_short(s);
        if (programming_enable(s) != kEchoByte)
            continue;
        s.SteppedDownFrom = chosen;
        s.SteppedDownFromFast = fast;
        if (s.reporter)
            s.reporter->note(slow_chip_text(s));
        return true;
    }
    // Nothing answered, so the chosen speed and timing are put back and SteppedDownFrom stays
    // empty.
    s.SpeedLevel = chosen;
    s.FastTiming = fast;
    return false;
}

// The question before a command at the speed stepped down to: how long its
// largest job, writing and verifying the whole FLASH, takes there (a load
// or write and a read of 32 bits for each byte).
bool go_on_at_slow_speed(AvrState& s)
{
    const double hz = sck_frequency_hz(s, s.SpeedLevel);
    // 4096 words are 8192 bytes, and at 64 bits each the time is that of 524288 bits.
    const int32_t bytes = s.FlashWords * 2;
    std::string text = slow_chip_text(s) + ".";
    if (hz > 0)
        text += " At this speed writing and verifying the whole FLASH (" + std::to_string(bytes) +
                " bytes) takes " + duration_text(bits_seconds(s, int64_t{bytes} * 64)) + ".";
    return !s.reporter || s.reporter->ask(text + " Go on at this speed?", "Slow chip");
}

} // namespace

int read_signature(AvrState& s)
{
    // Cleared first because lookup_device does not write it on every path, and a value left from
    // an earlier chip would count as found.
    s.DeviceFound = false;
    uint8_t bytes[3] = {};
    for (uint32_t a = 0; a < 3; ++a)
        bytes[a] = read_signature_byte(s, a);
    s.VendorCode = bytes[0];
    s.PartFamily = bytes[1];
    s.PartNumber = bytes[2];

    // Six digits, a blank and the terminator fill the 8 bytes exactly: 1E, 93 and 07 give "1E9307
    // ". lookup_device searches by this text, so it has to be built before that call.
    char id[8];
    std::snprintf(id, sizeof id, "%02X%02X%02X ", bytes[0], bytes[1], bytes[2]);
    s.DeviceIdText = id;
    if (s.reporter)
        s.reporter->device_id(s.DeviceIdText);

    char info[64];
    std::snprintf(info, sizeof info, "Vendor Code: %02X\nPart Family: %02X\nPart Number: %02X\n", bytes[0],
                  bytes[1], bytes[2]);
    s.DeviceInfoText = info;
    s.DeviceInfoText += s.EchoReceived ? "Echo 53 received" : "No echo 53 received";

    lookup_device(s);
    return s.PartFamily;
}

int sync_retry(AvrState& s)
{
    int echo = 0;
    for (int tries = 0; tries < kSyncTries; ++tries) {
        echo = programming_enable(s);
        if (echo == kEchoByte)
            break;
        // One extra clock moves the chip's bit count by one against the sender's, so a frame out
        // of step can line up on a later try.
        sck_pulse(s);
    }
    return echo;
}

namespace {

int connect_once(AvrState& s)
{
    // Preparation: each connection starts at the chosen speed.
    if (s.SteppedDownFrom) {
        s.SpeedLevel = *s.SteppedDownFrom;
        s.FastTiming = s.SteppedDownFromFast;
        s.SteppedDownFrom.reset();
    }
    // require_answer reads these two flags after the connection, so a result from the previous
    // chip must not survive into this one.
    s.EchoReceived = false;
    s.DeviceFound = false;
    s.UnechoedReadWord = 0;
    s.LoadedFlashBlock = -1;
    if (isp_adapter(s).detect(s) != 0)
        return 1;
    lines_low(s);
    show_activity_text(s, "connecting....\n");
    if (s.reporter)
        s.reporter->connecting();
    if (reset_pulse_short(s) != 0) {
        s.ErrorText = "COM-Init-Error!";
        return 1;
    }
    // A missing echo does not end the attempt: the signature is read anyway, and a listed one
    // connects.
    if (programming_enable(s) == kEchoByte)
        s.EchoReceived = true;
    read_signature(s);

    // First judgement
    if (s.DeviceFound)
        return 0;
    if (avr_family(s.PartFamily)) {
        if (s.IgnoreDeviceCode)
            return 0;
        return outcome(s, "Unknown Device Code!\n\n", 1);
    }
    if (s.PartFamily == 0x01) {
        if (s.IgnoreDeviceCode)
            return 0;
        return outcome(s, "Device locked!\n\n", 2);
    }

    // Resynchronisation
    reset_pulse_short(s);
    int echo = programming_enable(s);
    if (echo != kEchoByte)
        echo = sync_retry(s);
    // Each of the two rounds sends Programming Enable up to 36 times, once directly and 35 times
    // in sync_retry; the long RESET pulse separates them.
    if (echo != kEchoByte) {
        reset_pulse_long(s);
        reset_pulse_short(s);
        echo = programming_enable(s);
        if (echo != kEchoByte)
            echo = sync_retry(s);
    }
    bool stepped = false;
    if (echo != kEchoByte && s.StepDown) {
        stepped = true;
        if (step_down(s))
            echo = kEchoByte;
    }
    if (echo != kEchoByte) {
        // Taken as connected without an echo, after one more reset and Programming Enable.
        // EchoReceived is not set here, so require_answer can still stop a command that would
        // change the chip.
        if (s.IgnoreDeviceCode) {
            reset_pulse_long(s);
            reset_pulse_short(s);
            programming_enable(s);
            read_signature(s);
            return 0;
        }
        outcome(s, "No Connection!\n\n", 1);
        if (stepped)
            s.ErrorText += kSilentAtEverySpeed;
        return 1;
    }

    // Second judgement: the echo is right now.
    s.EchoReceived = true;
    read_signature(s);
    // Asked only after read_signature, since the time it names depends on the FlashWords of the
    // device just looked up.
    if (s.SteppedDownFrom && s.AskAtSlowSpeed && !go_on_at_slow_speed(s))
        return outcome(s, "Not run at the slow speed.\n\n", 1);
    if (avr_family(s.PartFamily) && s.IgnoreDeviceCode)
        return 0;
    if (s.DeviceFound)
        return 0;
    if (avr_family(s.PartFamily))
        return outcome(s, "Unknown Device Code!\n\n", 1);
    if (s.PartFamily == 0x01) {
        // A locked reading is confirmed by a second one after a fresh reset. It overwrites
        // PartFamily, so the checks further down judge the new value.
        reset_pulse_short(s);
        programming_enable(s);
        read_signature(s);
        if (s.PartFamily == 0x01) {
            if (s.IgnoreDeviceCode)
                return 0;
            return outcome(s, "Device locked!\n\n", 2);
        }
        // The second reading identified a listed device: it is connected.
        if (s.DeviceFound)
            return 0;
    }
    if (s.PartFamily == 0xFF) {
        if (s.IgnoreDeviceCode)
            return 0;
        if (s.reporter)
            s.reporter->error("Device Code erased!\n\n", "Warning:");
        return outcome(s, "Device Code erased!\n\n", 1);
    }
    if (s.IgnoreDeviceCode)
        return 0;
    return outcome(s, "Unknown Device Code!\n\n", 1);
}

} // namespace

int connect_target(AvrState& s)
{
    // A resumed connection returns its result here, skipping connect_once, the fuse reading and
    // note_connection.
    if (const std::optional<int> held = resume_held_connection(s))
        return *held;
    const int result = connect_once(s);
    if (result == 0)
        take_target_clock_from_fuses(s);
    note_connection(s, result);
    return result;
}

int require_answer(AvrState& s)
{
    // A device chosen by name is no answer: with autodetection off lookup_device leaves
    // DeviceFound false, so the echo alone decides.
    if (s.EchoReceived || s.DeviceFound)
        return 0;
    return outcome(s, "No Connection!\n\n", 1);
}

} // namespace tavrik
