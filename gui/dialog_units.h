// Dialog units to pixels. A dialog's layout is given in units of its font:
// a horizontal unit is a quarter of the font's average character width, a
// vertical unit an eighth of its height.
#pragma once

#include <QFont>
#include <QRect>

#include "dialog/dialog_resource.h"

namespace tavrik::gui {

struct DialogUnits {
    int base_x = 4;  // average width of the dialog font's letters, in pixels
    int base_y = 8;  // height of the dialog font, in pixels

    static DialogUnits of(const QFont& font);

    int x(int units) const;
    int y(int units) const;
    QRect rect(int x_units, int y_units, int w_units, int h_units) const;
};

// The font the dialog is laid out in: a sans font of the table's point size
// standing in for the system dialog font the tables name.
QFont dialog_font(const DialogResource& resource);

} // namespace tavrik::gui
