// Redrawing a picture of 100,000 lines into a full-HD memory bitmap must take less than a frame
// (16 ms): line_to with a thin pen, end points a few pixels to a few dozen pixels apart.
#include "platform/gdi/gdi.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

namespace gdi = platform::gdi;

constexpr int width = 1920;
constexpr int height = 1080;
constexpr int lines = 100'000;

// A random walk over the bitmap: steps of up to 32 pixels each way, kept on the bitmap.
std::vector<gdi::Point> walk() {
    std::mt19937 gen(42);
    std::uniform_int_distribution<int> step(-32, 32);
    std::vector<gdi::Point> pts;
    gdi::Point p{width / 2, height / 2};
    for (int i = 0; i <= lines; ++i) {
        pts.push_back(p);
        p.x = std::clamp(p.x + step(gen), 0, width - 1);
        p.y = std::clamp(p.y + step(gen), 0, height - 1);
    }
    return pts;
}

void draw_lines(benchmark::State& state, gdi::Pen* pen, int rop) {
    const std::vector<gdi::Point> pts = walk();
    gdi::Bitmap* bitmap = gdi::bitmap_create(width, height);
    gdi::Dc* dc = gdi::dc_create_memory();
    gdi::select_object(dc, bitmap);
    gdi::select_object(dc, pen);
    gdi::set_rop2(dc, rop);
    for (auto _ : state) {
        gdi::move_to(dc, pts[0].x, pts[0].y);
        for (int i = 1; i <= lines; ++i)
            gdi::line_to(dc, pts[static_cast<std::size_t>(i)].x,
                         pts[static_cast<std::size_t>(i)].y);
        benchmark::DoNotOptimize(gdi::dc_image(dc)->constBits());
    }
    state.SetItemsProcessed(state.iterations() * lines);
    gdi::select_object(dc, gdi::stock(gdi::StockObject::BlackPen));
    gdi::dc_delete(dc);
    gdi::object_delete(bitmap);
    gdi::object_delete(pen);
}

void BM_LineToSolidCopy(benchmark::State& state) {
    draw_lines(state, gdi::pen_create(gdi::PenSolid, 1, gdi::rgb(200, 10, 10)), gdi::RopCopy);
}
BENCHMARK(BM_LineToSolidCopy)->Unit(benchmark::kMillisecond);

void BM_LineToDashNotXor(benchmark::State& state) {
    draw_lines(state, gdi::pen_create(gdi::PenDash, 1, gdi::rgb(200, 10, 10)), gdi::RopNotXor);
}
BENCHMARK(BM_LineToDashNotXor)->Unit(benchmark::kMillisecond);

} // namespace
