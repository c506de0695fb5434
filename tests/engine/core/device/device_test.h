// A view bound to a headless window for the device layer's tests, with pixel probes.
#pragma once

#include "engine/core/device/device_tools.h"
#include "engine/core/device/view.h"
#include "engine/core/engine_globals.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <string>

namespace device_test {

using namespace kelvo;
namespace gdi = platform::gdi;
namespace wnd = platform::wnd;

// The Qt application (fonts need one), kept for the whole test program.
inline void ensure_app() {
    if (QCoreApplication::instance() != nullptr)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "engine_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

inline gdi::Color pixel(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return gdi::rgb(qRed(p), qGreen(p), qBlue(p));
}

inline gdi::Color pixel(const gdi::Dc* dc, int x, int y) {
    return pixel(*gdi::dc_image(dc), x, y);
}

// A clean engine and a view on a headless window of the given size.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensure_app();
        engine_globals_reset();
        ASSERT_EQ(engine_globals_init(), 0);
        window = wnd::HeadlessWindow::create({width, height});
        ASSERT_EQ(view_ctx_new(view), 1);
    }
    void TearDown() override {
        view_ctx_free(view);
        engine_globals_reset();
    }
    // Forms the view on the window with colours from the folder and assigns it.
    void form(const std::string& color_dir = "/nonexistent") {
        ASSERT_EQ(dev_view_form(view, window, color_dir), 1);
        ASSERT_EQ(dev_view_assign(view, window), 1);
    }
    gdi::Color at(int x, int y) const { return pixel(window->surface(), x, y); }

    int width = 64;
    int height = 48;
    wnd::Window* window = nullptr;
    kv_view* view = nullptr;
};

} // namespace device_test
