#include "gui/listing_font.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

namespace tavrik::gui {

QString listing_characters() { return QStringLiteral("0123456789ABCDEF: "); }

bool equally_wide(const QFont& font, const QString& characters)
{
    const QFontMetricsF metrics(font);
    for (const QChar c : characters)
        if (metrics.horizontalAdvance(c) != metrics.horizontalAdvance(characters.front()))
            return false;
    return true;
}

QFont first_even_font(const QList<QFont>& choices)
{
    const QString characters = listing_characters();
    for (const QFont& font : choices)
        if (equally_wide(font, characters))
            return font;

    QStringList families;
    QStringList others;
    for (const QString& family : QFontDatabase::families())
        (QFontDatabase::isFixedPitch(family) ? families : others).append(family);
    families += others;
    QFont font = choices.front();
    for (const QString& family : families) {
        font.setFamily(family);
        if (equally_wide(font, characters))
            return font;
    }
    return choices.front();
}

QFont listing_font()
{
    const QFont system_fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QFont monospace = system_fixed;
    monospace.setFamily(QStringLiteral("monospace"));
    monospace.setStyleHint(QFont::Monospace);
    return first_even_font({system_fixed, monospace});
}

} // namespace tavrik::gui
