// The program's icon, drawn in code: a chip with its pins on a blue ground
// and a lightning arrow writing into it.
#pragma once

#include <functional>
#include <initializer_list>

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainterPath>
#include <QPointF>

class QPainter;

namespace tavrik::gui {

// An icon of the programs at `size` x `size` pixels: a rounded ground of
// `ground` and `picture` painted on it, both on a 64 x 64 grid.
QImage draw_program_icon(int size, const QColor& ground, const std::function<void(QPainter&)>& picture);
// The closed outline through `corners`, on the same grid.
QPainterPath closed_path(std::initializer_list<QPointF> corners);
// The sizes a desktop asks for, each drawn by `draw`.
QIcon icon_in_desktop_sizes(const std::function<QImage(int size)>& draw);

// The icon at `size` x `size` pixels.
QImage draw_app_icon(int size);
// The icon in the sizes a desktop asks for.
QIcon app_icon();

} // namespace tavrik::gui
