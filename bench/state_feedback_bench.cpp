// The cost of one pointer motion of the input state machine on a full-HD view over 10,000 and
// 1,000,000 lines, with the crosshair on: a rubber line, a 100-point polyline band and an
// ellipse band. Without snapping (pick type 0) a motion must not depend on the drawing's size
// and should cost at most about three times the drawing layer drawing that band and crosshair
// twice; with the default pick type it should cost little more than the one snap search
// (pick_next_point) it makes.
#include "state_bench_support.h"

#include "engine/view/pick_hit.h"

#include <array>
#include <vector>

namespace {

using namespace state_bench;

void motion_bench(benchmark::State& s, int kind, int points, std::uint32_t pick_type) {
    Scene scene(s.range(0));
    pick_set_type(scene.drawing, 0, 0xFFFFFFFFu);
    pick_set_type(scene.drawing, 1, pick_type);
    scene.start(kind, points);
    scene.motions(s);
    s.SetComplexityN(s.range(0));
}

void BM_MotionLine(benchmark::State& s) {
    motion_bench(s, KV_KIND_LINE, 1, 0);
}
void BM_MotionPolyline100(benchmark::State& s) {
    motion_bench(s, KV_KIND_POLYLINE, 100, 0);
}
void BM_MotionEllipse(benchmark::State& s) {
    motion_bench(s, KV_KIND_ELLIPSE, 1, 0);
}
// With the default pick type (grid and vertices): one snap search per motion.
void BM_MotionLineDefaultPickType(benchmark::State& s) {
    motion_bench(s, KV_KIND_LINE, 1, KV_PICK_TYPE_DEFAULT);
}
BENCHMARK(BM_MotionLine)->Arg(10'000)->Arg(1'000'000);
BENCHMARK(BM_MotionPolyline100)->Arg(10'000)->Arg(1'000'000);
BENCHMARK(BM_MotionEllipse)->Arg(10'000)->Arg(1'000'000);
BENCHMARK(BM_MotionLineDefaultPickType)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// The snap search alone at the same points.
void BM_PickNextPoint(benchmark::State& s) {
    Scene scene(s.range(0));
    const std::array<kv_device_point, 2> at = {kv_device_point{900, 600}, {1300, 800}};
    std::size_t i = 0;
    for (auto _ : s) {
        kv_device_point d = at[i];
        kv_point w{};
        benchmark::DoNotOptimize(pick_next_point(scene.drawing, &d, &w));
        i ^= 1;
    }
}
BENCHMARK(BM_PickNextPoint)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// The drawing layer alone: the band and the crosshair drawn twice in not-xor on the window's
// context (away and back), as a motion does.
void draw_bench(benchmark::State& s, int kind) {
    Scene scene(10);
    gdi::Dc* dc = scene.window->dc();
    std::vector<gdi::Point> polyline(100);
    for (int i = 0; i < 100; ++i)
        polyline[static_cast<std::size_t>(i)] = {100 + 17 * i % 1700, 100 + 7 * i % 900};
    const std::array<gdi::Point, 2> at = {gdi::Point{900, 600}, {1300, 800}};
    std::size_t i = 0;
    for (auto _ : s) {
        const gdi::Point p = at[i];
        i ^= 1;
        const int rop = gdi::set_rop2(dc, gdi::RopNotXor);
        for (int twice = 0; twice < 2; ++twice) {
            gdi::move_to(dc, 0, p.y);
            gdi::line_to(dc, width, p.y);
            gdi::move_to(dc, p.x, 0);
            gdi::line_to(dc, p.x, height);
            if (kind == KV_KIND_LINE) {
                gdi::move_to(dc, 100, 100);
                gdi::line_to(dc, p.x, p.y);
            } else if (kind == KV_KIND_ELLIPSE) {
                gdi::ellipse(dc, 100, 100, p.x, p.y);
            } else {
                polyline.back() = p;
                gdi::polyline(dc, polyline);
            }
        }
        gdi::set_rop2(dc, rop);
    }
}
void BM_DrawLineBandTwice(benchmark::State& s) {
    draw_bench(s, KV_KIND_LINE);
}
void BM_DrawPolylineBandTwice(benchmark::State& s) {
    draw_bench(s, KV_KIND_POLYLINE);
}
void BM_DrawEllipseBandTwice(benchmark::State& s) {
    draw_bench(s, KV_KIND_ELLIPSE);
}
BENCHMARK(BM_DrawLineBandTwice);
BENCHMARK(BM_DrawPolylineBandTwice);
BENCHMARK(BM_DrawEllipseBandTwice);

} // namespace
