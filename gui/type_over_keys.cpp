#include "gui/type_over_keys.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace tavrik::gui {

namespace {

class TypeOverKeys : public QObject {
public:
    explicit TypeOverKeys(QPlainTextEdit* edit) : QObject(edit), edit_(edit) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || edit_->isReadOnly())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.size() != 1 || !text[0].isPrint())
            return false;
        QTextCursor cur = edit_->textCursor();
        // A digit or letter at the caret becomes the selection the typed
        // character replaces; a blank, a colon or the line's end take it in.
        if (cur.hasSelection() || cur.atBlockEnd())
            return false;
        if (edit_->document()->characterAt(cur.position()).isLetterOrNumber()) {
            cur.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            edit_->setTextCursor(cur);
        }
        return false;
    }

private:
    QPlainTextEdit* edit_;
};

} // namespace

void type_over_characters(QPlainTextEdit* edit) { edit->installEventFilter(new TypeOverKeys(edit)); }

} // namespace tavrik::gui
