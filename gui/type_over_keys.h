// Makes a listing in columns take typed characters over the digits and
// letters at the caret instead of between them, so that its columns stay
// where they are. A selection is replaced as in any edit box; at a blank, a
// colon or the end of a line the character is put in.
#pragma once

class QPlainTextEdit;

namespace tavrik::gui {

// Installs the behaviour on `edit`, owned by it.
void type_over_characters(QPlainTextEdit* edit);

} // namespace tavrik::gui
