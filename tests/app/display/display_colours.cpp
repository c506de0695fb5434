// Looks at a screenshot for pixels of given colours inside a rectangle: each colour must cover
// at least the given number of pixels there.
//
//   velmar_display_colours <png> <x> <y> <width> <height> <least> <rrggbb>...
#include "display_shot.h"

#include <QRect>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 8) {
        std::fputs("usage: velmar_display_colours <png> <x> <y> <width> <height> <least> "
                   "<rrggbb>...\n",
                   stderr);
        return 2;
    }
    const QImage pixels = display_test::read_shot(argv[1]);
    if (pixels.isNull())
        return 1;
    const QRect area =
        QRect(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]))
            .intersected(pixels.rect());
    const int least = std::atoi(argv[6]);
    int result = 0;
    for (int a = 7; a < argc; ++a) {
        QRgb wanted = 0;
        if (!display_test::read_colour(argv[a], wanted))
            return 2;
        int found = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if ((pixels.pixel(x, y) & 0xffffffu) == wanted)
                    ++found;
        std::printf("%06x: %d pixels\n", static_cast<unsigned>(wanted), found);
        if (found < least) {
            std::fprintf(stderr, "fewer than %d pixels of %06x\n", least,
                         static_cast<unsigned>(wanted));
            result = 1;
        }
    }
    return result;
}
