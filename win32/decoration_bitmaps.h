// The pictures of the decoration bitmaps (the line 119 and the dot 149),
// drawn at the size the resource table gives in pixels.
#pragma once

#include <windows.h>

namespace tavrik::win32 {

// A new bitmap compatible with the screen; the caller deletes it.
HBITMAP decoration_bitmap(int bitmap_id, int width, int height);

} // namespace tavrik::win32
