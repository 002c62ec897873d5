#include "win32/busy_messages.h"

namespace tavrik::win32 {

namespace {

// The handle the property holds: any value but null.
HANDLE busy_value() { return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(1)); }

bool is_mouse_button_or_wheel(UINT message) { return message >= WM_LBUTTONDOWN && message <= WM_MOUSELAST; }

// A click on the frame: on the caption (a move) and on the minimise button
// the system handles it; the menu bar, the system menu and the close box
// take nothing.
bool is_frame_click_to_drop(const MSG& msg)
{
    if (msg.message < WM_NCLBUTTONDOWN || msg.message > WM_NCXBUTTONDBLCLK || msg.message == WM_NCLBUTTONUP)
        return false;
    return msg.message != WM_NCLBUTTONDOWN || (msg.wParam != HTCAPTION && msg.wParam != HTMINBUTTON);
}

bool drops_while_busy(const MSG& msg)
{
    return (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) || is_mouse_button_or_wheel(msg.message) ||
           is_frame_click_to_drop(msg);
}

} // namespace

void mark_busy(HWND window, bool busy)
{
    if (busy)
        SetPropA(window, kBusyProperty, busy_value());
    else
        RemovePropA(window, kBusyProperty);
}

void pump_messages_while_busy()
{
    // PeekMessage also delivers what other threads send to the windows (a
    // program asking whether this one still answers) before it returns a
    // posted message.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Meant for the loop that runs when the command has ended.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (!drops_while_busy(msg))
            DispatchMessageA(&msg);
    }
}

} // namespace tavrik::win32
