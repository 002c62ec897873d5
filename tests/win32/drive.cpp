// drive.exe --record ARG: stands in for the system's viewer of a file type
// or of web pages: appends "open ARG" as a line to shell-open.txt in the
// current folder (the tests register it for .htm files and for https).
//
// drive.exe SCRIPT: plays a user in front of a Windows program, the way the
// Windows tests need it under Wine. It starts the program, finds its
// windows, reads what they show, clicks buttons and menu items and answers
// message boxes, one script line at a time:
//
//   start PROGRAM [ARG...]      start the program in the current folder
//   window CAPTION              its main window appears with this caption
//   dialog CAPTION              a dialog owned by the main window appears with
//                               this caption; the lines below address it until
//                               the next window or dialog line
//   box CAPTION TEXT ok|okcancel ok|cancel|enter owned|unowned|dialog
//                               a message box of the program shows this text and caption
//                               with these buttons, owned by the main window, by no
//                               window or by the addressed dialog; the user answers it
//                               (enter: with the Enter key, which presses its default
//                               button)
//   press ID                    click the control ID of the window, or choose menu item ID
//   menu ID                     choose menu item ID of the window
//   type ID TEXT                the user replaces the text of edit box (or combo box) ID by TEXT
//   replace ID AT LENGTH TEXT   the user selects LENGTH characters from position AT
//                               of edit box ID and types TEXT over them
//                               (these four wait until the window takes them: it is
//                               idle, or a message box of the program waits above it)
//   activate                    the user brings the addressed window to the front
//                               (over a box the program waits in)
//   front CAPTION               a window of the program with this caption is the
//                               one in front
//   idle                        the program waits for the user in the addressed window:
//                               no command of the window runs, and no message box or
//                               dialog above it, answered or not, is still there
//   text ID TEXT                control ID shows TEXT (trailing blanks ignored)
//   enabled ID yes|no           control ID is enabled or not
//   checked ID yes|no           check box or radio button ID is marked or not
//   ink ID                      the text of edit box ID is drawn in the system's window
//                               text colour on its window colour: its client area as
//                               the screen shows it holds both and no other colour
//   layout FONT POINTS          every label and radio button or check box of the window
//                               has room for its text in the window's font (FONT at
//                               POINTS), and no control crosses the frame of a group box
//                               (it lies inside the frame or beside it)
//   shot FILE.png               screenshot of the window as the screen shows it
//   mark ID                     remembers how control ID looks while the program waits
//   repainted ID                control ID looks different from its mark on the screen
//                               while the program is still busy with a command (the
//                               program paints it at once, not when it waits again)
//   answers                     the addressed window, busy with a command, answers a
//                               message within two seconds, and is still busy then
//   click ID                    the user clicks control ID with the mouse (the button
//                               goes down and up at its centre)
//   close                       the user closes the addressed window from the task bar
//                               (the system posts it the close command)
//   exit CODE                   the program ends with this exit code
//   signal FILE                 creates FILE in the current folder, for a second
//                               driver that waits for it
//   until FILE                  waits until FILE is in the current folder
//
// Texts are written in double quotes; \n, \" and \\ stand for a line feed,
// a quote and a backslash. Every wait ends at the deadline (DRIVE_TIMEOUT
// seconds, default 120): the program under test runs in real time in a
// process of its own, so the driver checks what it shows every few
// milliseconds until it is there. A window is busy with a command while it
// carries the program's busy property (win32/busy_messages.h): a busy
// program answers messages too. On a failure the driver says what was on
// the screen, ends the program it started and exits with 1.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "png_file.h"
#include "win32/busy_messages.h"

namespace {

struct Failure {
    std::string what;
};

PROCESS_INFORMATION g_process{};
// The window the script addresses: the main window or one of its dialogs.
HWND g_main = nullptr;
// The main window and the dialogs found so far: the windows that are no
// message box.
std::vector<HWND> g_known;
DWORD g_timeout_ms = 120000;

std::string escaped(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::vector<std::string> split_line(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        if (line[i] == '#')
            break;
        std::string w;
        if (line[i] == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    ++i;
                    w += line[i] == 'n' ? '\n' : line[i];
                } else {
                    w += line[i];
                }
            }
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                w += line[i++];
        }
        words.push_back(w);
    }
    return words;
}

std::string text_of(HWND w)
{
    char buf[4096] = {};
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(w, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf), SMTO_NORMAL, 2000,
                             &result))
        return "(no answer)";
    return buf;
}

std::string class_of(HWND w)
{
    char buf[128] = {};
    GetClassNameA(w, buf, sizeof buf);
    return buf;
}

bool ours(HWND w)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    return pid == g_process.dwProcessId;
}

BOOL CALLBACK collect_ours(HWND w, LPARAM lp)
{
    if (ours(w) && IsWindowVisible(w))
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
    return TRUE;
}

std::vector<HWND> top_windows()
{
    std::vector<HWND> found;
    EnumWindows(collect_ours, reinterpret_cast<LPARAM>(&found));
    return found;
}

bool shown(HWND w) { return w && IsWindowVisible(w); }

bool known(HWND w)
{
    for (HWND k : g_known)
        if (k == w)
            return true;
    return false;
}

// A message box: a dialog of the program other than its main window and
// the dialogs the script waited for.
HWND open_box()
{
    for (HWND w : top_windows())
        if (!known(w) && class_of(w) == "#32770")
            return w;
    return nullptr;
}


// The text of a message box: its static control with the id 0xFFFF.
std::string box_text(HWND box) { return text_of(GetDlgItem(box, 0xFFFF)); }

std::string screen_report()
{
    std::string out;
    for (HWND w : top_windows()) {
        char caption[512] = {};
        GetWindowTextA(w, caption, sizeof caption);
        out += "  window \"" + escaped(caption) + "\" (" + class_of(w) + ")\n";
        for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            const std::string t = text_of(c);
            if (!t.empty())
                out += "    " + std::to_string(GetDlgCtrlID(c)) + ": \"" + escaped(t) + "\"" +
                       (IsWindowEnabled(c) ? "" : " (disabled)") + "\n";
        }
    }
    return out.empty() ? "  no window\n" : out;
}

bool process_ended() { return WaitForSingleObject(g_process.hProcess, 0) == WAIT_OBJECT_0; }

// Checks `done` until it holds or the deadline passes; between the checks
// the driver waits for the program's end, at most 20 ms (20 ms before it
// has started one).
void wait_for(const std::string& what, const std::function<bool()>& done, bool may_end = false)
{
    const DWORD start = GetTickCount();
    for (;;) {
        if (done())
            return;
        if (!may_end && process_ended())
            throw Failure{"the program ended while waiting for " + what};
        if (GetTickCount() - start > g_timeout_ms)
            throw Failure{"timed out waiting for " + what};
        if (g_process.hProcess)
            MsgWaitForMultipleObjects(1, &g_process.hProcess, FALSE, 20, QS_ALLINPUT);
        else
            Sleep(20);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
}

// Waits for a dialog of the program with this caption: the main window
// (owned by no window) or a dialog owned by the main window.
void find_window(const std::string& caption, bool owned)
{
    HWND main = owned ? g_known.front() : nullptr;
    wait_for((owned ? "the dialog \"" : "the window \"") + caption + "\"", [&] {
        for (HWND h : top_windows()) {
            char text[512] = {};
            GetWindowTextA(h, text, sizeof text);
            if (caption == text && class_of(h) == "#32770" && GetWindow(h, GW_OWNER) == main) {
                g_main = h;
                if (!known(h))
                    g_known.push_back(h);
                return true;
            }
        }
        return false;
    });
}

BOOL CALLBACK collect_all_ours(HWND w, LPARAM lp)
{
    if (ours(w))
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
    return TRUE;
}

// Whether `w` is the addressed window or one the script found before it
// (the windows under it, whose commands wait for it).
bool addressed_or_under(HWND w)
{
    for (HWND k : g_known) {
        if (k == w)
            return true;
        if (k == g_main)
            return false;
    }
    return false;
}

// A dialog of the program, shown or not, above the addressed window: a
// message box or a dialog still open, or one answered whose modal loop has
// not ended yet. The loop of such a window answers messages while the
// command that opened it still runs.
bool other_dialog_alive()
{
    std::vector<HWND> all;
    EnumWindows(collect_all_ours, reinterpret_cast<LPARAM>(&all));
    for (HWND w : all)
        if (class_of(w) == "#32770" && !addressed_or_under(w))
            return true;
    return false;
}

bool busy(HWND w) { return GetPropA(w, tavrik::win32::kBusyProperty) != nullptr; }

// The program waits for the user in the addressed window: no box is open,
// and the window answers and is not busy. What the driver sent or clicked
// before reaches the window before this message, so a command it started
// has marked the window busy by the time the answer comes.
bool idle()
{
    DWORD_PTR result = 0;
    return g_main && !other_dialog_alive() && SendMessageTimeoutA(g_main, WM_NULL, 0, 0, SMTO_NORMAL, 50, &result) &&
           !busy(g_main) && !other_dialog_alive();
}

// What the user does reaches the window: it waits for the user, or a box
// waits for an answer (a click on the window then points at the box).
void wait_until_input_taken()
{
    wait_for("the window to take the user's input", [] { return open_box() != nullptr || idle(); });
}

// How long a busy window may take to answer a message: well below the five
// seconds after which Windows calls a program not responding, and room for
// a loaded machine (the window handles its messages at each repaint, some
// 100 ms apart during a Write, a few times that under load).
constexpr UINT kBusyAnswerMs = 2000;

void answers_while_busy()
{
    wait_for("the window to be busy with a command", [] { return busy(g_main); });
    DWORD_PTR result = 0;
    const DWORD sent = GetTickCount();
    if (!SendMessageTimeoutA(g_main, WM_NULL, 0, 0, SMTO_NORMAL, kBusyAnswerMs, &result))
        throw Failure{"the window, busy with a command, did not answer a message within " +
                      std::to_string(kBusyAnswerMs) + " ms"};
    if (!busy(g_main))
        throw Failure{"the command ended before the window answered: it was not seen answering while busy"};
    std::printf("drive: answered in %lu ms\n", static_cast<unsigned long>(GetTickCount() - sent));
}

// A click of the mouse as the system delivers it: the button's messages
// posted to the control, at its centre.
void click(HWND c)
{
    RECT r{};
    GetClientRect(c, &r);
    const LPARAM centre = MAKELPARAM((r.right - r.left) / 2, (r.bottom - r.top) / 2);
    PostMessageA(c, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    PostMessageA(c, WM_LBUTTONUP, 0, centre);
}

std::string trimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

HWND control(const std::string& id)
{
    HWND c = GetDlgItem(g_main, std::atoi(id.c_str()));
    if (!c)
        throw Failure{"the window has no control " + id};
    return c;
}

BOOL CALLBACK first_edit(HWND w, LPARAM lp)
{
    if (class_of(w) != "Edit")
        return TRUE;
    *reinterpret_cast<HWND*>(lp) = w;
    return FALSE;
}

// The edit box a combo box (of any kind) holds, if any.
HWND edit_inside(HWND w)
{
    HWND edit = nullptr;
    EnumChildWindows(w, first_edit, reinterpret_cast<LPARAM>(&edit));
    return edit;
}

// The Enter key as the user presses it in a message box: it goes to the
// control with the focus, and the box's dialog manager makes it a click of
// its default button.
void press_enter(HWND box)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const DWORD thread = GetWindowThreadProcessId(box, nullptr);
    const HWND target = GetGUIThreadInfo(thread, &info) && info.hwndFocus ? info.hwndFocus : box;
    PostMessageA(target, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageA(target, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001u));
}

void start(const std::vector<std::string>& w)
{
    std::string command;
    for (std::size_t i = 1; i < w.size(); ++i)
        command += (i > 1 ? " \"" : "\"") + w[i] + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &g_process))
        throw Failure{"cannot start " + command};
}

// The pixels of a window as the screen shows it, RGB rows from the top.
std::vector<uint8_t> pixels(HWND w, int& width, int& height)
{
    RECT r{};
    GetWindowRect(w, &r);
    width = r.right - r.left;
    height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;  // rows from the top
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    const int stride = (width * 3 + 3) & ~3;
    std::vector<uint8_t> rgb;
    for (int y = 0; y < height; ++y) {
        const auto* row = static_cast<const uint8_t*>(bits) + y * stride;
        for (int x = 0; x < width; ++x) {
            rgb.push_back(row[x * 3 + 2]);
            rgb.push_back(row[x * 3 + 1]);
            rgb.push_back(row[x * 3]);
        }
    }
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return rgb;
}

void shot(const std::string& path)
{
    int width = 0, height = 0;
    const std::vector<uint8_t> rgb = pixels(g_main, width, height);
    if (!tavrik::drive::write_png(path, width, height, rgb))
        throw Failure{"cannot write " + path};
}

// The colours of the client area of `w` as the screen shows it, by how
// many pixels have each (0x00BBGGRR, as COLORREF).
std::map<COLORREF, int> client_colours(HWND w)
{
    RECT client{};
    GetClientRect(w, &client);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    HDC screen = GetDC(nullptr);
    std::map<COLORREF, int> colours;
    for (int y = client.top; y < client.bottom; ++y)
        for (int x = client.left; x < client.right; ++x)
            ++colours[GetPixel(screen, origin.x + x, origin.y + y)];
    ReleaseDC(nullptr, screen);
    return colours;
}

void ink(HWND c)
{
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT), ground = GetSysColor(COLOR_WINDOW);
    std::map<COLORREF, int> colours;
    try {
        wait_for("the text to be drawn in the window text colour", [&] {
            if (!idle())
                return false;
            colours = client_colours(c);
            return colours.size() == 2 && colours.count(text) && colours.count(ground);
        });
    } catch (const Failure& f) {
        char list[64];
        std::string seen;
        for (const auto& [colour, pixels] : colours) {
            std::snprintf(list, sizeof list, " %06lX:%d", static_cast<unsigned long>(colour), pixels);
            seen += list;
        }
        throw Failure{f.what + " (colours 00BBGGRR:pixels:" + seen + ")"};
    }
}

// The controls of a window with their rectangles in the window's client
// coordinates.
struct Child {
    HWND w;
    RECT r;
    std::string kind;  // "label", "check" (radio button or check box), "group" or "other"
};

std::vector<Child> children(HWND window)
{
    std::vector<Child> out;
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c))
            continue;
        Child child{c, {}, "other"};
        GetWindowRect(c, &child.r);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&child.r), 2);
        const LONG style = GetWindowLongA(c, GWL_STYLE);
        const std::string cls = class_of(c);
        if (cls == "Static" && (style & SS_TYPEMASK) <= SS_LEFTNOWORDWRAP)
            child.kind = "label";
        else if (cls == "Button" && (style & BS_TYPEMASK) == BS_GROUPBOX)
            child.kind = "group";
        else if (cls == "Button" && (style & BS_TYPEMASK) >= BS_CHECKBOX && (style & BS_TYPEMASK) <= BS_AUTORADIOBUTTON)
            child.kind = "check";
        out.push_back(child);
    }
    return out;
}

// What is wrong with how `c` shows its text, or nothing: the text laid out
// as the control lays it out (wrapped at words where its style says so)
// must fit its client area beside the mark of a radio button or check box.
std::string text_room(const Child& c, HFONT font)
{
    const std::string text = text_of(c.w);
    if (text.empty())
        return {};
    RECT client{};
    GetClientRect(c.w, &client);
    if (c.kind == "check")
        client.right -= GetSystemMetrics(SM_CXMENUCHECK) + 4;
    const LONG style = GetWindowLongA(c.w, GWL_STYLE);
    const bool wraps = c.kind == "label" ? (style & SS_TYPEMASK) != SS_LEFTNOWORDWRAP : (style & BS_MULTILINE) != 0;
    HDC dc = GetDC(c.w);
    HGDIOBJ old = SelectObject(dc, font);
    RECT need = client;
    DrawTextA(dc, text.c_str(), -1, &need, DT_CALCRECT | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, old);
    ReleaseDC(c.w, dc);
    if (need.right - need.left <= client.right - client.left && need.bottom - need.top <= client.bottom - client.top)
        return {};
    return escaped(text) + " needs " + std::to_string(need.right - need.left) + "x" +
           std::to_string(need.bottom - need.top) + " pixels, it has " + std::to_string(client.right - client.left) +
           "x" + std::to_string(client.bottom - client.top);
}

// The font of a dialog template: a font handle is the program's own, so the
// driver makes the same font.
HFONT dialog_font(const std::string& name, int points)
{
    HDC screen = GetDC(nullptr);
    const int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, name.c_str());
}

// Whether `inner` lies inside the etched frame of a group box at `outer`
// (two pixels wide), clear of its lines.
bool within(const RECT& inner, const RECT& outer)
{
    constexpr int kFrame = 2;
    return inner.left >= outer.left + kFrame && inner.right <= outer.right - kFrame &&
           inner.top >= outer.top + kFrame && inner.bottom <= outer.bottom - kFrame;
}

void check_layout(const std::string& font_name, int points)
{
    wait_for("the program to wait for the user", idle);
    HFONT font = dialog_font(font_name, points);
    const std::vector<Child> all = children(g_main);
    std::string faults;
    for (const Child& c : all) {
        if (c.kind == "label" || c.kind == "check")
            if (const std::string fault = text_room(c, font); !fault.empty())
                faults += "\n  " + fault;
        for (const Child& g : all) {
            if (g.kind != "group" || g.w == c.w)
                continue;
            RECT overlap{};
            if (IntersectRect(&overlap, &c.r, &g.r) && !within(c.r, g.r) && !within(g.r, c.r))
                faults += "\n  " + escaped(text_of(c.w)) + " crosses the frame of " + escaped(text_of(g.w));
        }
    }
    DeleteObject(font);
    if (!faults.empty())
        throw Failure{"the layout does not fit:" + faults};
}

// What `mark` saw of a control.
std::vector<uint8_t> g_marked;

void need(const std::vector<std::string>& w, std::size_t n)
{
    if (w.size() != n)
        throw Failure{"script line '" + w[0] + "' wants " + std::to_string(n - 1) + " argument(s)"};
}

void step(const std::vector<std::string>& w)
{
    const std::string& verb = w[0];
    if (verb == "start") {
        start(w);
    } else if (verb == "window") {
        need(w, 2);
        find_window(w[1], false);
    } else if (verb == "dialog") {
        need(w, 2);
        if (g_known.empty())
            throw Failure{"a dialog line before the main window's"};
        find_window(w[1], true);
    } else if (verb == "box") {
        need(w, 6);
        HWND box = nullptr;
        wait_for("a message box", [&] { return (box = open_box()) != nullptr; });
        char caption[512] = {};
        GetWindowTextA(box, caption, sizeof caption);
        const std::string text = box_text(box);
        if (caption != w[1] || text != w[2])
            throw Failure{"the message box shows \"" + escaped(caption) + "\": \"" + escaped(text) +
                          "\", not \"" + escaped(w[1]) + "\": \"" + escaped(w[2]) + "\""};
        const bool has_cancel = shown(GetDlgItem(box, IDCANCEL));
        if (!shown(GetDlgItem(box, IDOK)) || has_cancel != (w[3] == "okcancel"))
            throw Failure{std::string("the message box has ") + (has_cancel ? "OK and Cancel" : "OK alone") +
                          ", not " + w[3]};
        const HWND owner = GetWindow(box, GW_OWNER);
        const HWND wanted = w[5] == "owned" ? g_known.front() : w[5] == "dialog" ? g_main : nullptr;
        if (owner != wanted)
            throw Failure{std::string("the message box is owned by ") +
                          (!owner                     ? "no window"
                           : owner == g_known.front() ? "the main window"
                           : owner == g_main          ? "the dialog"
                                                      : "another window") +
                          ", not " + w[5]};
        if (w[4] == "enter")
            press_enter(box);
        else
            SendNotifyMessageA(box, WM_COMMAND, w[4] == "cancel" ? IDCANCEL : IDOK, 0);
        wait_for("the message box to close", [&] { return !IsWindow(box) || !IsWindowVisible(box); }, true);
    } else if (verb == "press") {
        need(w, 2);
        wait_until_input_taken();
        const int id = std::atoi(w[1].c_str());
        if (HWND c = GetDlgItem(g_main, id))
            SendNotifyMessageA(c, BM_CLICK, 0, 0);
        else
            SendNotifyMessageA(g_main, WM_COMMAND, static_cast<WPARAM>(id), 0);
    } else if (verb == "menu") {
        need(w, 2);
        wait_until_input_taken();
        SendNotifyMessageA(g_main, WM_COMMAND, static_cast<WPARAM>(std::atoi(w[1].c_str())), 0);
    } else if (verb == "type") {
        need(w, 3);
        wait_until_input_taken();
        HWND c = control(w[1]);
        // A combo box takes typing in its edit box.
        if (HWND edit = edit_inside(c))
            c = edit;
        SendMessageA(c, EM_SETSEL, 0, -1);
        SendMessageA(c, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(w[2].c_str()));
    } else if (verb == "replace") {
        need(w, 5);
        wait_until_input_taken();
        HWND c = control(w[1]);
        const int at = std::atoi(w[2].c_str());
        SendMessageA(c, EM_SETSEL, static_cast<WPARAM>(at), at + std::atoi(w[3].c_str()));
        SendMessageA(c, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(w[4].c_str()));
    } else if (verb == "activate") {
        need(w, 1);
        SetForegroundWindow(g_main);
        wait_for("the window to come to the front", [] { return GetForegroundWindow() == g_main; });
    } else if (verb == "front") {
        need(w, 2);
        std::string seen;
        try {
            wait_for("the window " + w[1] + " to come to the front", [&] {
                HWND front = GetForegroundWindow();
                char caption[512] = {};
                GetWindowTextA(front, caption, sizeof caption);
                seen = caption;
                return ours(front) && seen == w[1];
            });
        } catch (const Failure& f) {
            throw Failure{f.what + " (in front: " + escaped(seen) + ")"};
        }
    } else if (verb == "idle") {
        wait_for("the program to wait for the user", idle);
    } else if (verb == "text") {
        need(w, 3);
        HWND c = control(w[1]);
        std::string seen;
        try {
            wait_for("control " + w[1] + " to show \"" + escaped(w[2]) + "\"",
                     [&] { return idle() && (seen = trimmed(text_of(c))) == w[2]; });
        } catch (const Failure& f) {
            throw Failure{f.what + " (it shows \"" + escaped(seen) + "\")"};
        }
    } else if (verb == "enabled") {
        need(w, 3);
        HWND c = control(w[1]);
        const bool want = w[2] == "yes";
        wait_for("control " + w[1] + " to be " + (want ? "enabled" : "disabled"),
                 [&] { return idle() && (IsWindowEnabled(c) != 0) == want; });
    } else if (verb == "checked") {
        need(w, 3);
        HWND c = control(w[1]);
        const bool want = w[2] == "yes";
        wait_for("control " + w[1] + " to be " + (want ? "marked" : "unmarked"), [&] {
            return idle() && (SendMessageA(c, BM_GETCHECK, 0, 0) == BST_CHECKED) == want;
        });
    } else if (verb == "mark") {
        need(w, 2);
        HWND c = control(w[1]);
        wait_for("the program to wait for the user", idle);
        int width = 0, height = 0;
        g_marked = pixels(c, width, height);
    } else if (verb == "repainted") {
        need(w, 2);
        HWND c = control(w[1]);
        wait_for("control " + w[1] + " to be repainted while the program is busy", [&] {
            int width = 0, height = 0;
            return pixels(c, width, height) != g_marked && busy(g_main);
        });
    } else if (verb == "answers") {
        need(w, 1);
        answers_while_busy();
    } else if (verb == "click") {
        need(w, 2);
        click(control(w[1]));
    } else if (verb == "close") {
        need(w, 1);
        PostMessageA(g_main, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (verb == "ink") {
        need(w, 2);
        ink(control(w[1]));
    } else if (verb == "layout") {
        need(w, 3);
        check_layout(w[1], std::atoi(w[2].c_str()));
    } else if (verb == "shot") {
        need(w, 2);
        wait_for("the program to wait for the user", idle);
        shot(w[1]);
    } else if (verb == "exit") {
        need(w, 2);
        wait_for("the program to end", process_ended, true);
        DWORD code = 0;
        GetExitCodeProcess(g_process.hProcess, &code);
        if (code != static_cast<DWORD>(std::atoi(w[1].c_str())))
            throw Failure{"the program ended with exit code " + std::to_string(code)};
    } else if (verb == "signal") {
        need(w, 2);
        if (!std::ofstream(w[1]))
            throw Failure{"cannot create " + w[1]};
    } else if (verb == "until") {
        need(w, 2);
        wait_for(w[1] + " to appear", [&] { return GetFileAttributesA(w[1].c_str()) != INVALID_FILE_ATTRIBUTES; },
                 true);
    } else {
        throw Failure{"unknown script line '" + verb + "'"};
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--record") {
        std::ofstream("shell-open.txt", std::ios::app) << "open " << argv[2] << "\n";
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: drive SCRIPT | drive --record ARG\n");
        return 2;
    }
    if (const char* t = std::getenv("DRIVE_TIMEOUT"))
        g_timeout_ms = static_cast<DWORD>(std::atoi(t)) * 1000;
    std::ifstream script(argv[1]);
    if (!script) {
        std::fprintf(stderr, "drive: cannot read %s\n", argv[1]);
        return 2;
    }
    std::string line;
    int number = 0;
    try {
        while (std::getline(script, line)) {
            ++number;
            const auto words = split_line(line);
            if (words.empty())
                continue;
            std::printf("drive: %s\n", line.c_str());
            std::fflush(stdout);
            step(words);
        }
    } catch (const Failure& f) {
        std::fprintf(stderr, "drive: %s line %d: %s\nOn the screen:\n%s", argv[1], number, f.what.c_str(),
                     screen_report().c_str());
        if (g_process.hProcess && !process_ended())
            TerminateProcess(g_process.hProcess, 1);
        return 1;
    }
    return 0;
}
