/*
 * Describes the tester's main window, its menu and its interface dialog as data. Small helpers
 * fill in the common fields of a control, and two build functions assemble the resources, each of
 * which is built once and then handed out by reference. The ids tie the controls to the command
 * handlers, while the group numbers decide which radio buttons exclude one another. The initial
 * disabled states describe a window that starts on the PIC side with the data line as input.
 */
#include "sondel/resources/tester_window.h"

#include "build_settings.h"

namespace tavrik::sondel {

namespace {

using K = ControlKind;

// Auto radio button groups of the main window.
constexpr int kSideGroup = 1;
// A pair of its own, so choosing a Data-out level does not uncheck the PIC or AVR side button.
constexpr int kDataOutGroup = 2;
// All eight AVR output buttons share this group, so the mark shows the last command and not the
// state of every line. SCK-high after Reset-low unchecks Reset-low, though on the parallel port
// RESET stays low.
constexpr int kAvrLineGroup = 3;

// Has no group, so the program must uncheck the opposite button itself, as cmd_line and
// cmd_read_line do. The level displays use it too, since a read sets them and not a click.
ControlResource radio(int id, const char* text, int x, int y, bool disabled = false, int w = 60)
{
    return {.id = id, .kind = K::RadioButton, .text = text, .x = x, .y = y, .w = w, .h = 10,
            .disabled = disabled};
}

// Buttons with the same group number in one dialog exclude each other; the numbers may be used
// again in another dialog, as the interface dialog does.
ControlResource auto_radio(int id, const char* text, int x, int y, int group, bool disabled, int w = 60)
{
    return {.id = id, .kind = K::AutoRadioButton, .text = text, .x = x, .y = y, .w = w, .h = 10,
            .disabled = disabled, .radio_group = group};
}

// The initial enabled states must agree with the starting TesterState. cmd_in_out_mode flips the
// Data-out and Data-in controls from DataLineInput, so a mismatch would enable the wrong pair.
DialogResource build_window()
{
    // The title is joined from adjacent literals, so SONDEL_TITLE_CREDIT must itself expand to a
    // string literal or to nothing.
    DialogResource d =
        main_window_frame(kTesterDialogId, "Sondel" SONDEL_TITLE_CREDIT, 288, 191, kTesterMenuId);
    // The two frames fill the width of 288: 7 + 134 ends at 141, the second runs from 147 to 281,
    // and 7 remain at the right. Below them, "Supported" ends at 146 + 40 = 186 of 191. A wider or
    // taller control has to fit these sums.
    d.controls = {
        group_box("PIC", 7, 10, 134, 132),
        auto_radio(id::kPicSide, "PIC", 14, 21, kSideGroup, false),
        radio(id::kMclr13V, "Set MCLR to 13V", 14, 35, false, 100),
        radio(id::kMclrLow, "MCLR low", 14, 47),
        radio(id::kClkHigh, "CLK-high", 14, 63),
        radio(id::kClkLow, "CLK-low", 14, 75),
        push_button(id::kReadDataIn, "Read Data-in", 14, 90, 62, 14),
        radio(id::kDataInHigh, "Data-in high", 82, 88, false, 56),
        radio(id::kDataInLow, "Data-in low", 82, 100, false, 56),
        push_button(id::kInOutMode, "IN<-->OUT-Mode", 14, 118, 62, 14),
        auto_radio(id::kDataOutHigh, "Data-out high", 82, 116, kDataOutGroup, true, 56),
        auto_radio(id::kDataOutLow, "Data-out-low", 82, 128, kDataOutGroup, true, 56),

        group_box("AVR", 147, 10, 134, 132),
        auto_radio(id::kAvrSide, "AVR", 154, 21, kSideGroup, false),
        auto_radio(id::kResetHigh, "Reset-high", 154, 35, kAvrLineGroup, true),
        auto_radio(id::kResetLow, "Reset-low", 154, 47, kAvrLineGroup, true),
        auto_radio(id::kSckHigh, "SCK-high", 154, 63, kAvrLineGroup, true),
        auto_radio(id::kSckLow, "SCK-low", 154, 75, kAvrLineGroup, true),
        auto_radio(id::kMosiHigh, "MOSI-high", 216, 35, kAvrLineGroup, true),
        auto_radio(id::kMosiLow, "MOSI-low", 216, 47, kAvrLineGroup, true),
        auto_radio(id::kXtalHigh, "XTAL1-high", 216, 63, kAvrLineGroup, true),
        auto_radio(id::kXtalLow, "XTAL1-low", 216, 75, kAvrLineGroup, true),
        {.id = id::kReadMiso, .kind = K::PushButton, .text = "Read MISO",
         .x = 154, .y = 90, .w = 56, .h = 14, .disabled = true},
        radio(id::kMisoHigh, "MISO-high", 216, 88, true),
        radio(id::kMisoLow, "MISO-low", 216, 100, true),

        group_box("Supported", 7, 146, 205, 40),
        label("PIC:", 11, 157, 16),
        label("AN589-based/PP", 28, 157, 58),
        label("P16PRO/PP", 88, 157, 40),
        label("Kavix1/Com", 130, 157, 40),
        label("Kavix2/Com", 170, 157, 40),
        label("AVR:", 11, 170, 16),
        label("AVR PP direct", 28, 170, 58),
        label("Kavix1/Com", 130, 170, 40),
        label("Kavix2/Com", 170, 170, 40),

        label("Selected Interface:", 216, 147, 66),
        read_only_edit(id::kInterfaceField, 216, 157, 66),
        push_button(id::kExit, "Exit", 216, 173, 66, 14),
    };
    // Decoration: four thin lines along the top edge.
    for (int x : {7, 77, 147, 217})
        d.controls.push_back({.kind = K::Bitmap, .x = x, .y = 3, .w = 104, .h = 2, .bitmap = id::kBitmapLine});
    // The Port menu is made from the same table that the commands search, so an item's id, name
    // and base address cannot drift apart.
    d.menu = {
        {.text = "Options",
         .items = {{.text = "Connection PC<-->AVR", .id = id::kConnection},
                   {.text = "Look for new versions", .id = id::kNewVersions},
                   {.text = "About", .id = id::kAbout}}},
        port_menu(kTesterPortItems),
    };
    return d;
}

// Auto radio button groups of the interface dialog.
constexpr int kAvrDirectGroup = 1;
// AN589 and both P16PRO buttons belong together although the P16PRO pair has a frame of its own:
// one interface is chosen out of three.
constexpr int kPicInterfaceGroup = 2;
// Kept apart from the interface group, so picking a Vpp line leaves the interface checked.
constexpr int kVppGroup = 3;

// There is no Cancel button, and the close box sends kCancel, which is handled like OK. The OK
// button is centred: (102 - 50) / 2 gives x = 26.
DialogResource build_interface_dialog()
{
    DialogResource d = dialog_frame(kInterfaceDialogId, "Parallelport Interface", 102, 159);
    d.controls = {
        group_box("AVR", 4, 4, 94, 24),
        {.id = id::kAvrDirect, .kind = K::AutoRadioButton, .text = "AVR direct", .x = 10, .y = 14,
         .w = 84, .h = 10, .radio_group = kAvrDirectGroup},
        group_box("PIC", 4, 32, 94, 100),
        {.id = id::kAn589, .kind = K::AutoRadioButton, .text = "AN589 based", .x = 10, .y = 43,
         .w = 84, .h = 10, .radio_group = kPicInterfaceGroup},
        // The P16PRO buttons end well inside their frame, clear of its lines.
        group_box("P16PRO", 7, 56, 88, 72),
        {.id = id::kP16ProNonInverted, .kind = K::AutoRadioButton, .text = "non inverted buffers",
         .x = 10, .y = 67, .w = 80, .h = 10, .radio_group = kPicInterfaceGroup},
        {.id = id::kP16ProInverted, .kind = K::AutoRadioButton, .text = "inverted buffers",
         .x = 10, .y = 80, .w = 80, .h = 10, .radio_group = kPicInterfaceGroup},
        {.id = id::kVppD3, .kind = K::AutoRadioButton, .text = "Vpp switched by D3", .x = 10, .y = 99,
         .w = 80, .h = 10, .radio_group = kVppGroup},
        {.id = id::kVppD4, .kind = K::AutoRadioButton, .text = "Vpp switched by D4", .x = 10, .y = 112,
         .w = 80, .h = 10, .radio_group = kVppGroup},
        {.id = id::kOk, .kind = K::PushButton, .text = "OK", .x = 26, .y = 138, .w = 50, .h = 14,
         .default_button = true},
    };
    return d;
}

} // namespace

// The caller gets a reference to a constant that lasts until the program ends. Changes made while
// a window is open belong in its DialogModel.
const DialogResource& tester_window_resource()
{
    // Built at the first call, so it does not depend on the order in which other files' globals
    // are initialised.
    static const DialogResource resource = build_window();
    return resource;
}

// Each opening of the dialog makes a new DialogModel from this one description, so checks and
// enabled states start from it and init_dialog must set them again.
const DialogResource& interface_dialog_resource()
{
    static const DialogResource resource = build_interface_dialog();
    return resource;
}

} // namespace tavrik::sondel
