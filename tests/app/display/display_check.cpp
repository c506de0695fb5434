// Looks at a screenshot: the window's rectangle must be at least 800 x 600 pixels and show the
// colour somewhere inside it. Prints the box of those pixels as "box: <left> <top> <right>
// <bottom>", from which the display test maps the plan's world points to the screen.
//
//   velmar_display_check <png> <x> <y> <width> <height> <rrggbb>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fputs("usage: velmar_display_check <png> <x> <y> <width> <height> <rrggbb>\n", stderr);
        return 2;
    }
    const QImage shot(QString::fromLocal8Bit(argv[1]));
    if (shot.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QRect window(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                       std::atoi(argv[5]));
    bool ok = false;
    const QRgb wanted = QString::fromLatin1(argv[6]).toUInt(&ok, 16) & 0xffffffu;
    if (!ok) {
        std::fprintf(stderr, "not a colour: %s\n", argv[6]);
        return 2;
    }
    if (window.width() < 800 || window.height() < 600) {
        std::fprintf(stderr, "window of %d x %d pixels, less than 800 x 600\n", window.width(),
                     window.height());
        return 1;
    }
    const QRect area = window.intersected(shot.rect());
    const QImage pixels = shot.convertToFormat(QImage::Format_RGB32);
    long found = 0;
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            if ((row[x] & 0xffffffu) == wanted) {
                ++found;
                box |= QRect(x, y, 1, 1);
            }
    }
    std::printf("window %d,%d %dx%d: %ld pixels of #%06x\n", window.x(), window.y(), window.width(),
                window.height(), found, static_cast<unsigned>(wanted));
    if (found == 0)
        return 1;
    std::printf("box: %d %d %d %d\n", box.left(), box.top(), box.right(), box.bottom());
    return 0;
}
