// The Fuses dialog as data, laid out for one part: a group per fuse byte and
// the lock byte, each with its hex box, a check box and a line of meaning
// per bit, and a drop-down list per multi-bit field; Read, Write, Close.
#pragma once

#include <vector>

#include "avr/fuse_instructions.h"
#include "dialog/dialog_resource.h"
#include "fuses/fuse_table.h"

namespace tavrik {

// The cells the part has, in the order lfuse, hfuse, efuse, lock.
std::vector<FuseCell> dialog_cells(const fuses::PartFuses& part);
// The dialog for the part (controls numbered as fuses_id says; the field
// lists in the order of fuses::fuse_fields).
DialogResource fuses_dialog_resource(const fuses::PartFuses& part);

} // namespace tavrik
