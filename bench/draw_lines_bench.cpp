// Redrawing a drawing of 100,000 line elements into a full-HD view must take less than a frame
// (16 ms): every display part updated (clipping, projection, the normal style), then the paint
// loop draws every element through the operation tables onto the view's target with a thin
// solid pen.
#include "engine/core/attribs.h"
#include "engine/core/device/device_tools.h"
#include "engine/core/device/view.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "platform/window/window.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

using namespace kelvo;

constexpr int width = 1920;
constexpr int height = 1080;
constexpr int lines = 100'000;

// A random walk over a world of 1920 x 1080 units: steps of up to 32 units each way.
kv_list walk_of_lines() {
    std::mt19937 gen(42);
    std::uniform_real_distribution<double> step(-32.0, 32.0);
    kv_attribs attribs{};
    attribs.bytes[KV_LINE_TYPE] = 1;
    attribs.bytes[KV_LINE_COLOR] = 9;
    attribs.bytes[KV_LINE_WIDTH] = 1;
    kv_list list = nullptr;
    kv_point p{width / 2.0, height / 2.0};
    for (int i = 0; i < lines; ++i) {
        kv_point q{std::clamp(p.x + step(gen), 0.0, width - 1.0),
                   std::clamp(p.y + step(gen), 0.0, height - 1.0)};
        const kv_point pts[2] = {p, q};
        kv_element* e = nullptr;
        elem_new(&e, KV_LINE, 1, 0, 0, 2, 0, pts, nullptr, &attribs);
        list = list_push(list, reinterpret_cast<std::uintptr_t>(e));
        p = q;
    }
    return list;
}

void BM_DrawLineElements(benchmark::State& state) {
    int argc = 1;
    char name[] = "draw_lines_bench";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    engine_globals_reset();
    engine_globals_init();
    platform::wnd::Window* window = platform::wnd::HeadlessWindow::create({width, height});
    kv_view* view = nullptr;
    view_ctx_new(view);
    dev_view_form(view, window, "/nonexistent");
    dev_view_assign(view, window);
    dev_view_matrices_set(view, {0, 0, width, height});
    dev_view_clear(view);
    kv_list list = walk_of_lines();
    // What one redraw paints, as a check that the loop draws.
    elem_list_update(list, view);
    elem_list_draw_mode(list, view, KV_DRAW_ALL);
    const QImage& surface = window->surface();
    const QRgb background = surface.pixel(0, 0);
    double painted = 0;
    for (int y = 0; y < height; y += 4)
        for (int x = 0; x < width; x += 4)
            painted += surface.pixel(x, y) != background ? 1 : 0;
    state.counters["painted_per_16_pixels"] = painted;
    // A redraw after the view changed: every display part recomputed, then painted.
    for (auto _ : state) {
        elem_list_update(list, view);
        elem_list_draw_mode(list, view, KV_DRAW_ALL);
    }
    state.SetItemsProcessed(state.iterations() * lines);
    elem_list_free(list);
    view_ctx_free(view);
    engine_globals_reset();
}
BENCHMARK(BM_DrawLineElements)->Unit(benchmark::kMillisecond);

} // namespace
