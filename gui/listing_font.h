// The font of a listing (the data window's lines of addresses and bytes): one
// in which every character the listing shows is as wide as the others, so its
// columns line up. Whether a font says it is fixed-pitch is not enough: the
// font library calls some such fonts proportional (a few wide symbols among
// their glyphs), and "monospace" may stand for a proportional font where no
// fixed one is installed.
#pragma once

#include <QFont>
#include <QList>
#include <QString>

namespace tavrik::gui {

// The characters of a listing: hex digits, the colon after the address and
// the blanks between the bytes.
QString listing_characters();

// True when every character of `characters` has the same advance in `font`.
bool equally_wide(const QFont& font, const QString& characters);

// The first of `choices` in which the listing characters are equally wide,
// else the first installed family in which they are (those that say they are
// fixed-pitch tried first) at the first choice's size, else the first choice.
QFont first_even_font(const QList<QFont>& choices);

// The listing font: the system's fixed font, or "monospace", or any other
// font in which the listing characters are equally wide.
QFont listing_font();

} // namespace tavrik::gui
