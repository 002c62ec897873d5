// The tester's icon, drawn in code: a parallel-port connector on a green
// ground with a meter probe on one of its pins.
#pragma once

#include <QIcon>
#include <QImage>

namespace tavrik::gui {

QImage draw_sondel_icon(int size);
QIcon sondel_icon();

} // namespace tavrik::gui
