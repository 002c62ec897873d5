#include "gui/dialog_units.h"

#include <QFontMetrics>

namespace tavrik::gui {

namespace {

// Rounded a * b / c, as the system's MulDiv rounds.
int mul_div(int a, int b, int c)
{
    const long long p = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(p >= 0 ? (p + half) / c : (p - half) / c);
}

} // namespace

DialogUnits DialogUnits::of(const QFont& font)
{
    const QFontMetrics metrics(font);
    DialogUnits u;
    // The average width of the 52 letters, rounded, as the system measures a
    // dialog font; the font's own average is often narrower than its text.
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    u.base_x = std::max(1, (letters / 26 + 1) / 2);
    u.base_y = std::max(1, metrics.height());
    return u;
}

int DialogUnits::x(int units) const { return mul_div(units, base_x, 4); }

int DialogUnits::y(int units) const { return mul_div(units, base_y, 8); }

QRect DialogUnits::rect(int x_units, int y_units, int w_units, int h_units) const
{
    return {x(x_units), y(y_units), x(w_units), y(h_units)};
}

QFont dialog_font(const DialogResource& resource)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(resource.font_points > 0 ? resource.font_points : 8);
    return font;
}

} // namespace tavrik::gui
