#include "gui/dialog_view.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QKeyEvent>
#include <QTextCursor>
#include <QVBoxLayout>

#include "gui/busy_input.h"
#include "gui/decoration_bitmaps.h"
#include "gui/edit_box_text.h"
#include "gui/growing_control.h"
#include "gui/listing_font.h"
#include "gui/menu_mnemonics.h"
#include "gui/type_over_keys.h"
#include "gui/upper_case_keys.h"
#include "gui/text_conv.h"

namespace tavrik::gui {

namespace {

// The command a dialog gets from Esc and from closing its window.
constexpr int kDialogCancel = 2;
// The height of one line of label text, in dialog units.
constexpr int kLabelLineHeight = 8;

Qt::WindowFlags window_flags(const DialogResource& r)
{
    // Every window has its close box: window managers show one anyway, and
    // it is the dialog's Cancel, which the program decides on.
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (r.system_menu)
        f |= Qt::WindowSystemMenuHint;
    if (r.minimise_box)
        f |= Qt::WindowMinimizeButtonHint;
    return f;
}

// The width a title bar needs for `caption`: the text and the room of the
// window's icon and buttons.
int caption_width(const QString& caption)
{
    constexpr int kTitleBarButtons = 120;
    return QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(caption) +
           kTitleBarButtons;
}

QStringList to_qstrings(const std::vector<std::string>& items)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(items.size()));
    for (const auto& s : items)
        out << to_qstring(s);
    return out;
}

QString item_text(const QComboBox* box, int i) { return box->itemText(i); }
QString item_text(const QListWidget* list, int i) { return list->item(i)->text(); }

// Fills a combo box or list box with `items` only when they differ from what
// it shows, so that an unchanged list keeps its place.
template <typename Box>
void show_items(Box* box, const QStringList& items)
{
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << item_text(box, i);
    if (shown != items) {
        box->clear();
        box->addItems(items);
    }
}

// The caret and selection of a multi-line edit as the program counts them.
void take_caret(ControlState& s, const QPlainTextEdit* e)
{
    const QTextCursor cur = e->textCursor();
    const QString text = e->toPlainText();
    s.caret = program_position(text, cur.position());
    s.sel_start = program_position(text, cur.selectionStart());
    s.sel_end = program_position(text, cur.selectionEnd());
}

} // namespace

DialogView::DialogView(DialogModel& model, CommandHandler on_command, QWidget* parent)
    : QWidget(parent), model_(model), on_command_(std::move(on_command))
{
    static const DialogResource empty{};
    const DialogResource& r = model_.resource() ? *model_.resource() : empty;

    setWindowFlags(window_flags(r));
    setWindowTitle(to_qstring(r.caption));
    setFont(dialog_font(r));
    units_ = DialogUnits::of(font());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (!r.menu.empty()) {
        menu_bar_ = new QMenuBar(this);
        menu_bar_->setNativeMenuBar(false);
        build_menu(r.menu, nullptr);
        layout->setMenuBar(menu_bar_);
    }
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // At least as wide as the caption, which the title bar would cut short.
    client->setFixedSize(std::max(units_.x(r.w), caption_width(windowTitle())), units_.y(r.h));
    layout->addWidget(client);
    build_controls(r, client);
    if (QWidget* grower = control(r.grows_with_window)) {
        layout->setSizeConstraint(QLayout::SetMinimumSize);
        grow_with_client(client, grower);
    }

    render();
}

void DialogView::build_controls(const DialogResource& resource, QWidget* client)
{
    for (const auto& c : resource.controls) {
        QWidget* w = make_control(c, client);
        if (c.id != kNoControlId) {
            w->setObjectName(QStringLiteral("control-%1").arg(c.id));
            controls_[c.id] = w;
        }
        w->setHidden(c.hidden);
    }
}

QWidget* DialogView::make_control(const ControlResource& c, QWidget* client)
{
    const int id = c.id;
    const QString text = to_qstring(c.text);
    QRect geometry = units_.rect(c.x, c.y, c.w, c.h);
    QWidget* w = nullptr;
    // What the user types into an edit box or a combo box's edit field is
    // the control's text at once, without a command.
    const auto take_typed_text = [this, id](const QString& t) {
        if (id != kNoControlId)
            model_.control(id).text = to_std(t);
    };

    switch (c.kind) {
    case ControlKind::GroupBox:
        w = new QGroupBox(text, client);
        break;
    case ControlKind::PushButton: {
        auto* b = new QPushButton(text, client);
        b->setAutoDefault(false);
        b->setDefault(c.default_button);
        if (c.default_button)
            default_button_ = id;
        QObject::connect(b, &QPushButton::clicked, this, [this, id] { send(id); });
        w = b;
        break;
    }
    case ControlKind::AutoCheckBox: {
        auto* b = new QCheckBox(text, client);
        // The box has toggled itself before the command arrives.
        QObject::connect(b, &QCheckBox::clicked, this, [this, id](bool on) {
            if (rendering_ || id == kNoControlId)
                return;
            model_.set_checked(id, on);
            send(id);
        });
        w = b;
        break;
    }
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton: {
        // The model keeps the marks and the groups: the toolkit's own
        // exclusivity is off, and a plain radio button's mark comes back
        // from the model when the command has run.
        auto* b = new QRadioButton(text, client);
        b->setAutoExclusive(false);
        const bool own_mark = c.kind == ControlKind::AutoRadioButton;
        QObject::connect(b, &QRadioButton::clicked, this, [this, id, own_mark] {
            if (rendering_ || id == -1)
                return;
            if (own_mark)
                model_.click_auto_radio(id);
            send(id);
        });
        w = b;
        break;
    }
    case ControlKind::Label: {
        auto* l = new QLabel(text, client);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // A label with room for more than one line wraps its text at words.
        l->setWordWrap(c.h >= 2 * kLabelLineHeight);
        w = l;
        break;
    }
    case ControlKind::Edit: {
        auto* e = new QLineEdit(text, client);
        e->setReadOnly(c.read_only);
        if (c.upper_case)
            take_typed_letters_as_capitals(e);
        QObject::connect(e, &QLineEdit::textEdited, this, take_typed_text);
        if (c.notify)
            QObject::connect(e, &QLineEdit::textEdited, this, [this, id] {
                if (!rendering_ && id != kNoControlId)
                    send(id);
            });
        w = e;
        break;
    }
    case ControlKind::MultiLineEdit: {
        auto* e = new QPlainTextEdit(client);
        e->setReadOnly(c.read_only);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Every change reaches the dialog as a notification of the box, with
        // the text and caret as the program counts them (lines end in CR LF).
        QObject::connect(e, &QPlainTextEdit::textChanged, this, [this, id, e] {
            if (rendering_ || id == kNoControlId)
                return;
            auto& s = model_.control(id);
            s.text = program_text(e->toPlainText());
            s.modified = true;
            take_caret(s, e);
            send(id);
        });
        QObject::connect(e, &QPlainTextEdit::cursorPositionChanged, this, [this, id, e] {
            if (rendering_ || id == kNoControlId)
                return;
            take_caret(model_.control(id), e);
        });
        if (c.upper_case)
            take_typed_letters_as_capitals(e);
        w = e;
        break;
    }
    case ControlKind::DropDownCombo:
    case ControlKind::DropDownList: {
        auto* box = new QComboBox(client);
        const bool editable = c.kind == ControlKind::DropDownCombo;
        box->setEditable(editable);
        box->setInsertPolicy(QComboBox::NoInsert);
        // The table's height includes the dropped list; the closed box keeps
        // the height of its font, and the list shows what the rest holds.
        const int closed = box->sizeHint().height();
        const int item = std::max(1, box->fontMetrics().height());
        box->setMaxVisibleItems(std::max(1, (geometry.height() - closed) / item));
        geometry.setHeight(closed);
        QObject::connect(box, &QComboBox::activated, this, [this, id](int index) {
            if (rendering_ || id == kNoControlId)
                return;
            model_.combo_set_cur_sel(id, index);
            send(id);
        });
        if (editable)
            QObject::connect(box->lineEdit(), &QLineEdit::textEdited, this, take_typed_text);
        w = box;
        break;
    }
    case ControlKind::ListBox: {
        auto* list = new QListWidget(client);
        QObject::connect(list, &QListWidget::currentRowChanged, this, [this, id](int row) {
            if (rendering_ || id == kNoControlId)
                return;
            model_.control(id).cur_sel = row;
            send(id);
        });
        w = list;
        break;
    }
    case ControlKind::Bitmap: {
        // A bitmap control takes the size of its picture, which the table
        // gives in pixels; only its place is in dialog units.
        auto* l = new QLabel(client);
        const QSize size(std::max(1, c.w), std::max(1, c.h));
        l->setPixmap(decoration_bitmap(c.bitmap, size));
        l->setObjectName(QStringLiteral("bitmap-%1").arg(c.bitmap));
        geometry.setSize(size);
        w = l;
        break;
    }
    }
    w->setGeometry(geometry);
    return w;
}

void DialogView::build_menu(const std::vector<MenuItemResource>& items, QMenu* menu)
{
    QStringList texts;
    for (const auto& item : items)
        if (item.text != "-")
            texts << to_qstring(item.text);
    const QStringList marked = with_mnemonics(texts);
    qsizetype next = 0;
    for (const auto& item : items) {
        if (item.text == "-") {
            if (menu)
                menu->addSeparator();
            continue;
        }
        const QString text = marked[next++];
        if (item.id == 0) {
            QMenu* sub = menu ? menu->addMenu(text) : menu_bar_->addMenu(text);
            build_menu(item.items, sub);
            continue;
        }
        QAction* a = make_menu_action(item.id, text, menu ? static_cast<QObject*>(menu) : menu_bar_);
        if (menu) {
            menu->addAction(a);
            action_menus_[item.id] = menu;
        } else {
            menu_bar_->addAction(a);
        }
    }
}

QAction* DialogView::make_menu_action(int id, const QString& text, QObject* parent)
{
    auto* a = new QAction(text, parent);
    a->setObjectName(QStringLiteral("menu-%1").arg(id));
    QObject::connect(a, &QAction::triggered, this, [this, id] {
        // A checkable item toggles itself; its mark follows the model only.
        render_menu();
        send(id);
    });
    actions_[id] = a;
    return a;
}

// Copies the model's state to the widgets. Ids the model does not know keep the state they were
// built with.
void DialogView::render()
{
    rendering_ = true;
    for (auto& [id, w] : controls_)
        if (model_.has_control(id))
            render_control(id, w);
    render_menu();
    rendering_ = false;
}

void DialogView::render_control(int id, QWidget* w)
{
    const ControlState& c = model_.control(id);
    w->setEnabled(c.enabled);
    w->setHidden(!c.visible);
    const QString text = to_qstring(c.text);

    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (g->title() != text)
            g->setTitle(text);
    } else if (auto* cb = qobject_cast<QCheckBox*>(w)) {
        if (cb->text() != text)
            cb->setText(text);
        cb->setChecked(c.checked);
    } else if (auto* rb = qobject_cast<QRadioButton*>(w)) {
        if (rb->text() != text)
            rb->setText(text);
        rb->setChecked(c.checked);
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
        if (b->text() != text)
            b->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->pixmap().isNull() && l->text() != text)
            l->setText(text);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->text() != text) {
            e->setText(text);
            // Show the start of the text: the activity texts carry trailing
            // blanks that would otherwise scroll it out of sight.
            e->setCursorPosition(0);
        }
        e->setReadOnly(c.read_only);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        const QString shown = widget_text(c.text);
        if (m->toPlainText() != shown) {
            m->setPlainText(shown);
            QTextCursor cur = m->textCursor();
            cur.setPosition(widget_position(c.text, c.sel_start));
            cur.setPosition(widget_position(c.text, c.sel_end), QTextCursor::KeepAnchor);
            m->setTextCursor(cur);
        }
        m->setReadOnly(c.read_only);
        if (c.fixed_font && !listing_font_)
            listing_font_ = listing_font();
        // A listing in columns is typed over, so that its columns stay.
        if (c.fixed_font && !m->property("typed-over").toBool()) {
            m->setProperty("typed-over", true);
            type_over_characters(m);
        }
        const QFont font = c.fixed_font ? *listing_font_ : this->font();
        if (m->font() != font)
            m->setFont(font);
    } else if (auto* box = qobject_cast<QComboBox*>(w)) {
        show_items(box, to_qstrings(c.items));
        if (box->currentIndex() != c.cur_sel)
            box->setCurrentIndex(c.cur_sel);
        if (box->isEditable() && box->currentText() != text) {
            box->setEditText(text);
            box->lineEdit()->setCursorPosition(0);
        }
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        show_items(list, to_qstrings(c.items));
        if (list->currentRow() != c.cur_sel)
            list->setCurrentRow(c.cur_sel);
    }
}

void DialogView::render_menu()
{
    for (auto& [id, a] : actions_) {
        a->setEnabled(model_.menu_enabled(id));
        // Only a checked item is checkable, so the menu draws a mark on the
        // checked items and nothing on the others.
        const bool on = model_.menu_checked(id);
        const bool in_popup = action_menus_.count(id) != 0;
        // setChecked() does nothing on an action that is not checkable, so this call has to come
        // first.
        a->setCheckable(on && in_popup);
        a->setChecked(on && in_popup);
    }
}

void DialogView::send(int id)
{
    // A command of this window is running: what the user does meanwhile is
    // dropped, not held for later.
    if (rendering_ || window_busy(*this))
        return;
    set_window_busy(*this, true);
    if (on_command_)
        on_command_(id);
    set_window_busy(*this, false);
    render();
}

void DialogView::paint_now()
{
    render();
    repaint();
    // Expose and paint what the window system asks for. Clicks and keys are
    // taken now too: those meant for a busy window are dropped (busy_input.h),
    // so none waits to run once the command has ended.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void DialogView::centre_on_screen()
{
    // The size must be final before the frame is measured, or the window would end up off centre.
    adjustSize();
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    // The frame includes the title bar, and move() also places the frame's corner, so the whole
    // window is centred and not just its client area.
    QRect frame = frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    move(frame.topLeft());
}

void DialogView::close_for_good()
{
    // Must be set before close(), which calls closeEvent(): otherwise that would send Cancel again
    // and refuse to close.
    may_close_ = true;
    close();
}

// Null for an unknown id, and for -1, which is never stored.
QWidget* DialogView::control(int id) const
{
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

QAction* DialogView::menu_action(int id) const
{
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

// Null also for an action that sits directly on the menu bar.
QMenu* DialogView::menu_of(int id) const
{
    auto it = action_menus_.find(id);
    return it == action_menus_.end() ? nullptr : it->second;
}

void DialogView::add_row(QWidget* row)
{
    row->setParent(this);
    layout()->addWidget(row);
}

void DialogView::add_shortcut(int id, const QKeySequence& keys)
{
    if (QAction* a = menu_action(id)) {
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        return;
    }
    QWidget* w = control(id);
    if (!w)
        return;
    auto* shortcut = new QShortcut(keys, this);
    QObject::connect(shortcut, &QShortcut::activated, this, [this, id] {
        if (model_.enabled(id) && model_.control(id).visible)
            send(id);
    });
    w->setToolTip(QStringLiteral("%1 (%2)").arg(without_mnemonic(to_qstring(model_.control(id).text)),
                                                 keys.toString(QKeySequence::NativeText)));
}

void DialogView::keyPressEvent(QKeyEvent* event)
{
    // Esc is the dialog's Cancel, as in every dialog; the controls pass it on.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        send(kDialogCancel);
        return;
    }
    // Enter presses the default push button, if the dialog has one.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && default_button_ != kNoControlId && model_.enabled(default_button_)) {
        event->accept();
        send(default_button_);
        return;
    }
    QWidget::keyPressEvent(event);
}

void DialogView::closeEvent(QCloseEvent* event)
{
    // Closing the window is the dialog's Cancel; the program decides, and
    // may end the dialog right away. While a command runs the close box does
    // nothing.
    if (!may_close_ && window_busy(*this)) {
        event->ignore();
        return;
    }
    if (!may_close_)
        send(kDialogCancel);
    if (may_close_)
        event->accept();
    else
        event->ignore();
}

} // namespace tavrik::gui
