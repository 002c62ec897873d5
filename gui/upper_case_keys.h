// Makes an edit box take typed letters as capitals, as an edit box with the
// upper-case style does.
#pragma once

#include <QObject>

namespace tavrik::gui {

class UpperCaseKeys : public QObject {
public:
    explicit UpperCaseKeys(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the filter on `edit`, owned by it.
void take_typed_letters_as_capitals(QObject* edit);

} // namespace tavrik::gui
