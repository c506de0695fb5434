// Scales against the same picture made of plain elements: 1,000 straight scales of 101 ticks
// and 11 labels each (about 100,000 segments) updated and painted into a full-HD view, next to
// the same segments as line elements, and those lines with the labels as text elements. A scale
// should cost at most 1.3 times its segments as lines, and at most 1.2 times lines and texts.
#include "engine/core/attribs.h"
#include "engine/core/device/device_tools.h"
#include "engine/core/device/view.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/types/scale.h"

#include "headless_view.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace kelvo;

constexpr int width = 1920;
constexpr int height = 1080;
constexpr int scales = 1000;
constexpr int ticks = 101;
constexpr int labels = 11;

kv_attribs attribs() {
    kv_attribs a{};
    a.bytes[KV_LINE_TYPE] = 1;
    a.bytes[KV_LINE_WIDTH] = 1;
    a.bytes[KV_LINE_COLOR] = 9;
    a.bytes[KV_TEXT_COLOR] = 12;
    a.bytes[KV_TEXT_SIZE] = 60; // 6 pixels
    a.bytes[KV_TEXT_FONT] = 1;
    return a;
}

// Scale i: from (x, y) 150 pixels to the right, 0..100 in steps of 10 with 10 subdivisions.
kv_point start_of(int i) {
    return {10.0 + (i % 10) * 190.0, 8.0 + (i / 10) * 10.7};
}

enum class picture { scales, unlabelled_scales, lines, lines_and_texts };

kv_list build(picture what) {
    const kv_attribs a = attribs();
    kv_list list = nullptr;
    auto add = [&](kv_element* e) { list = list_push(list, reinterpret_cast<std::uintptr_t>(e)); };
    for (int i = 0; i < scales; ++i) {
        const kv_point p0 = start_of(i);
        // Label width 2: the last label does not fit, so none is shown.
        const double label_width = what == picture::unlabelled_scales ? 2 : 3;
        const kv_point q[10] = {p0,     {p0.x + 150, p0.y}, {0, 0}, {0, 0},   {0, 0},
                                {1, 0}, {10, label_width},  {0, 1}, {100, 0}, {10, 0}};
        kv_element* scale = nullptr;
        elem_new(&scale, KV_SCALE, 1, 0, 0, 0, 0, q, nullptr, &a);
        if (what == picture::scales || what == picture::unlabelled_scales) {
            add(scale);
            continue;
        }
        // The same segments and labels as plain elements.
        const auto& s = *static_cast<const kv_scale_prim*>(scale->prim);
        for (int t = 0; t < ticks; ++t) {
            const kv_point pos{p0.x + t * s.p[2].x, p0.y + t * s.p[2].y};
            const double f = t % 10 == 0 ? 2.0 : 1.0;
            const kv_point seg[2] = {pos, {pos.x + f * s.minor.dx, pos.y + f * s.minor.dy}};
            kv_element* line = nullptr;
            elem_new(&line, KV_LINE, 1, 0, 0, 2, 0, seg, nullptr, &a);
            add(line);
        }
        kv_element* axis = nullptr;
        elem_new(&axis, KV_LINE, 1, 0, 0, 2, 0, s.p, nullptr, &a);
        add(axis);
        if (what == picture::lines_and_texts) {
            for (int l = 0; l < labels; ++l) {
                const std::string text = std::to_string(l * 10);
                const double place[6] = {
                    p0.x + l * 15.0 + s.label.dx, p0.y + s.label.dy, 0.0, 1.0, 11.0, 0.0};
                kv_element* label = nullptr;
                elem_new(&label, KV_TEXT, 1, 0, 0, 3, static_cast<std::uint16_t>(text.size()),
                         place, text.c_str(), &a);
                add(label);
            }
        }
        elem_free(scale);
    }
    return list;
}

struct Scene : velmar_bench::HeadlessView {
    kv_list list = nullptr;

    explicit Scene(picture what) : HeadlessView(width, height) {
        dev_view_matrices_set(view, {0, 0, width, height});
        dev_view_clear(view);
        list = build(what);
    }
    ~Scene() { elem_list_free(list); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
};

void redraw(benchmark::State& state, picture what) {
    Scene scene(what);
    for (auto _ : state) {
        elem_list_update(scene.list, scene.view);
        dev_elements_draw(scene.view, scene.list, KV_DRAW_ALL);
    }
    state.SetItemsProcessed(state.iterations() * scales);
}

void BM_Scales(benchmark::State& state) {
    redraw(state, picture::scales);
}
void BM_ScalesWithoutLabels(benchmark::State& state) {
    redraw(state, picture::unlabelled_scales);
}
void BM_ScaleSegmentsAsLines(benchmark::State& state) {
    redraw(state, picture::lines);
}
void BM_ScaleSegmentsAsLinesAndLabelsAsTexts(benchmark::State& state) {
    redraw(state, picture::lines_and_texts);
}
BENCHMARK(BM_Scales)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScalesWithoutLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleSegmentsAsLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleSegmentsAsLinesAndLabelsAsTexts)->Unit(benchmark::kMillisecond);

} // namespace
