// Build tool: writes the program's icon as a PNG file of the given size.
// The icon has no text, so it paints without a display.
#include <cstdio>
#include <cstdlib>

#include <QString>

#include "gui/app_icon.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.png SIZE\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size <= 0 || !tavrik::gui::draw_app_icon(size).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
