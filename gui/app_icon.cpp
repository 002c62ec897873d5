/*
 * Paints icons in code, on a 64 x 64 grid scaled to the wanted pixel size. draw_app_icon hands its
 * picture to draw_program_icon as a callback, which runs after the ground is painted; shapes cover
 * those painted before them, so their order matters. app_icon repeats this for each desktop size,
 * so that small icons are drawn afresh, not shrunk.
 */
#include "gui/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tavrik::gui {

QImage draw_program_icon(int size, const QColor& ground, const std::function<void(QPainter&)>& picture)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The divisor is a double: at size 16 the factor is 0.25, where integer division would give 0.
    p.scale(size / 64.0, size / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    picture(p);
    p.end();
    return img;
}

QPainterPath closed_path(std::initializer_list<QPointF> corners)
{
    QPainterPath path;
    for (const QPointF& corner : corners) {
        if (path.elementCount() == 0)
            path.moveTo(corner);
        else
            path.lineTo(corner);
    }
    path.closeSubpath();
    return path;
}

QIcon icon_in_desktop_sizes(const std::function<QImage(int size)>& draw)
{
    QIcon icon;
    for (int s : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(draw(s)));
    return icon;
}

QImage draw_app_icon(int size)
{
    // A blue ground.
    return draw_program_icon(size, QColor(0x1d, 0x4e, 0x89), [](QPainter& p) {
        // Pins on both long sides of the chip.
        p.setBrush(QColor(0xd8, 0xdc, 0xe0));
        // Pins start at y 15, 23, 31, 39 and 47. They reach one unit under the body (left pins end
        // at x 18, the body starts at 17), so no gap shows.
        for (int i = 0; i < 5; ++i) {
            const double y = 15 + i * 8;
            p.drawRect(QRectF(11, y, 7, 3.5));
            p.drawRect(QRectF(46, y, 7, 3.5));
        }
        // The chip body with its notch.
        p.setBrush(QColor(0x22, 0x22, 0x26));
        p.drawRoundedRect(QRectF(17, 10, 30, 46), 3, 3);
        p.setBrush(QColor(0x44, 0x44, 0x4a));
        p.drawEllipse(QPointF(32, 10), 4, 4);

        // The flash that writes the chip.
        const QPainterPath bolt = closed_path({{36, 16}, {24, 35}, {31, 35}, {27, 50}, {41, 29}, {34, 29}});
        p.setBrush(QColor(0xff, 0xc8, 0x2e));
        p.drawPath(bolt);
    });
}

QIcon app_icon() { return icon_in_desktop_sizes(draw_app_icon); }

} // namespace tavrik::gui
