// Build tool: writes a program's icon (tavrik or sondel) as a PNG file of
// the given size. The icons have no text, so they paint without a display.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QString>

#include "gui/app_icon.h"
#include "gui/sondel/sondel_icon.h"

int main(int argc, char** argv)
{
    if (argc != 4 || (std::strcmp(argv[1], "tavrik") != 0 && std::strcmp(argv[1], "sondel") != 0)) {
        std::fprintf(stderr, "usage: make_icon tavrik|sondel OUTPUT.png SIZE\n");
        return 2;
    }
    const int size = std::atoi(argv[3]);
    const bool sondel = std::strcmp(argv[1], "sondel") == 0;
    const QImage icon = size <= 0 ? QImage()
                        : sondel  ? tavrik::gui::draw_sondel_icon(size)
                                  : tavrik::gui::draw_app_icon(size);
    if (icon.isNull() || !icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
