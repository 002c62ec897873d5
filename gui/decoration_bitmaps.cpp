#include "gui/decoration_bitmaps.h"

#include <QPainter>

#include "tavrik/resources/main_window.h"

namespace tavrik::gui {

namespace {

// Two rows of one hue: the top row darker, as if the line had depth.
const QColor kDark(0x1d, 0x4e, 0x89);
const QColor kLight(0x5b, 0x8f, 0xc9);

void paint_two_rows(QPixmap& pm)
{
    QPainter p(&pm);
    const int h = pm.height();
    const int top = (h + 1) / 2;
    p.fillRect(0, 0, pm.width(), top, kDark);
    if (h > top)
        p.fillRect(0, top, pm.width(), h - top, kLight);
}

} // namespace

QPixmap decoration_bitmap(int bitmap_id, QSize size)
{
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    if (bitmap_id == id::kBitmapLine) {
        paint_two_rows(pm);
    } else if (bitmap_id == id::kBitmapDot) {
        // A dot is a short piece of the line with a clear column at its
        // right, so that a row of dots reads as a dotted continuation.
        pm.fill(Qt::transparent);
        QPixmap piece(std::max(1, pm.width() - 1), pm.height());
        paint_two_rows(piece);
        QPainter(&pm).drawPixmap(0, 0, piece);
    } else {
        pm.fill(Qt::gray);
    }
    return pm;
}

} // namespace tavrik::gui
