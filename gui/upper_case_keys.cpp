#include "gui/upper_case_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace tavrik::gui {

bool UpperCaseKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    const QString upper = text.toUpper();
    if (text == upper)
        return false;
    // The same key, with the capital letter as its text.
    QKeyEvent capital(QEvent::KeyPress, key->key(), key->modifiers(), upper, key->isAutoRepeat(),
                      static_cast<ushort>(key->count()));
    // It passes this filter again, now without small letters.
    QCoreApplication::sendEvent(watched, &capital);
    return true;
}

void take_typed_letters_as_capitals(QObject* edit)
{
    edit->installEventFilter(new UpperCaseKeys(edit));
}

} // namespace tavrik::gui
