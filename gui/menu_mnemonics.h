// Keyboard access to menus: each menu title and item gets a mnemonic letter
// (Alt+F opens File; a letter chooses an item of the open menu), the first
// letter of a word not yet taken in its menu, else any letter not yet taken.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace tavrik::gui {

// `texts` as menu texts with a mnemonic each where a letter is free; an
// ampersand of the text itself is kept as one.
QStringList with_mnemonics(const QStringList& texts);

// A menu text as the user reads it: the mnemonic marks taken out.
QString without_mnemonic(const QString& text);

} // namespace tavrik::gui
