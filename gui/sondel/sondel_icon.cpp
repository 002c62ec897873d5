#include "gui/sondel/sondel_icon.h"

#include "gui/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tavrik::gui {

QImage draw_sondel_icon(int size)
{
    // A green ground.
    return draw_program_icon(size, QColor(0x1f, 0x6b, 0x3a), [](QPainter& p) {
        // The connector's shell, wider at the top, with two rows of pins.
        const QPainterPath shell = closed_path({{8, 14}, {56, 14}, {51, 36}, {13, 36}});
        p.setBrush(QColor(0xc8, 0xcc, 0xd2));
        p.drawPath(shell);
        p.setBrush(QColor(0x2a, 0x2c, 0x30));
        for (int i = 0; i < 7; ++i)
            p.drawEllipse(QPointF(14 + i * 6, 20), 1.8, 1.8);
        for (int i = 0; i < 6; ++i)
            p.drawEllipse(QPointF(17 + i * 6, 29), 1.8, 1.8);

        // The probe: a red handle whose tip rests on a pin that glows.
        p.setBrush(QColor(0xff, 0xc8, 0x2e));
        p.drawEllipse(QPointF(32, 20), 2.6, 2.6);
        p.setPen(QPen(QColor(0xe8, 0xe8, 0xe8), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(32, 21), QPointF(39, 44));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd0, 0x2a, 0x2a));
        p.save();
        p.translate(42, 52);
        p.rotate(-17);
        p.drawRoundedRect(QRectF(-4, -9, 8, 18), 3, 3);
        p.restore();
    });
}

QIcon sondel_icon() { return icon_in_desktop_sizes(draw_sondel_icon); }

} // namespace tavrik::gui
