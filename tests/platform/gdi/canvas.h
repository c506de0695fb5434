// A memory device context on an RGB32 bitmap, with pixel probes, for the drawing layer's tests.
#pragma once

#include "platform/gdi/gdi.h"

#include <QGuiApplication>

#include <cstdint>
#include <random>

namespace gdi_test {

namespace gdi = platform::gdi;

class Canvas {
public:
    Canvas(int width, int height, gdi::Color fill = gdi::rgb(255, 255, 255)) {
        bitmap_ = gdi::bitmap_create(width, height);
        dc_ = gdi::dc_create_memory();
        gdi::select_object(dc_, bitmap_);
        clear(fill);
    }
    ~Canvas() {
        gdi::dc_delete(dc_);
        gdi::object_delete(bitmap_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    gdi::Dc* dc() const { return dc_; }
    QImage& image() { return bitmap_->image; }
    int width() const { return bitmap_->size.cx; }
    int height() const { return bitmap_->size.cy; }

    void clear(gdi::Color c) {
        bitmap_->image.fill(0xff000000u |
                            qRgb(gdi::color_red(c), gdi::color_green(c), gdi::color_blue(c)));
    }
    // Pixels of a fixed pseudo-random picture.
    void randomise(unsigned seed) {
        std::mt19937 gen(seed);
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                bitmap_->image.setPixel(x, y, 0xff000000u | (gen() & 0xffffffu));
    }
    gdi::Color at(int x, int y) const {
        const QRgb p = bitmap_->image.pixel(x, y);
        return gdi::rgb(qRed(p), qGreen(p), qBlue(p));
    }
    // Number of pixels of the given colour.
    int count(gdi::Color c) const {
        int n = 0;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                n += at(x, y) == c ? 1 : 0;
        return n;
    }

private:
    gdi::Bitmap* bitmap_ = nullptr;
    gdi::Dc* dc_ = nullptr;
};

inline constexpr gdi::Color white = gdi::rgb(255, 255, 255);
inline constexpr gdi::Color black = gdi::rgb(0, 0, 0);
inline constexpr gdi::Color red = gdi::rgb(255, 0, 0);
inline constexpr gdi::Color blue = gdi::rgb(0, 0, 255);

// A colour as 0xRRGGBB, as QImage pixels hold it.
inline unsigned rgb_of(gdi::Color c) {
    return static_cast<unsigned>((gdi::color_red(c) << 16) | (gdi::color_green(c) << 8) |
                                 gdi::color_blue(c));
}

// The Qt application the font tests need (kept for the whole test program).
inline void ensure_gui() {
    if (QCoreApplication::instance() != nullptr)
        return;
    static int argc = 1;
    static char name[] = "platform_gdi_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

} // namespace gdi_test
