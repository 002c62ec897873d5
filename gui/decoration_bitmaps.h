// The pictures of the window's decoration bitmaps, drawn in code.
#pragma once

#include <QPixmap>
#include <QSize>

namespace tavrik::gui {

// The picture of bitmap resource `bitmap_id` at `size` pixels: 119 is a
// line, 149 a dot; any other id gives a neutral grey picture.
QPixmap decoration_bitmap(int bitmap_id, QSize size);

} // namespace tavrik::gui
