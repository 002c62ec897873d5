/*
 * Drops user input meant for a window that is marked busy. One event filter on the application
 * asks drops_input about each event; that finds the widget behind the receiver, then its window,
 * and reads two dynamic properties, the busy mark on the window and the exemption on a control.
 * The marks live on the widgets themselves, so no list of windows has to be kept.
 */
#include "gui/busy_input.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QShortcut>
#include <QWidget>

namespace tavrik::gui {

namespace {

const char kBusyProperty[] = "tavrik-busy";
const char kWorksWhileBusyProperty[] = "tavrik-works-while-busy";

// Paint, timer and close events are not listed, so they still reach a busy window.
bool is_user_input(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// The widget an event for `receiver` is meant for: the widget itself, or
// the window of a shortcut, the first widget of a menu action reached by
// its shortcut.
const QWidget* target_widget(const QObject* receiver)
{
    if (const auto* w = qobject_cast<const QWidget*>(receiver))
        return w;
    if (const auto* s = qobject_cast<const QShortcut*>(receiver))
        return qobject_cast<const QWidget*>(s->parent());
    if (const auto* a = qobject_cast<const QAction*>(receiver)) {
        for (const QObject* o : a->associatedObjects())
            if (const auto* w = qobject_cast<const QWidget*>(o))
                return w;
    }
    return nullptr;
}

// The walk stops short of the window: a mark on a container covers the controls in it, a mark on
// the window itself exempts nothing.
bool exempt(const QWidget* w)
{
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (w->property(kWorksWhileBusyProperty).toBool())
            return true;
    return false;
}

class InputFilter : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // True ends the delivery here, so the receiver never sees the event.
        return drops_input(receiver, *event);
    }
};

void install_filter_once()
{
    // The static runs its initialiser on the first call only, so later calls add no second filter.
    // The application object must exist by then.
    static InputFilter* filter = [] {
        auto* f = new InputFilter;
        QCoreApplication::instance()->installEventFilter(f);
        return f;
    }();
    (void)filter;
}

} // namespace

void set_window_busy(QWidget& window, bool busy)
{
    install_filter_once();
    // A flag, not a count: one call with false ends the busy state, however many calls with true
    // came before.
    window.setProperty(kBusyProperty, busy);
    if (busy)
        window.setCursor(Qt::BusyCursor);
    else
        window.unsetCursor();
}

bool window_busy(const QWidget& window) { return window.property(kBusyProperty).toBool(); }

void works_while_busy(QWidget& control)
{
    control.setProperty(kWorksWhileBusyProperty, true);
    // A cursor of its own replaces the busy cursor the control would inherit from its window.
    control.setCursor(Qt::ArrowCursor);
}

bool drops_input(const QObject* receiver, const QEvent& event)
{
    if (!is_user_input(event.type()))
        return false;
    const QWidget* w = target_widget(receiver);
    if (!w)
        return false;
    const QWidget* window = w->window();
    return window && window_busy(*window) && !exempt(w);
}

} // namespace tavrik::gui
