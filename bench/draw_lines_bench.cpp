// Redrawing a drawing of 100,000 line elements into a full-HD view must take less than a frame
// (16 ms), measured beside the redraw of a realistic converted drawing: every display part updated
// (clipping, projection, the normal style), then the device layer draws the list
// (dev_elements_draw, as a redraw of the drawing does): the paint loop takes every element through
// the operation tables onto the view's target with a thin solid pen.
#include "engine/core/attribs.h"
#include "engine/core/device/device_tools.h"
#include "engine/core/device/view.h"
#include "engine/core/drawing.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/core/klv_file.h"
#include "headless_view.h"
#include "platform/gdi/gdi.h"
#include "realistic_drawing.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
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

// The bench window and view over a list of elements that fills the view, each updated once.
struct Scene : velmar_bench::HeadlessView {
    kv_list list = nullptr;
    kv_drawing* drawing = nullptr;

    // The walk of `lines` line elements in a world of the view's pixels.
    Scene() : HeadlessView(width, height) {
        dev_view_matrices_set(view, {0, 0, width, height});
        dev_view_clear(view);
        list = walk_of_lines();
        elem_list_update(list, view);
    }
    // The realistic drawing of that many entities, loaded from its binary file (made before the
    // Qt application exists).
    explicit Scene(std::int64_t entities) : Scene(velmar_bench::realistic_klv(entities, 1)) {}
    ~Scene() {
        if (drawing != nullptr)
            drawing_free(drawing);
        else
            elem_list_free(list);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

private:
    explicit Scene(const std::filesystem::path& path) : HeadlessView(width, height) {
        drawing = drawing_new();
        if (drawing_read(drawing, path.parent_path().c_str(), path.filename().c_str()) != 1)
            std::abort();
        list = drawing->elements;
        dev_view_matrices_set(view, drawing->head.bounds);
        dev_view_clear(view);
        elem_list_update(list, view);
    }
};

// A redraw of the realistic drawing of 100,000 DXF entities converted (realistic_drawing.h),
// fitted into the view, beside the byte-reading floor of its binary file. These run first: the
// drawing is made in a child process, before any Qt application exists.
constexpr std::int64_t kRealistic = 100'000;

void BM_ReadFloorRealistic(benchmark::State& state) {
    velmar_bench::read_floor(state, velmar_bench::realistic_klv(kRealistic, 1));
}
BENCHMARK(BM_ReadFloorRealistic)->Unit(benchmark::kMillisecond);

// Bytes per second of the drawing's binary file and nanoseconds per element it holds.
void report_realistic(benchmark::State& state, std::int64_t entities) {
    velmar_bench::report_rate(state,
                              static_cast<std::int64_t>(std::filesystem::file_size(
                                  velmar_bench::realistic_klv(entities, 1))),
                              velmar_bench::realistic_klv_elements(entities));
}

// One redraw: every display part updated, then the list painted.
void redraw(const Scene& scene) {
    elem_list_update(scene.list, scene.view);
    dev_elements_draw(scene.view, scene.list, KV_DRAW_ALL);
}

// The drawings of 100,000 and of 1,000,000 entities.
void BM_DrawRealistic(benchmark::State& state) {
    Scene scene(state.range(0));
    for (auto _ : state)
        redraw(scene);
    report_realistic(state, state.range(0));
}
BENCHMARK(BM_DrawRealistic)->Arg(kRealistic)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The same redraw after one redraw at this scale: the device fonts, the widths of the texts and
// their stamps are made (what a scroll or a window change redraws with).
void BM_DrawRealisticAgain(benchmark::State& state) {
    Scene scene(state.range(0));
    redraw(scene);
    for (auto _ : state)
        redraw(scene);
    report_realistic(state, state.range(0));
}
BENCHMARK(BM_DrawRealisticAgain)->Arg(kRealistic)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The redraw with nothing kept of the texts drawn before (what a zoom to a new scale redraws
// with): the cache of device fonts emptied before each.
void BM_DrawRealisticFontsAfresh(benchmark::State& state) {
    Scene scene(kRealistic);
    const std::size_t capacity = platform::gdi::font_cache_capacity();
    for (auto _ : state) {
        platform::gdi::font_cache_set_capacity(0);
        platform::gdi::font_cache_set_capacity(capacity);
        redraw(scene);
    }
    report_realistic(state, kRealistic);
}
BENCHMARK(BM_DrawRealisticFontsAfresh)->Unit(benchmark::kMillisecond);

void BM_DrawLineElements(benchmark::State& state) {
    Scene scene;
    kv_view* view = scene.view;
    kv_list list = scene.list;
    // What one redraw paints, as a check that the loop draws.
    dev_elements_draw(view, list, KV_DRAW_ALL);
    const QImage& surface = scene.window->surface();
    const QRgb background = surface.pixel(0, 0);
    double painted = 0;
    for (int y = 0; y < height; y += 4)
        for (int x = 0; x < width; x += 4)
            painted += surface.pixel(x, y) != background ? 1 : 0;
    state.counters["painted_per_16_pixels"] = painted;
    // A redraw after the view changed: every display part recomputed, then painted.
    for (auto _ : state) {
        elem_list_update(list, view);
        dev_elements_draw(view, list, KV_DRAW_ALL);
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_DrawLineElements)->Unit(benchmark::kMillisecond);

// The two halves of a redraw on their own: the update of every display part, and the paint loop.
void BM_UpdateLineElements(benchmark::State& state) {
    Scene scene;
    for (auto _ : state)
        elem_list_update(scene.list, scene.view);
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_UpdateLineElements)->Unit(benchmark::kMillisecond);

void BM_PaintLineElements(benchmark::State& state) {
    Scene scene;
    for (auto _ : state)
        dev_elements_draw(scene.view, scene.list, KV_DRAW_ALL);
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_PaintLineElements)->Unit(benchmark::kMillisecond);

} // namespace
