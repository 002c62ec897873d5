#include "win32/dialog_window.h"

#include <string>
#include <tuple>
#include <utility>

#include "win32/busy_messages.h"
#include "win32/decoration_bitmaps.h"
#include "win32/dialog_template.h"

namespace tavrik::win32 {

namespace {

// The command a dialog gets from Esc and from its close box.
constexpr int kDialogCancel = IDCANCEL;

std::string window_text(HWND w)
{
    const int n = GetWindowTextLengthA(w);
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    const int got = GetWindowTextA(w, s.data(), n + 1);
    s.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return s;
}

HMENU build_popup(const std::vector<MenuItemResource>& items, bool bar)
{
    HMENU menu = bar ? CreateMenu() : CreatePopupMenu();
    for (const auto& item : items) {
        if (item.text == "-")
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        else if (item.id == 0)
            AppendMenuA(menu, MF_POPUP | MF_STRING,
                        reinterpret_cast<UINT_PTR>(build_popup(item.items, false)), item.text.c_str());
        else
            AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(item.id), item.text.c_str());
    }
    return menu;
}

void collect_menu_ids(const std::vector<MenuItemResource>& items, std::vector<int>& out)
{
    for (const auto& item : items) {
        if (item.id != 0)
            out.push_back(item.id);
        collect_menu_ids(item.items, out);
    }
}

} // namespace

DialogWindow::DialogWindow(DialogModel& model, Procedure procedure)
    : model_(model), procedure_(std::move(procedure))
{
}

DialogWindow::~DialogWindow()
{
    for (HBITMAP b : bitmaps_)
        DeleteObject(b);
    if (listing_font_)
        DeleteObject(listing_font_);
}

int DialogWindow::run(HWND owner)
{
    static const DialogResource empty{};
    const DialogResource& r = model_.resource() ? *model_.resource() : empty;
    const std::vector<WORD> t = dialog_template(r);
    SetLastError(0);
    const INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr),
                                                   reinterpret_cast<LPCDLGTEMPLATEA>(t.data()), owner,
                                                   dialog_proc, reinterpret_cast<LPARAM>(this));
    if (result == -1 && !hwnd_) {
        failed_ = true;
        failure_ = GetLastError();
    }
    hwnd_ = nullptr;
    return model_.end_result();
}

INT_PTR CALLBACK DialogWindow::dialog_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        auto* self = reinterpret_cast<DialogWindow*>(lp);
        SetWindowLongPtrA(hwnd, DWLP_USER, lp);
        self->attach(hwnd);
        if (!GetWindow(hwnd, GW_OWNER))
            self->set_program_icon();
        // The program's own start-up runs once the window is on the screen;
        // the window shows up busy with it.
        self->opening_ = true;
        self->enter_command();
        ShowWindow(hwnd, SW_SHOW);
        UpdateWindow(hwnd);
        if (self->procedure_.on_open)
            self->procedure_.on_open();
        self->leave_command();
        self->opening_ = false;
        self->render();
        self->end_if_ended();
        return FALSE;  // the focus stays where the program left it
    }
    auto* self = reinterpret_cast<DialogWindow*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    if (!self)
        return FALSE;
    switch (msg) {
    case WM_CTLCOLOREDIT: {
        // Edit boxes draw in the system's window colours, whatever the
        // system's theme gives the dialog.
        HDC dc = reinterpret_cast<HDC>(wp);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
    }
    case WM_COMMAND:
        self->command(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
        return TRUE;
    case WM_CLOSE:
        // While a command runs the close box does nothing, then or later.
        if (self->busy())
            self->point_at_waiting_box();
        else
            self->send(kDialogCancel);
        return TRUE;
    case WM_SETCURSOR:
        // The busy cursor over a window whose command runs; a disabled
        // window (under a modal box) keeps the system's handling.
        if (!self->busy() || LOWORD(lp) != HTCLIENT)
            return FALSE;
        SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, TRUE);
        return TRUE;
    default:
        return FALSE;
    }
}

void DialogWindow::attach(HWND hwnd)
{
    hwnd_ = hwnd;
    const DialogResource* r = model_.resource();
    if (r) {
        // The children come in the order of the table's rows.
        HWND child = GetWindow(hwnd, GW_CHILD);
        for (const auto& c : r->controls) {
            if (!child)
                break;
            if (c.id != kNoControlId)
                controls_[c.id] = child;
            if (c.kind == ControlKind::Bitmap) {
                HBITMAP b = decoration_bitmap(c.bitmap, c.w, c.h);
                bitmaps_.push_back(b);
                SendMessageA(child, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(b));
            }
            child = GetWindow(child, GW_HWNDNEXT);
        }
        if (!r->menu.empty()) {
            menu_ = build_popup(r->menu, true);
            SetMenu(hwnd, menu_);
            fit_client_area();
        }
    }
    render();
}

void DialogWindow::set_program_icon()
{
    // The program's icon (resource 1) in the caption and on the task bar,
    // in the sizes the system uses there.
    for (const auto& [kind, width, height] : {std::tuple{ICON_SMALL, SM_CXSMICON, SM_CYSMICON},
                                              std::tuple{ICON_BIG, SM_CXICON, SM_CYICON}}) {
        HANDLE icon = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1), IMAGE_ICON,
                                 GetSystemMetrics(width), GetSystemMetrics(height), 0);
        if (icon)
            SendMessageA(hwnd_, WM_SETICON, kind, reinterpret_cast<LPARAM>(icon));
    }
}

void DialogWindow::fit_client_area()
{
    // The template sizes the client area without a menu bar; with the bar
    // the window grows so that the controls keep their room, and stays centred.
    const DialogResource& r = *model_.resource();
    RECT client{0, 0, r.w, r.h};
    MapDialogRect(hwnd_, &client);
    RECT frame = client;
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_STYLE)), TRUE,
                       static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_EXSTYLE)));
    const int w = frame.right - frame.left;
    const int h = frame.bottom - frame.top;
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int x = r.centred ? work.left + (work.right - work.left - w) / 2 : 0;
    const int y = r.centred ? work.top + (work.bottom - work.top - h) / 2 : 0;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!r.centred)
        flags |= SWP_NOMOVE;
    SetWindowPos(hwnd_, nullptr, x, y, w, h, flags);
}

void DialogWindow::command(WORD id, WORD notification, HWND control)
{
    if (rendering_)
        return;
    if (!control) {
        // A menu item (File > Open has the id 65535), an accelerator, or the
        // dialog's own Enter and Esc.
        send(static_cast<int>(id));
        return;
    }
    const int cid = id == 0xFFFF ? kNoControlId : static_cast<int>(id);
    if (cid == kNoControlId || !model_.has_control(cid))
        return;
    take_user_change(cid, notification, control);
}

void DialogWindow::take_user_change(int id, WORD notification, HWND w)
{
    ControlState& c = model_.control(id);
    switch (c.kind) {
    case ControlKind::PushButton:
        if (notification == BN_CLICKED)
            send(id);
        return;
    case ControlKind::AutoCheckBox:
        if (notification == BN_CLICKED) {
            // The box has toggled itself before the command arrives.
            c.checked = SendMessageA(w, BM_GETCHECK, 0, 0) == BST_CHECKED;
            rendered_[id].checked = c.checked;
            send(id);
        }
        return;
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton:
        if (notification == BN_CLICKED) {
            model_.take_own_click(id);
            send(id);
        }
        return;
    case ControlKind::Edit:
        if (notification == EN_CHANGE) {
            c.text = window_text(w);
            rendered_[id].text = c.text;
            if (c.notify)
                send(id);
        }
        return;
    case ControlKind::MultiLineEdit:
        // The box keeps its lines in CR LF and counts both in its positions,
        // as the program does. Every change reaches the dialog as a command.
        if (notification == EN_CHANGE) {
            c.text = window_text(w);
            c.modified = true;
            rendered_[id].text = c.text;
            send(id);
        }
        return;
    case ControlKind::DropDownCombo:
    case ControlKind::DropDownList:
        if (notification == CBN_SELCHANGE) {
            const int sel = static_cast<int>(SendMessageA(w, CB_GETCURSEL, 0, 0));
            model_.combo_set_cur_sel(id, sel);
            rendered_[id].cur_sel = sel;
            send(id);
        } else if (notification == CBN_EDITCHANGE) {
            c.text = window_text(w);
            rendered_[id].text = c.text;
        }
        return;
    case ControlKind::ListBox:
        if (notification == LBN_SELCHANGE) {
            c.cur_sel = static_cast<int>(SendMessageA(w, LB_GETCURSEL, 0, 0));
            rendered_[id].cur_sel = c.cur_sel;
            send(id);
        }
        return;
    default:
        return;
    }
}

void DialogWindow::send(int id)
{
    if (ended_)
        return;
    if (opening_ || depth_ > 0)
        point_at_waiting_box();
    if (opening_)
        return;
    // A command that arrives while another one runs (through a box it waits
    // in, or a message its repaints handle) reaches the program too, which
    // ignores it; only the outermost command may close the dialog.
    take_carets();
    enter_command();
    if (procedure_.on_command)
        procedure_.on_command(id);
    leave_command();
    render();
    end_if_ended();
}

void DialogWindow::enter_command()
{
    if (depth_++ == 0)
        mark_busy(hwnd_, true);
}

void DialogWindow::leave_command()
{
    if (--depth_ == 0)
        mark_busy(hwnd_, false);
}

namespace {

BOOL CALLBACK find_other_dialog(HWND w, LPARAM lp)
{
    auto* found = reinterpret_cast<std::pair<HWND, HWND>*>(lp);
    char name[16] = {};
    GetClassNameA(w, name, sizeof name);
    if (w == found->first || !IsWindowVisible(w) || std::string(name) != "#32770")
        return TRUE;
    found->second = w;
    return FALSE;
}

} // namespace

void DialogWindow::point_at_waiting_box()
{
    // A click on this window while a command waits in a box the user has
    // left behind it: the system's sound, and the box comes to the front
    // (the top one of this thread's other dialogs).
    std::pair<HWND, HWND> found{hwnd_, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), find_other_dialog, reinterpret_cast<LPARAM>(&found));
    if (!found.second)
        return;
    MessageBeep(MB_OK);
    SetForegroundWindow(found.second);
}

void DialogWindow::take_carets()
{
    // The system tells nothing when the caret of an edit box moves, so the
    // model learns it before every command.
    for (auto& [id, w] : controls_) {
        if (!model_.has_control(id))
            continue;
        ControlState& c = model_.control(id);
        if (c.kind != ControlKind::MultiLineEdit)
            continue;
        DWORD start = 0, end = 0;
        SendMessageA(w, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        c.sel_start = start;
        c.sel_end = end;
        c.caret = end;
    }
}

void DialogWindow::end_if_ended()
{
    if (depth_ != 0 || ended_ || !model_.ended())
        return;
    ended_ = true;
    if (procedure_.on_end)
        procedure_.on_end();
    EndDialog(hwnd_, model_.end_result());
}

void DialogWindow::render()
{
    if (!hwnd_)
        return;
    rendering_ = true;
    for (auto& [id, w] : controls_)
        if (model_.has_control(id))
            render_control(id, w);
    render_menu();
    rendering_ = false;
}

void DialogWindow::render_control(int id, HWND w)
{
    const ControlState& c = model_.control(id);
    Rendered& was = rendered_[id];
    if (was.enabled != static_cast<int>(c.enabled)) {
        EnableWindow(w, c.enabled);
        was.enabled = c.enabled;
    }
    if (was.visible != static_cast<int>(c.visible)) {
        ShowWindow(w, c.visible ? SW_SHOWNA : SW_HIDE);
        was.visible = c.visible;
    }
    if (c.kind == ControlKind::MultiLineEdit && was.fixed_font != static_cast<int>(c.fixed_font)) {
        HGDIOBJ font = c.fixed_font ? listing_font()
                                    : reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd_, WM_GETFONT, 0, 0));
        SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        was.fixed_font = c.fixed_font;
    }
    switch (c.kind) {
    case ControlKind::AutoCheckBox:
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton:
        if (was.checked != static_cast<int>(c.checked)) {
            SendMessageA(w, BM_SETCHECK, c.checked ? BST_CHECKED : BST_UNCHECKED, 0);
            was.checked = c.checked;
        }
        break;
    case ControlKind::DropDownCombo:
    case ControlKind::DropDownList:
    case ControlKind::ListBox: {
        const bool combo = c.kind != ControlKind::ListBox;
        if (was.items != c.items) {
            SendMessageA(w, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
            for (const auto& item : c.items)
                SendMessageA(w, combo ? CB_ADDSTRING : LB_ADDSTRING, 0,
                             reinterpret_cast<LPARAM>(item.c_str()));
            was.items = c.items;
            was.cur_sel = -2;
        }
        if (was.cur_sel != c.cur_sel) {
            SendMessageA(w, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(c.cur_sel), 0);
            was.cur_sel = c.cur_sel;
            was.text = window_text(w);
        }
        break;
    }
    default:
        break;
    }
    // A drop-down list shows the text of its chosen item and takes no other.
    if (c.kind == ControlKind::Bitmap || c.kind == ControlKind::ListBox || c.kind == ControlKind::DropDownList ||
        was.text == c.text)
        return;
    if (c.kind == ControlKind::MultiLineEdit) {
        SetWindowTextA(w, c.text.c_str());
        SendMessageA(w, EM_SETSEL, c.sel_start, c.sel_end);
    } else {
        SetWindowTextA(w, c.text.c_str());
    }
    was.text = c.text;
}

HFONT DialogWindow::listing_font()
{
    // The system's ANSI fixed font drawn without smoothing: its thin strokes
    // in the window text colour, not in greys between it and the ground.
    if (!listing_font_) {
        LOGFONTA font{};
        GetObjectA(GetStockObject(ANSI_FIXED_FONT), sizeof font, &font);
        font.lfQuality = NONANTIALIASED_QUALITY;
        listing_font_ = CreateFontIndirectA(&font);
    }
    return listing_font_;
}

void DialogWindow::render_menu()
{
    if (!menu_ || !model_.resource())
        return;
    std::vector<int> ids;
    collect_menu_ids(model_.resource()->menu, ids);
    bool changed = false;
    for (int id : ids) {
        const int state = (model_.menu_checked(id) ? 1 : 0) | (model_.menu_enabled(id) ? 2 : 0);
        auto it = menu_rendered_.find(id);
        if (it != menu_rendered_.end() && it->second == state)
            continue;
        CheckMenuItem(menu_, static_cast<UINT>(id),
                      MF_BYCOMMAND | ((state & 1) ? MF_CHECKED : MF_UNCHECKED));
        EnableMenuItem(menu_, static_cast<UINT>(id),
                       MF_BYCOMMAND | ((state & 2) ? MF_ENABLED : MF_GRAYED));
        menu_rendered_[id] = state;
        changed = true;
    }
    if (changed)
        DrawMenuBar(hwnd_);
}

void DialogWindow::repaint()
{
    render();
    if (!hwnd_)
        return;
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (busy())
        pump_messages_while_busy();
}

int window_failure_exit(const char* program, const DialogWindow& window)
{
    const std::string text = std::string(program) + ": the window cannot be created (system error " +
                             std::to_string(window.failure()) + ").";
    const std::string line = text + "\r\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    MessageBoxA(nullptr, text.c_str(), program, MB_OK | MB_ICONERROR);
    return 1;
}

} // namespace tavrik::win32
