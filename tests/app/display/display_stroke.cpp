// Looks at a screenshot taken after a line was drawn with the mouse: the line's pixels must be
// there, and the rubber band's pixels gone.
//
//   velmar_display_stroke <png> <x1> <y1> <x2> <y2> <bx1> <by1> <bx2> <by2> <rrggbb>
//
// The line from (x1, y1) to (x2, y2) must show ink (pixels neither white nor the plan's colour)
// on at least a fifth of its length: the line type may be dashed. The segments from (x1, y1) to
// (bx1, by1) and from (x2, y2) to (bx2, by2), where the band was drawn or must not have been,
// must show none past their first 8 pixels.
//
//   velmar_display_stroke <png> <rrggbb> line|gone <x1> <y1> <x2> <y2> [line|gone ...]
//
// After a line was moved, deleted or brought back: each segment must show ink on at least a
// fifth of its length (line), or none at all (gone).
#include "display_shot.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QImage pixels;
QRgb plan = 0;

bool ink(int x, int y) {
    if (!pixels.rect().contains(x, y))
        return false;
    const QRgb c = pixels.pixel(x, y) & 0xffffffu;
    return c != 0xffffffu && c != plan;
}

// Counts the ink pixels along the segment, leaving out its first skip pixels; n gets the number
// of pixels looked at.
int ink_along(int x1, int y1, int x2, int y2, int skip, int& n) {
    const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    int found = 0;
    n = 0;
    for (int i = skip; i <= steps; ++i) {
        const double t = steps == 0 ? 0.0 : double(i) / steps;
        const int x = static_cast<int>(std::lround(x1 + t * (x2 - x1)));
        const int y = static_cast<int>(std::lround(y1 + t * (y2 - y1)));
        ++n;
        if (ink(x, y))
            ++found;
    }
    return found;
}

// The segments of the second form, from argv[3] on; 2 for a malformed list.
int segments(int argc, char** argv) {
    int result = 0;
    for (int i = 3; i < argc; i += 5) {
        const bool line = std::strcmp(argv[i], "line") == 0;
        if ((!line && std::strcmp(argv[i], "gone") != 0) || i + 4 >= argc) {
            std::fprintf(stderr, "not a segment: %s\n", argv[i]);
            return 2;
        }
        int v[4];
        for (int k = 0; k < 4; ++k)
            v[k] = std::atoi(argv[i + 1 + k]);
        int n = 0;
        const int found = ink_along(v[0], v[1], v[2], v[3], 0, n);
        std::printf("%s %d,%d-%d,%d: %d of %d pixels inked\n", argv[i], v[0], v[1], v[2], v[3],
                    found, n);
        if (line ? found * 5 < n : found != 0) {
            std::fprintf(stderr, line ? "no line there\n" : "line pixels left\n");
            result = 1;
        }
    }
    return result;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 8 && (std::strcmp(argv[3], "line") == 0 || std::strcmp(argv[3], "gone") == 0)) {
        pixels = display_test::read_shot(argv[1]);
        if (pixels.isNull())
            return 1;
        if (!display_test::read_colour(argv[2], plan))
            return 2;
        return segments(argc, argv);
    }
    if (argc != 11) {
        std::fputs("usage: velmar_display_stroke <png> <x1> <y1> <x2> <y2> <bx1> <by1> <bx2> <by2> "
                   "<rrggbb>\n",
                   stderr);
        return 2;
    }
    pixels = display_test::read_shot(argv[1]);
    if (pixels.isNull())
        return 1;
    int v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = std::atoi(argv[2 + i]);
    if (!display_test::read_colour(argv[10], plan))
        return 2;
    int n = 0;
    const int line = ink_along(v[0], v[1], v[2], v[3], 0, n);
    std::printf("line: %d of %d pixels inked\n", line, n);
    if (line * 5 < n) {
        std::fputs("no line between the two clicks\n", stderr);
        return 1;
    }
    const int band1 = ink_along(v[0], v[1], v[4], v[5], 8, n);
    const int band2 = ink_along(v[2], v[3], v[6], v[7], 8, n);
    std::printf("band: %d and %d pixels inked\n", band1, band2);
    if (band1 != 0 || band2 != 0) {
        std::fputs("rubber band pixels left\n", stderr);
        return 1;
    }
    return 0;
}
