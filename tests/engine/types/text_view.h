// A view on a headless window for the text, grid and superline tests: the built-in colours, a
// chosen world-to-device matrix (k pixels per world unit, y up, world origin at a device
// point), and the test vector fonts in font slots 5 (strokes) and 6 (filled).
#pragma once

#include "../core/device/device_test.h"
#include "engine/core/vfont.h"
#include "temp_dir.h"

namespace text_view {

using namespace kelvo;
namespace gdi = platform::gdi;

inline constexpr int STROKE_FONT = 5;
inline constexpr int FILLED_FONT = 6;
inline constexpr int DEVICE_FONT = 1; // no vector font in its slot

class TypeView : public device_test::ViewTest {
protected:
    void SetUp() override {
        width = 400;
        height = 300;
        ViewTest::SetUp();
        form();
        kv_font_slots* slots = nullptr;
        engine_font_table_get(slots);
        const std::string dir = velmar_test::fixture("types").string();
        ASSERT_GT(vfont_read_asc((*slots)[STROKE_FONT], dir, "vtest.txt"), 0);
        ASSERT_GT(vfont_read_asc((*slots)[FILLED_FONT], dir, "vfill.txt"), 0);
        map(4.0, 200, 150);
    }

    // world (x, y) -> device (ox + k x, oy - k y)
    void map(double k, int ox, int oy) {
        view->matrix = {k, 0.0, static_cast<double>(ox), 0.0, -k, static_cast<double>(oy)};
        geo_matrix_invert(view->matrix, view->inverse);
        view->current = &view->matrix;
    }

    gdi::Dc* dc() {
        wnd::Window* w = nullptr;
        return dev_dc_get(view, w);
    }

    // Fills the target with white.
    void clear() {
        gdi::Brush* white = gdi::brush_create_solid(WHITE);
        gdi::fill_rect(dc(), {0, 0, width, height}, white);
        gdi::object_delete(white);
    }

    // Pixels that are not white inside the device box [x0, x1) x [y0, y1).
    int inked(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (x >= 0 && y >= 0 && x < width && y < height && at(x, y) != WHITE)
                    ++n;
        return n;
    }
    // The same for a world box.
    int inked_world(double x0, double y0, double x1, double y1) {
        kv_device_point a = geo_point_to_device({x0, y1}, view->matrix);
        kv_device_point b = geo_point_to_device({x1, y0}, view->matrix);
        return inked(a.x, a.y, b.x, b.y);
    }

    static constexpr gdi::Color WHITE = gdi::rgb(255, 255, 255);
};

} // namespace text_view
