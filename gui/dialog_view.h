// A window built from a dialog table. It renders the dialog's model and
// sends what the user does back as commands by id: button clicks, menu
// choices, check-box toggles (after the box has toggled itself in the
// model) and combo or list selections (after the model took the choice).
#pragma once

#include <functional>
#include <map>
#include <optional>

#include <QFont>
#include <QWidget>

#include "gui/dialog_units.h"
#include "dialog/dialog_model.h"

class QAction;
class QKeySequence;
class QMenu;
class QMenuBar;

namespace tavrik::gui {

class DialogView : public QWidget {
public:
    using CommandHandler = std::function<void(int id)>;

    // The model must have been made from a resource; it outlives the view.
    DialogView(DialogModel& model, CommandHandler on_command, QWidget* parent = nullptr);

    DialogModel& model() const { return model_; }
    const DialogUnits& units() const { return units_; }

    // Adds `row` below the dialog's controls, across the window.
    void add_row(QWidget* row);
    // Runs the command `id` as a click would (dropped while one runs).
    void press(int id) { send(id); }
    // Pushes the whole model to the widgets.
    void render();
    // Renders and paints at once, without handling any user input, so that a
    // command that blocks still shows its progress.
    void paint_now();
    void centre_on_screen();
    // Lets the window close for good (the dialog has ended).
    void close_for_good();

    // The widget of control `id`, the action of menu item `id` (null if none).
    QWidget* control(int id) const;
    QAction* menu_action(int id) const;
    QMenuBar* menu_bar() const { return menu_bar_; }
    // The popup that holds menu item `id` (null for top-level items).
    QMenu* menu_of(int id) const;
    // `keys` choose menu item or press control `id` (when it is enabled and
    // shown); a menu shows them beside the item, a control in its tool tip.
    void add_shortcut(int id, const QKeySequence& keys);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build_controls(const DialogResource& resource, QWidget* client);
    QWidget* make_control(const ControlResource& c, QWidget* client);
    void build_menu(const std::vector<MenuItemResource>& items, QMenu* menu);
    QAction* make_menu_action(int id, const QString& text, QObject* parent);
    void render_control(int id, QWidget* w);
    void render_menu();
    void send(int id);

    DialogModel& model_;
    CommandHandler on_command_;
    DialogUnits units_;
    QMenuBar* menu_bar_ = nullptr;
    std::map<int, QWidget*> controls_;
    std::map<int, QAction*> actions_;
    std::map<int, QMenu*> action_menus_;
    bool rendering_ = false;
    bool may_close_ = false;
    int default_button_ = kNoControlId;  // the push button Enter presses
    std::optional<QFont> listing_font_;  // chosen when a listing first shows
};

} // namespace tavrik::gui
