// The program's icon, drawn in code: a chip with its pins on a blue ground
// and a lightning arrow writing into it.
#pragma once

#include <QIcon>
#include <QImage>

namespace tavrik::gui {

// The icon at `size` x `size` pixels.
QImage draw_app_icon(int size);
// The icon in the sizes a desktop asks for.
QIcon app_icon();

} // namespace tavrik::gui
