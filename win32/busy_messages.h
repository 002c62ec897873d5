// A window's messages while one of its commands runs. The window carries
// the property kBusyProperty meanwhile, which other programs can read: the
// Wine tests' driver tells a busy program from one waiting for the user by
// it, since both answer messages. The command's repaints call
// pump_messages_while_busy: what the system and other programs send or
// post (painting, timers, their messages to the windows) is handled at once,
// while the user's clicks, keys and wheel turns are dropped, never held
// until the command has ended. The caption still moves a window and its
// button still minimises it.
#pragma once

#include <windows.h>

namespace tavrik::win32 {

inline constexpr char kBusyProperty[] = "tavrik-busy";

// Sets or removes the property on `window`.
void mark_busy(HWND window, bool busy);

// Handles the messages waiting for this thread's windows, dropping the
// user's input; returns when none is left.
void pump_messages_while_busy();

} // namespace tavrik::win32
