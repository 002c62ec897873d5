#include "tavrik/resources/tool_dialogs.h"

namespace tavrik {

namespace {

DialogResource build()
{
    using K = ControlKind;
    using namespace data_id;
    DialogResource d{
        .id = kDataWindowDialogId,
        .caption = "EEPROM (max. 2048 bytes)",
        .font_name = "MS Sans Serif",
        .font_points = 8,
        .w = 147,
        .h = 95,
        // The caption has no close box: the dialog ends through "Exit" only.
        .system_menu = false,
        .minimise_box = false,
    };
    d.controls = {
        {.id = kListing, .kind = K::MultiLineEdit, .x = 7, .y = 7, .w = 80, .h = 81,
         .upper_case = true},
        {.id = kReadData, .kind = K::PushButton, .text = "Read Data",
         .x = 94, .y = 7, .w = 46, .h = 14},
        {.id = kWriteData, .kind = K::PushButton, .text = "Write Data",
         .x = 94, .y = 25, .w = 46, .h = 14},
        {.id = kStatus, .kind = K::Edit, .x = 94, .y = 50, .w = 46, .h = 12, .read_only = true},
        {.id = kExit, .kind = K::PushButton, .text = "Exit", .x = 94, .y = 74, .w = 46, .h = 14},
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
