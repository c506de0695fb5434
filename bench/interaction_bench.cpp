// The view's interaction on an offscreen 1920 x 1080 view, on drawings of 100,000 and 1,000,000
// lines (rows of 1,000):
// - PickElementAt: one snap of a click per snap mode 1, 2, 3, 4, 6, 7, 8, 9 (goals at most 16 ms
//   on the million; with the grid of element bounds at most 5 ms, and the million within twice
//   the hundred thousand), against NearestSearch, one bare search walk over the drawing, and
//   NearestIndexed, the same search from the grid;
// - PickAfterMove: the same snaps right after a line was moved (same goals);
// - State3Move: a mouse move of the line state with its band, on the million and on an empty
//   drawing (goal at most 1 ms, both within 10 % of each other);
// - State14Move: a mouse move of the rotation with one element selected (goal at most 5 ms);
// - HiddenMove: a mouse move of the hidden element-information mode (measured only).
#include <benchmark/benchmark.h>

#include <QPoint>

#include <cmath>
#include <cstdint>

#include "app/shell/velmar_view.h"
#include "app/shell/view_points.h"
#include "view_session.h"

namespace {

using Session = velmar_bench::ViewSession;

Session& session() {
    static Session s("velmar-interaction-bench");
    return s;
}

// The window point of the middle of the line in row r, column c.
QPoint line_middle(int r, int c) {
    const kelvo_device_point p = velmar::to_window({c * 10.0 + 3.5, r * 10.0 + 2.5});
    return {p.x, p.y};
}

void BM_PickElementAt(benchmark::State& state) {
    Session& s = session();
    s.drawing(state.range(1));
    velmar::CDrawingWorkspace& ws = s.view().Workspace();
    const int mode = static_cast<int>(state.range(0));
    const QPoint at = line_middle(static_cast<int>(state.range(1) / 2000), 500);
    for (auto _ : state) {
        kelvo_device_point point{at.x(), at.y()};
        kelvo_point world{0.0, 0.0};
        benchmark::DoNotOptimize(ws.PickElementAt(point, world, mode, 1));
    }
    state.SetLabel("mode " + std::to_string(mode) + ", " + std::to_string(state.range(1)) +
                   " lines");
}
BENCHMARK(BM_PickElementAt)
    ->ArgsProduct({{1, 2, 3, 4, 6, 7, 8, 9}, {100000, 1000000}})
    ->Unit(benchmark::kMillisecond);

// The click after a move: a line three rows away is picked, moved (there and back by turns) and
// let go, then one snap of the click per snap mode (with a selection, the program's restoring of
// it walks the drawing); the grid of element bounds follows the move in place
// (goal as for PickElementAt).
void BM_PickAfterMove(benchmark::State& state) {
    Session& s = session();
    s.drawing(state.range(1));
    velmar::CDrawingWorkspace& ws = s.view().Workspace();
    const int mode = static_cast<int>(state.range(0));
    const int row = static_cast<int>(state.range(1) / 2000);
    const QPoint at = line_middle(row, 500);
    const QPoint other = line_middle(row + 3, 200);
    int32_t status = 0;
    double dx = 0.5;
    for (auto _ : state) {
        Kelvo_pick_clear(&status);
        Kelvo_pick_nearest(other.x(), other.y(), 1, &status);
        Kelvo_pick_translate(dx, 0.0, &status);
        Kelvo_pick_clear(&status);
        dx = -dx;
        kelvo_device_point point{at.x(), at.y()};
        kelvo_point world{0.0, 0.0};
        benchmark::DoNotOptimize(ws.PickElementAt(point, world, mode, 1));
    }
    Kelvo_pick_clear(&status);
    state.SetLabel("mode " + std::to_string(mode) + ", " + std::to_string(state.range(1)) +
                   " lines");
}
BENCHMARK(BM_PickAfterMove)
    ->ArgsProduct({{1, 2, 3, 4, 6, 7, 8, 9}, {100000, 1000000}})
    ->Unit(benchmark::kMillisecond);

// One nearest-element search of the engine at the same point: with depth 2 a single walk over the
// drawing (the search into levels takes no grid), at depth 1 from the grid.
void nearest_search(benchmark::State& state, int depth) {
    Session& s = session();
    s.drawing(state.range(0));
    const QPoint at = line_middle(static_cast<int>(state.range(0) / 2000), 500);
    int32_t status = 0;
    for (auto _ : state) {
        Kelvo_pick_clear(&status);
        benchmark::DoNotOptimize(Kelvo_pick_nearest(at.x(), at.y(), depth, &status));
    }
    Kelvo_pick_clear(&status);
    state.SetLabel(std::to_string(state.range(0)) + " lines");
}
void BM_NearestSearch(benchmark::State& state) {
    nearest_search(state, 2);
}
BENCHMARK(BM_NearestSearch)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
void BM_NearestIndexed(benchmark::State& state) {
    nearest_search(state, 1);
}
BENCHMARK(BM_NearestIndexed)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Moves of a running input, in a circle of 200 pixels around the window's middle.
template <typename Move>
void run_moves(benchmark::State& state, Move&& move) {
    int i = 0;
    for (auto _ : state) {
        const double a = (i++ % 360) * 3.14159265358979 / 180.0;
        move(QPoint(960 + static_cast<int>(std::lround(200.0 * std::cos(a))),
                    540 - static_cast<int>(std::lround(200.0 * std::sin(a)))));
    }
}

void BM_State3Move(benchmark::State& state) {
    Session& s = session();
    s.drawing(state.range(0));
    velmar::CVelmarView& view = s.view();
    view.snap_mode = 1;
    view.SetInteractionState(3);
    view.OnLButtonDown(0, QPoint(960, 540));
    if (view.rubber_band != 1)
        state.SkipWithError("no band");
    run_moves(state, [&view](QPoint p) { view.OnMouseMove(0, p); });
    view.OnRButtonDown(0, QPoint(960, 540));
    state.SetLabel(std::to_string(state.range(0)) + " lines");
}
BENCHMARK(BM_State3Move)->Arg(0)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_State14Move(benchmark::State& state) {
    Session& s = session();
    s.drawing(state.range(0));
    velmar::CVelmarView& view = s.view();
    velmar::CDrawingWorkspace& ws = view.Workspace();
    // One line selected and hidden, the picture saved, the tracker started at its middle: as
    // the rotation command begins.
    const QPoint at = line_middle(static_cast<int>(state.range(0) / 2000), 500);
    int32_t status = 0;
    Kelvo_pick_clear(&status);
    Kelvo_pick_next_element(at.x(), at.y(), &status);
    if (status != 0)
        state.SkipWithError("no line picked");
    ws.HidePicked();
    ws.UpdateView();
    view.CreateBackgroundBuffer();
    kelvo_point centre{0.0, 0.0};
    Kelvo_view_to_world(960, 540, &centre, &status);
    view.rotate_tracker.Begin(centre.x, centre.y);
    view.SetInteractionState(14);
    run_moves(state, [&view](QPoint p) { view.OnMouseMove(0, p); });
    view.OnRButtonDown(0, QPoint(960, 540));
    Kelvo_pick_clear(&status);
    state.SetLabel(std::to_string(state.range(0)) + " lines");
}
BENCHMARK(BM_State14Move)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_HiddenMove(benchmark::State& state) {
    Session& s = session();
    s.drawing(state.range(0));
    velmar::CVelmarView& view = s.view();
    view.SetInteractionState(0);
    view.hidden_info = 1;
    run_moves(state, [&view](QPoint p) { view.OnMouseMove(0, p); });
    view.hidden_info = 0;
    state.SetLabel(std::to_string(state.range(0)) + " lines");
}
BENCHMARK(BM_HiddenMove)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
