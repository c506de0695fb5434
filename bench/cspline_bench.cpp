// Splines against their baselines in the same run:
// - update and paint of 10,000 closed filled splines of four curved segments (132 polyline
//   points each) and of 10,000 open ones into a full-HD view, against the same polylines drawn as
//   KV_POLYGON and KV_POLYLINE elements (goal: within 1.25 times);
// - building splines from kind-4 data, as the readers do (goal: 300,000 four-segment splines a
//   second, the time per segment within 1.5 times between 4 and 4,000 segments);
// - moving one control point of a 10,000-segment spline against one rebuild of its drawing
//   polyline (goal: within 1.5 times).
#include "engine/core/attribs.h"
#include "engine/core/device/device_tools.h"
#include "engine/core/device/view.h"
#include "engine/core/elem_ops.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/types/cspline.h"

#include "headless_view.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace kelvo;

constexpr int width = 1920;
constexpr int height = 1080;
constexpr int splines = 10'000;
const double QUARTER = 1.0 / (1.0 + std::cos(KV_PI / 4.0));

// Kind-4 data of n segments around a circle of radius r about (x, y): closed (n control points,
// parameters, weights) or open (n + 2 control points, n + 1 parameters, n weights).
std::vector<kv_point> ring_data(int n, double x, double y, double r, bool closed) {
    const int controls = closed ? n : n + 2;
    const double step = 2.0 * KV_PI / n;
    // Control points on the circle's tangent polygon, so the quarter weight of four segments
    // follows the circle.
    const double reach = r / std::cos(step / 2.0);
    std::vector<kv_point> data;
    for (int i = 0; i < controls; ++i)
        data.push_back(
            {x + reach * std::cos((i - 0.5) * step), y + reach * std::sin((i - 0.5) * step)});
    for (int i = 0; i < (closed ? n : n + 1); ++i)
        data.push_back({0.5, 0.0});
    const double w = 1.0 / (1.0 + std::cos(step / 2.0));
    for (int i = 0; i < n; ++i)
        data.push_back({w, 0.0});
    return data;
}

kv_attribs fill_attribs() {
    kv_attribs a{};
    a.bytes[KV_LINE_TYPE] = 1;
    a.bytes[KV_LINE_COLOR] = 9;
    a.bytes[KV_LINE_WIDTH] = 1;
    a.bytes[KV_FILL_STYLE] = 1;
    a.bytes[KV_FILL_COLOR] = 12;
    return a;
}

// The drawing polyline of a spline element.
std::vector<kv_point> polyline_of(const kv_element* e) {
    std::uint16_t n = 0;
    std::uint16_t r = 5;
    elem_get(e, nullptr, nullptr, nullptr, &n, &r, nullptr, nullptr);
    std::vector<kv_point> out(n);
    r = 5;
    elem_get(e, nullptr, nullptr, nullptr, &n, &r, out.data(), nullptr);
    return out;
}

// The view and two lists: the splines and the same polylines as KV_POLYGON (closed) or
// KV_POLYLINE (open) elements, each updated once.
struct Scene : velmar_bench::HeadlessView {
    kv_list curves = nullptr;
    kv_list baseline = nullptr;

    explicit Scene(bool closed) : HeadlessView(width, height) {
        dev_view_matrices_set(view, {0, 0, width, height});
        dev_view_clear(view);
        std::mt19937 gen(15);
        std::uniform_real_distribution<double> x(0.0, width);
        std::uniform_real_distribution<double> y(0.0, height);
        std::uniform_real_distribution<double> r(5.0, 30.0);
        const kv_attribs a = fill_attribs();
        for (int i = 0; i < splines; ++i) {
            const std::vector<kv_point> data = ring_data(4, x(gen), y(gen), r(gen), closed);
            kv_element* e = nullptr;
            elem_new(&e, KV_CSPLINE, 1, 0, 0, 4, closed ? 4 : static_cast<std::uint16_t>(-4),
                     data.data(), nullptr, &a);
            curves = list_push(curves, reinterpret_cast<std::uintptr_t>(e));
            const std::vector<kv_point> line = polyline_of(e);
            kv_element* b = nullptr;
            elem_new(&b, closed ? KV_POLYGON : KV_POLYLINE, 1, 0, 0,
                     static_cast<std::uint16_t>(line.size()), 0, line.data(), nullptr, &a);
            baseline = list_push(baseline, reinterpret_cast<std::uintptr_t>(b));
        }
        elem_list_update(curves, view);
        elem_list_update(baseline, view);
    }
    ~Scene() {
        elem_list_free(curves);
        elem_list_free(baseline);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
};

void draw(benchmark::State& state, bool closed, bool splines_not_baseline) {
    Scene scene(closed);
    kv_list list = splines_not_baseline ? scene.curves : scene.baseline;
    for (auto _ : state) {
        elem_list_update(list, scene.view);
        dev_elements_draw(scene.view, list, KV_DRAW_ALL);
    }
    state.SetItemsProcessed(state.iterations() * splines);
}

void BM_ClosedSplines(benchmark::State& state) {
    draw(state, true, true);
}
void BM_ClosedSplinesAsPolygons(benchmark::State& state) {
    draw(state, true, false);
}
void BM_OpenSplines(benchmark::State& state) {
    draw(state, false, true);
}
void BM_OpenSplinesAsPolylines(benchmark::State& state) {
    draw(state, false, false);
}
BENCHMARK(BM_ClosedSplines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClosedSplinesAsPolygons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSplines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSplinesAsPolylines)->Unit(benchmark::kMillisecond);

// Building from kind-4 data through the type's creating row; items are segments.
void BM_BuildFromKind4(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<kv_point> data = ring_data(n, 500, 500, 100, true);
    const kv_prim_column& rows = prim_ops(KV_CSPLINE);
    for (auto _ : state) {
        void* p = nullptr;
        rows.prim_new(&p, nullptr, static_cast<std::uint16_t>(n), 4, data.data(), nullptr);
        benchmark::DoNotOptimize(p);
        rows.prim_free(p);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["splines_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BuildFromKind4)->Arg(4)->Arg(4000);

// One control point of a 10,000-segment spline moved, and the polyline rebuilt alone.
struct LongSpline {
    void* p = nullptr;
    LongSpline() {
        const std::vector<kv_point> data = ring_data(10'000, 5000, 5000, 4000, true);
        prim_ops(KV_CSPLINE).prim_new(&p, nullptr, 10'000, 4, data.data(), nullptr);
    }
    ~LongSpline() { prim_ops(KV_CSPLINE).prim_free(p); }
    LongSpline(const LongSpline&) = delete;
    LongSpline& operator=(const LongSpline&) = delete;
};

void BM_MoveOneControlPoint(benchmark::State& state) {
    LongSpline s;
    kv_list points = prim_ops(KV_CSPLINE).prim_points(s.p, nullptr);
    // The list holds the control points last to first: one in the middle.
    kv_list node = points;
    for (int i = 0; i < 5000; ++i)
        node = list_next(node);
    auto* control = reinterpret_cast<kv_point*>(list_value(node));
    kv_list moved = list_push(nullptr, list_value(node));
    double dx = 0.5;
    for (auto _ : state) {
        control->x += dx;
        dx = -dx;
        prim_ops(KV_CSPLINE).prim_points_moved(&s.p, moved);
    }
    list_free(moved);
    list_free(points);
}
BENCHMARK(BM_MoveOneControlPoint)->Unit(benchmark::kMicrosecond);

void BM_PolylineBuild(benchmark::State& state) {
    LongSpline s;
    for (auto _ : state)
        cspline_polyline_build(s.p);
}
BENCHMARK(BM_PolylineBuild)->Unit(benchmark::kMicrosecond);

} // namespace
