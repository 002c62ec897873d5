#include "tavrik/resources/tool_dialogs.h"

namespace tavrik {

namespace {

DialogResource build()
{
    using K = ControlKind;
    using namespace data_id;
    DialogResource d = dialog_frame(kDataWindowDialogId, "EEPROM (max. 2048 bytes)", 147, 95);
    // No system menu in the Win32 view: the dialog ends through "Exit" (the Qt
    // view, whose window manager gives it a close box, takes that box as Exit).
    d.system_menu = false;
    // The listing shows as many lines as the window has room for.
    d.grows_with_window = kListing;
    d.controls = {
        {.id = kListing, .kind = K::MultiLineEdit, .x = 7, .y = 7, .w = 80, .h = 81,
         .upper_case = true},
        push_button(kReadData, "Read Data", 94, 7, 46, 14),
        push_button(kWriteData, "Write Data", 94, 25, 46, 14),
        read_only_edit(kStatus, 94, 50, 46),
        push_button(kExit, "Exit", 94, 74, 46, 14),
    };
    return d;
}

} // namespace

const DialogResource& data_window_resource()
{
    static const DialogResource resource = build();
    return resource;
}

} // namespace tavrik
