// The AVR serial-programming items: the echo bookkeeping of the memory
// reads, the current device entry of the device list, and the connection's
// results.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "avr/device_entry.h"
#include "portio/link.h"
#include "report/reporter.h"

namespace tavrik {

// A connection kept from command to command: what it was judged with and
// what the link had done when the chip was last in programming mode, so
// that a RESET pulse, a release or a Chip Erase since then is noticed.
struct HeldConnection {
    bool wanted = false;  // the front end keeps one connection for its commands
    bool valid = false;   // one is held now: the next connect_target reuses it
    bool ignore_device_code = false;
    uint32_t reset_pulses = 0;
    uint32_t target_releases = 0;
    uint32_t chip_erases = 0;
};

struct AvrState : LinkState {
    // The first memory read since the connection whose reply lacked the echo
    // of its first two bytes, as a chip in programming mode gives it with
    // every instruction: the first word it sent (0 when every read was
    // echoed) and its address. A read without the echo did not come from
    // the chip: none in the socket, MISO not wired, or a frame out of step.
    uint16_t UnechoedReadWord = 0;
    int32_t UnechoedReadAddress = 0;
    // The FLASH block of 128 KB last loaded with Load Extended Address Byte
    // since the connection (-1: none, as after a reset).
    int32_t LoadedFlashBlock = -1;

    // The line buffer of the text-line readers, long enough for the longest
    // Intel HEX record (255 data bytes: 521 characters and the terminator);
    // the device list reader keeps its own shorter limit. Then the current
    // device entry: the list's entry last made current (a lookup that finds
    // none leaves it), and the values in use, which it replaced where it
    // states them.
    std::array<char, 522> LineBuffer{};
    std::optional<DeviceEntry> CurrentDevice;
    int32_t FlashWords = 4096;
    int32_t EepromBytes = 1298;
    bool PageMode = false;
    int32_t PageWords = 0;
    int32_t PageShift = 0;
    bool DeviceFound = false;
    // The warnings shown about sizes in the device list beyond 16-bit addressing.
    std::set<std::string> SizeWarningsShown;
    int SelectedDeviceIndex = 0;

    // Connection
    bool IgnoreDeviceCode = false;
    // A chip silent at the chosen speed is tried at each slower one.
    bool StepDown = true;
    // The speed chosen before the last connection stepped down (SpeedLevel is
    // then the one the chip answered at, until the next connection).
    std::optional<int> SteppedDownFrom;
    // ... and whether that was fast timing, which the step-down left.
    bool SteppedDownFromFast = false;
    // The window asks before it runs a command at the speed stepped down to.
    bool AskAtSlowSpeed = false;
    bool EchoReceived = false;
    uint8_t VendorCode = 0;
    uint8_t PartFamily = 0;
    uint8_t PartNumber = 0;
    std::string DeviceIdText;
    std::string DeviceInfoText;
    // Chip Erase instructions sent since the program started.
    uint32_t ChipErases = 0;
    // One connection for several commands (held_connection.h).
    HeldConnection Held;

    // The program's device choice (the device box of the window); null: the
    // device is always detected.
    DeviceChoice* device_choice = nullptr;

    // Program items the layers below the programs use
    std::string StartDirectory;
    // The device list the front end names in place of "tavrik.ini" of the
    // start directory (an installed list, or one of the user's); empty for
    // the start directory's own.
    std::string DeviceListPath;
    std::string ActivityText;
};

// Reports ActivityText as the activity: cut at the first control
// character (any byte below 32 or of 128 and more), 80 blanks appended.
void show_activity(AvrState& s);
// The same as a run's progress at `address`, only when its low 4 bits are 0.
void show_activity_progress(AvrState& s, int32_t address);
// Sets ActivityText to `text` and shows it.
void show_activity_text(AvrState& s, const std::string& text);
// Makes StartDirectory the current directory.
void enter_start_directory(AvrState& s);

} // namespace tavrik
