// The 3-D pictures of a drawing of walls (every tenth element an area of eight points), 10,000
// and 100,000 elements, on a workspace started on a 1920 x 1080 headless window.
//
// - Dialog: the render into drawing 4 on a 480 x 360 canvas against creating the same
//   projections with CreateLine / CreateArea (..., 1) into the emptied drawing 4, timed in turn
//   in every iteration: counter ratio (goal at most 1.5; 100,000 at most 12 times 10,000).
// - View: the same into drawing 2 on the 1920 x 1080 view.
// - Faces: the face picture of 100,000 walls, which stops at 499 faces (goal at most 50 ms).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/model/drawing_workspace.h"
#include "app/model/matrix3d.h"
#include "app/model/view3d_render.h"
#include "app/res/resource_ids.h"
#include "bench_session.h"
#include "platform/appkit/application.h"
#include "platform/appkit/sound.h"
#include "platform/window/window.h"
#include "workspace_session.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Fills drawing 1 with walls and areas, then times the renderer that pictures them in another
// drawing. For the comparison, project_all computes the same projections once in advance, and
// create_all builds them element by element in each iteration after the render. Everything runs on
// one shared session whose workspace has a single selected drawing, so the functions select the
// drawing they need before making engine calls that name none.
constexpr double kSide = 1000.0;

class Session : public velmar_bench::WorkspaceSession {
public:
    Session() : WorkspaceSession("velmar-view3d-bench") {
        // An empty hook replaces the beep, so the run stays silent.
        platform::appkit::set_beep_hook([] {});
        canvas_ = platform::wnd::HeadlessWindow::create({480, 360});
        const std::string start = dir().string() + "/";
        int32_t s = 0;
        Kelvo_drawing_load(start.c_str(), "dummy", 4, &s);
        // The two view calls below take a window but no drawing number, so drawing 4 has to be
        // selected first. Drawing 1 is selected again afterwards.
        ws().SelectDrawing(4);
        Kelvo_view_form(reinterpret_cast<kelvo_window>(canvas_), &s);
        Kelvo_view_assign(reinterpret_cast<kelvo_window>(canvas_), &s);
        ws().SelectDrawing(1);
    }

    // Drawing 1 as n elements: walls 2.5 high with their heights, every tenth an area.
    void Fill(std::int64_t n) {
        // The library may call a benchmark several times with the same argument, so a drawing that
        // already has n elements is kept.
        if (filled_ == n)
            return;
        velmar::CDrawingWorkspace& ws = WorkspaceSession::ws();
        ws.SelectDrawing(1);
        Kelvo_drawing_clear(&ws.last_status);
        ws.SetDrawingBounds(0.0, 0.0, kSide, kSide);
        ws.draw_after_create = 0;
        ws.no_definition = 1;
        // The elements share the width of 1000 whatever their number: 10,000 stand 0.1 apart,
        // 100,000 stand 0.01 apart.
        const double step = kSide / static_cast<double>(n);
        for (std::int64_t i = 0; i < n; ++i) {
            const double x = static_cast<double>(i) * step;
            // Indexes 9, 19, 29 and so on become areas, so 10,000 elements are 9,000 walls and
            // 1,000 areas.
            if (i % 10 == 9) {
                kelvo_point area[8];
                // Two rows of four points, each point 0.01 higher than the one before: k = 3 gives
                // (x + 0.3, 0.03) and k = 4 gives (x, 0.24).
                for (int k = 0; k < 8; ++k)
                    area[k] = {x + (k % 4) * 0.1, (k / 4) * 0.2 + k * 0.01};
                ws.CreateArea(area, 8, 0);
            } else {
                ws.CreateLine(x, 0.0, x, 10.0, 0);
                // The heights are set in ws.element after CreateLine and before
                // StorePickedHeights, which takes no arguments and so depends on this order.
                ws.element.base_height = 0.0;
                ws.element.object_height = 2.5;
                ws.StorePickedHeights();
            }
            // Selection and buffer are emptied after each element, so neither grows with n.
            Kelvo_pick_clear(&ws.last_status);
            Kelvo_buffer_clear(&ws.last_status);
        }
        ws.no_definition = 0;
        ws.draw_after_create = 1;
        filled_ = n;
    }

private:
    platform::wnd::Window* canvas_ = nullptr;
    // -1 matches no element count, so the first Fill always builds the drawing.
    std::int64_t filled_ = -1;
};

Session& session() {
    static Session s;
    return s;
}

// Both the renderer and the precomputed projections use this matrix; with different angles the
// ratio would compare two different pictures.
velmar::CMatrix3D view_matrix() {
    velmar::CMatrix3D m;
    m.SetViewAngles(315.0, 315.0, 0.0, 0.0);
    return m;
}

// The same projections made up front, created as the baseline creates them.
struct Projections {
    std::vector<velmar::WallPicture> walls;
    std::vector<std::vector<kelvo_point>> areas;
};

// Copies all elements of drawing 1 into the engine's buffer and pops them one by one until the pop
// reports a nonzero status. Drawing 1 is left selected.
Projections project_all(velmar::CDrawingWorkspace& ws, const velmar::PictureFrame& frame) {
    Projections out;
    const velmar::CMatrix3D m = view_matrix();
    ws.SelectDrawing(1);
    int32_t s = 0;
    Kelvo_pick_all(1, &s);
    // Without this, elements left in the buffer earlier would be popped along with the drawing's
    // own.
    Kelvo_buffer_clear(&s);
    Kelvo_buffer_copy(&s);
    for (;;) {
        // Clearing the selection before each pop leaves just the popped element for the two
        // inquiries below.
        Kelvo_pick_clear(&s);
        if (Kelvo_buffer_pop(&s) != 0)
            break;
        ws.InquirePicked(0);
        ws.GetPickedHeights();
        // This refers to the workspace's own record, which the next round overwrites, so results
        // are stored as separate values.
        const velmar::CElementInfo& e = ws.element;
        if (e.kind == KELVO_LINE) {
            velmar::WallPicture wall;
            if (velmar::ProjectWall(m, frame, e.points[0], e.points[1], e.base_height,
                                    e.object_height, wall))
                out.walls.push_back(wall);
        } else if (e.kind == KELVO_POLYGON) {
            std::vector<kelvo_point> points;
            // Only the first point_count entries belong to this element. An outline for which the
            // projection returns false is left out, as with walls.
            if (velmar::ProjectOutline(
                    m, frame, std::span(e.points).first(static_cast<std::size_t>(e.point_count)),
                    e.base_height, points))
                out.areas.push_back(std::move(points));
        }
    }
    return out;
}

void create_all(velmar::CDrawingWorkspace& ws, int target, const Projections& p) {
    ws.SelectDrawing(target);
    Kelvo_drawing_clear(&ws.last_status);
    Kelvo_view_clear(&ws.last_status);
    ws.no_definition = 1;
    for (const velmar::WallPicture& wall : p.walls)
        for (int i = 0; i < wall.lines; ++i) {
            // Line i joins corner i to the next one, and the modulo closes the outline: with four
            // lines the pairs are 0-1, 1-2, 2-3 and 3-0.
            const auto& a = wall.corners[static_cast<std::size_t>(i)];
            const auto& b = wall.corners[static_cast<std::size_t>((i + 1) % 4)];
            ws.CreateLine(a.x, a.y, b.x, b.y, 1);
        }
    for (const auto& area : p.areas)
        ws.CreateArea(area.data(), static_cast<int>(area.size()), 1);
    ws.no_definition = 0;
}

void run_against_creation(benchmark::State& state, int target) {
    Session& s = session();
    s.Fill(state.range(0));
    velmar::CDrawingWorkspace& ws = s.ws();
    const velmar::PictureFrame frame = velmar::FrameOfExtents(0.0, 0.0, kSide, kSide);
    // The bounds and view calls below act without a drawing number, so the target is selected
    // first. project_all then switches to drawing 1, and create_all selects the target again for
    // itself.
    ws.SelectDrawing(target);
    Kelvo_drawing_set_bounds(frame.bounds[0], frame.bounds[1], frame.bounds[2], frame.bounds[3],
                             &ws.last_status);
    Kelvo_view_adapt(&ws.last_status);
    // Projecting outside the loop keeps its cost out of the creation time, while the render's time
    // includes its own projecting.
    const Projections projections = project_all(ws, frame);
    double render_s = 0.0;
    double create_s = 0.0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        velmar::View3DRenderer(ws).Render(target, view_matrix(), frame, false);
        auto t1 = Clock::now();
        create_all(ws, target, projections);
        auto t2 = Clock::now();
        render_s += std::chrono::duration<double>(t1 - t0).count();
        create_s += std::chrono::duration<double>(t2 - t1).count();
        // Only the render counts as the benchmark's time; creation appears just in the counters.
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["create_ms"] = create_s * 1000.0 / static_cast<double>(state.iterations());
    // Built from the totals of all iterations: 3.0 s of rendering against 2.0 s of creation gives
    // 1.5.
    state.counters["ratio"] = create_s > 0.0 ? render_s / create_s : 0.0;
    ws.SelectDrawing(1);
}

void BM_DialogRender(benchmark::State& state) {
    run_against_creation(state, 4);
}
BENCHMARK(BM_DialogRender)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ViewRender(benchmark::State& state) {
    run_against_creation(state, 2);
}
BENCHMARK(BM_ViewRender)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FaceRender(benchmark::State& state) {
    Session& s = session();
    s.Fill(state.range(0));
    velmar::CDrawingWorkspace& ws = s.ws();
    const velmar::PictureFrame frame = velmar::FrameOfExtents(0.0, 0.0, kSide, kSide);
    // Rendering is the loop's only work, so the library's own timing serves here. The last
    // argument, true, asks for the face picture; the comparison runs pass false.
    for (auto _ : state)
        velmar::View3DRenderer(ws).Render(4, view_matrix(), frame, true);
    ws.SelectDrawing(1);
}
BENCHMARK(BM_FaceRender)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
