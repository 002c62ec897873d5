// The programmer's two tool dialogs as data: "Serial Programming
// Instructions" (dialog 1105, opened by FuseBits) and the EEPROM data window
// (dialog 1083, opened by Memory > Data Window).
#pragma once

#include "dialog/dialog_resource.h"
#include "tavrik/resources/ids.h"

namespace tavrik {

const DialogResource& fuse_bits_dialog_resource();
const DialogResource& data_window_resource();

} // namespace tavrik
