// Finds a tool-bar button in a screenshot by its picture, as painted from the program's own
// resources: where every opaque pixel of the picture shows its colour and every transparent one
// shows one background colour unlike the picture's (so a button whose picture holds this one
// and more does not match). Prints the middle of the button picture as "<x> <y>"; fails unless it
// is found exactly once.
//
//   velmar_display_button <png> <command id>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/res/shell_resources.h"
#include "display_shot.h"
#include "platform/appkit/bitmaps.h"

namespace {

// The button's cell of its tool bar's picture strip; a null image for a command no bar holds.
QImage button_picture(int command) {
    for (const velmar::res::ToolBarResource& bar : velmar::res::tool_bars()) {
        int cell = 0;
        for (const platform::appkit::ToolButton& b : bar.buttons) {
            if (b.id == 0)
                continue;
            if (b.id == command)
                return platform::appkit::load_bitmap(bar.id)
                    .copy(cell * velmar::res::kToolButtonWidth, 0, velmar::res::kToolButtonWidth,
                          velmar::res::kToolButtonHeight)
                    .convertToFormat(QImage::Format_ARGB32);
            ++cell;
        }
    }
    return {};
}

bool near(QRgb a, QRgb b, int tolerance = 24) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The picture's colour laid over the face with its coverage.
QRgb over(QRgb colour, QRgb face) {
    const int a = qAlpha(colour);
    const auto mix = [a](int c, int f) { return (c * a + f * (255 - a)) / 255; };
    return qRgb(mix(qRed(colour), qRed(face)), mix(qGreen(colour), qGreen(face)),
                mix(qBlue(colour), qBlue(face)));
}

struct Pixel {
    int x, y;
    QRgb colour;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: velmar_display_button <png> <command id>\n", stderr);
        return 2;
    }
    // The pictures are painted without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    velmar::res::install_pictures();
    const QImage picture = button_picture(std::atoi(argv[2]));
    if (picture.isNull()) {
        std::fprintf(stderr, "no tool-bar button for command %s\n", argv[2]);
        return 2;
    }
    const QImage shot = display_test::read_shot(argv[1]);
    if (shot.isNull())
        return 2;
    // Partly covered pixels blend with the button face, and are compared more loosely.
    std::vector<Pixel> ink, clear, partial;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            if (qAlpha(c) == 255)
                ink.push_back({x, y, c});
            else if (qAlpha(c) == 0)
                clear.push_back({x, y, 0});
            else
                partial.push_back({x, y, c});
        }
    if (ink.empty() || clear.empty()) {
        std::fputs("the picture has no opaque or no transparent pixel\n", stderr);
        return 2;
    }
    int found = 0, at_x = 0, at_y = 0;
    for (int top = 0; top + picture.height() <= shot.height(); ++top)
        for (int left = 0; left + picture.width() <= shot.width(); ++left) {
            const auto matches = [&] {
                for (const Pixel& p : ink)
                    if (!near(shot.pixel(left + p.x, top + p.y), p.colour))
                        return false;
                // The face must set the picture off (the screen beyond the window is black).
                const QRgb face = shot.pixel(left + clear[0].x, top + clear[0].y);
                if (near(face, ink[0].colour))
                    return false;
                for (const Pixel& p : clear)
                    if (!near(shot.pixel(left + p.x, top + p.y), face))
                        return false;
                for (const Pixel& p : partial)
                    if (!near(shot.pixel(left + p.x, top + p.y), over(p.colour, face), 64))
                        return false;
                return true;
            };
            if (matches()) {
                ++found;
                at_x = left + picture.width() / 2;
                at_y = top + picture.height() / 2;
            }
        }
    if (found != 1) {
        std::fprintf(stderr, "the button picture of command %s is shown %d times\n", argv[2],
                     found);
        return 1;
    }
    std::printf("%d %d\n", at_x, at_y);
    return 0;
}
