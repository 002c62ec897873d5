#include "win32/decoration_bitmaps.h"

#include <vector>

#include "tavrik/resources/ids.h"

namespace tavrik::win32 {

namespace {

// Two rows of one hue, the top row darker, as the Qt view draws them.
constexpr COLORREF kDark = RGB(0x1d, 0x4e, 0x89);
constexpr COLORREF kLight = RGB(0x5b, 0x8f, 0xc9);
constexpr COLORREF kOther = RGB(0x80, 0x80, 0x80);

COLORREF pixel(int bitmap_id, int x, int y, int width, int height)
{
    if (bitmap_id != id::kBitmapLine && bitmap_id != id::kBitmapDot)
        return kOther;
    // A dot leaves its right column clear, so that a row of dots reads as
    // a dotted continuation of the line.
    if (bitmap_id == id::kBitmapDot && width > 1 && x == width - 1)
        return GetSysColor(COLOR_BTNFACE);
    return y < (height + 1) / 2 ? kDark : kLight;
}

} // namespace

HBITMAP decoration_bitmap(int bitmap_id, int width, int height)
{
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel(dc, x, y, pixel(bitmap_id, x, y, width, height));
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

} // namespace tavrik::win32
