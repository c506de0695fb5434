// Multilines on an offscreen 1920 x 1080 view, on an empty drawing and on one of 1,000,000 lines
// (rows of 1,000), along an axis of 198 points across the window with six members and five fills
// (11 pieces per segment, 2,167 in all):
// - CreateMultiline: the pieces with the buffer (clear 0), against LinePieces, as many
//   CreateLine(..., 0) (goal: at most 1.5 times; on the million within 1.2 times of empty), and
//   SamePieces, its 985 areas and 1,182 lines made alone;
// - State12Step: the view's step at vertex 198 of the multiline state, the preview of 197
//   segments removed and made anew (goal at most 50 ms on the million);
// - Rebuild: RebuildMultiline of that multiline, against GroupWalk, one Kelvo_pick_group of its
//   group (goal: at most 6 group walks plus CreateMultiline), and two engine calls a rebuild
//   makes, PickBottom and DeletePieces, measured alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/shell/velmar_view.h"
#include "app/shell/view_points.h"
#include "view_session.h"

namespace {

constexpr int kAxisPoints = 198;
constexpr int kPieces = (kAxisPoints - 1) * 11;

// The view session with a multiline definition of six members one unit apart and a full fill
// between each two, and an axis that zigzags flatly across the window's middle, so that the
// same pieces made alone, moved up by whole units, are about as large as the multiline's.
class Session : public velmar_bench::ViewSession {
public:
    Session() : ViewSession("velmar-construction-bench") {
        velmar::CObjMultTable& t = ws().multiline_objects;
        t.RenameCurrent("Wand");
        t.SetAxisLine(0);
        for (int i = 0; i < 6; ++i) {
            t.SetOffset(i < 5 ? 1.0 : 0.0, i);
            t.SetLineOn(1, i);
            t.SetFillType(i < 5 ? 1 : 0, i);
            t.SetFillColor(5, i);
            t.SetLineColor(2 + i, i);
            t.SetLineType(1, i);
            t.SetLineWidth(0, i);
        }
    }

    void drawing(std::int64_t n) {
        if (!ViewSession::drawing(n))
            return;
        axis.clear();
        for (int i = 0; i < kAxisPoints; ++i)
            axis.push_back(velmar::to_world(200 + i * 8, 540 + (i % 2) * 2));
    }

    std::vector<kelvo_point> axis;
};

Session& session() {
    static Session s;
    return s;
}

// Runs make in each round on the drawing of state.range(0) lines; what it leaves in the element
// buffer is deleted between the rounds.
template <typename Make>
void make_and_delete(benchmark::State& state, Make make) {
    Session& s = session();
    s.drawing(state.range(0));
    int32_t status = 0;
    for (auto _ : state) {
        make(s);
        state.PauseTiming();
        Kelvo_pick_clear(&status);
        Kelvo_buffer_paste(&status);
        Kelvo_pick_delete(&status);
        Kelvo_pick_clear(&status);
        Kelvo_buffer_clear(&status);
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(state.range(0)) + " lines, " + std::to_string(kPieces) +
                   " pieces");
}

void BM_CreateMultiline(benchmark::State& state) {
    make_and_delete(state, [](Session& s) {
        benchmark::DoNotOptimize(s.ws().CreateMultiline(s.axis.data(), kAxisPoints, 0));
    });
}
BENCHMARK(BM_CreateMultiline)->Arg(0)->Arg(1000000)->Unit(benchmark::kMillisecond);

// As many lines, each made alone with the buffer, along the same segments.
void BM_LinePieces(benchmark::State& state) {
    make_and_delete(state, [](Session& s) {
        for (int i = 0; i + 1 < kAxisPoints; ++i) {
            const kelvo_point a = s.axis[static_cast<std::size_t>(i)];
            const kelvo_point b = s.axis[static_cast<std::size_t>(i + 1)];
            for (int k = 0; k < 11; ++k)
                s.ws().CreateLine(a.x, a.y + k * 0.5, b.x, b.y + k * 0.5, 0);
        }
    });
}
BENCHMARK(BM_LinePieces)->Arg(0)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Areas and lines like the multiline's, each made alone with the buffer: what the pieces cost
// without the construction around them.
void BM_SamePieces(benchmark::State& state) {
    make_and_delete(state, [](Session& s) {
        for (int i = 0; i + 1 < kAxisPoints; ++i) {
            const kelvo_point a = s.axis[static_cast<std::size_t>(i)];
            const kelvo_point b = s.axis[static_cast<std::size_t>(i + 1)];
            for (int k = 0; k < 5; ++k) {
                const kelvo_point area[4] = {
                    {a.x, a.y + k}, {b.x, b.y + k}, {b.x, b.y + k + 1}, {a.x, a.y + k + 1}};
                s.ws().CreateArea(area, 4, 0);
            }
            for (int k = 0; k < 6; ++k)
                s.ws().CreateLine(a.x, a.y + k, b.x, b.y + k, 0);
        }
    });
}
BENCHMARK(BM_SamePieces)->Arg(0)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The view's step at vertex 198: the 197 vertices are placed once, then each round takes the
// last vertex back and places it again.
void BM_State12Step(benchmark::State& state) {
    Session& s = session();
    s.drawing(state.range(0));
    velmar::CVelmarView& view = s.view();
    view.SetInteractionState(12);
    for (int i = 0; i < kAxisPoints; ++i) {
        view.typed_point = s.axis[static_cast<std::size_t>(i)];
        view.RunStateRoutine(5, 0, 0);
    }
    if (view.point_count != kAxisPoints)
        state.SkipWithError("the vertices were not taken");
    for (auto _ : state) {
        view.point_count = kAxisPoints - 1;
        view.typed_point = s.axis.back();
        view.RunStateRoutine(5, 0, 0);
    }
    view.SetInteractionState(0);
    state.SetLabel(std::to_string(state.range(0)) + " lines");
}
BENCHMARK(BM_State12Step)->Arg(0)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A finished multiline along the axis, in group 4321.
constexpr int kGroup = 4321;

void make_multiline(Session& s) {
    velmar::CDrawingWorkspace& ws = s.ws();
    int32_t status = 0;
    ws.CreateMultilineAxis(s.axis.data(), kAxisPoints, kGroup);
    Kelvo_buffer_clear(&status);
    ws.CreateMultiline(s.axis.data(), kAxisPoints, 0);
    Kelvo_pick_clear(&status);
    Kelvo_buffer_paste(&status);
    Kelvo_pick_set_group(kGroup, &status);
    Kelvo_pick_clear(&status);
    Kelvo_buffer_clear(&status);
}

void BM_Rebuild(benchmark::State& state) {
    Session& s = session();
    s.drawing(state.range(0));
    make_multiline(s);
    int32_t status = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Kelvo_pick_clear(&status);
        s.ws().FindMultilineAxis(kGroup);
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.ws().RebuildMultiline());
    }
    Kelvo_pick_clear(&status);
    Kelvo_pick_group(kGroup, &status);
    Kelvo_pick_delete(&status);
    Kelvo_pick_clear(&status);
    state.SetLabel(std::to_string(state.range(0)) + " lines");
}
BENCHMARK(BM_Rebuild)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_GroupWalk(benchmark::State& state) {
    Session& s = session();
    s.drawing(state.range(0));
    make_multiline(s);
    int32_t status = 0;
    for (auto _ : state) {
        Kelvo_pick_clear(&status);
        benchmark::DoNotOptimize(Kelvo_pick_group(kGroup, &status));
    }
    Kelvo_pick_clear(&status);
    Kelvo_pick_group(kGroup, &status);
    Kelvo_pick_delete(&status);
    Kelvo_pick_clear(&status);
    state.SetLabel(std::to_string(state.range(0)) + " lines");
}
BENCHMARK(BM_GroupWalk)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Two engine calls of every rebuild, measured alone: one element sent to the front of the list
// (the axis) and the pieces of a multiline deleted (with the pieces deleted before destroyed).
void BM_PickBottom(benchmark::State& state) {
    Session& s = session();
    s.drawing(state.range(0));
    int32_t status = 0;
    const kelvo_point line[2] = {s.axis[0], s.axis[1]};
    Kelvo_pick_clear(&status);
    Kelvo_element_new(KELVO_LINE, 2, line, 0, nullptr, nullptr, &status);
    for (auto _ : state)
        benchmark::DoNotOptimize(Kelvo_pick_bottom(&status));
    Kelvo_pick_delete(&status);
    Kelvo_pick_clear(&status);
    state.SetLabel(std::to_string(state.range(0)) + " lines");
}
BENCHMARK(BM_PickBottom)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_DeletePieces(benchmark::State& state) {
    Session& s = session();
    s.drawing(state.range(0));
    int32_t status = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.ws().CreateMultiline(s.axis.data(), kAxisPoints, 0);
        Kelvo_pick_clear(&status);
        Kelvo_buffer_paste(&status);
        state.ResumeTiming();
        Kelvo_pick_delete(&status);
        state.PauseTiming();
        Kelvo_pick_clear(&status);
        Kelvo_buffer_clear(&status);
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(state.range(0)) + " lines");
}
BENCHMARK(BM_DeletePieces)->Arg(0)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
