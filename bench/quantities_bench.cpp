// Dimension chains on an offscreen 1920 x 1080 view: vertical chains of 1,000 and 10,000
// dimensions, on an empty drawing and beside 1,000,000 lines (rows of 1,000), built as the chain
// command builds them (each dimension starting at the previous one's second point, all on one
// position). Goal: the time per dimension ("per_dimension", seconds) at most 0.2 ms and equal
// within 10 % in all four.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/model/plane_geometry.h"
#include "app/shell/view_engine_call.h"
#include "app/shell/view_points.h"
#include "platform/appkit/application.h"
#include "view_session.h"

namespace {

// The layer the dimensions are made on, so that a round's dimensions are found again.
constexpr int kDimensionLayer = 77;

class Session : public velmar_bench::ViewSession {
public:
    Session() : ViewSession("velmar-quantities-bench") {
        namespace fs = std::filesystem;
        for (const char* name : {"KREIS.VLM", "STRICH.VLM"})
            fs::copy_file(fs::path(VELMAR_FIXTURES) / "../../app/data" / name,
                          platform::appkit::start_directory() / name,
                          fs::copy_options::overwrite_existing);
        velmar::CObjBemTable& d = ws().dimension_objects;
        d.SetSymbolName("KREIS.VLM");
    }
};

Session& session() {
    static Session s;
    return s;
}

// A vertical chain of state.range(0) dimensions beside state.range(1) lines. With as_command, each
// dimension also takes what the chain command does around its builder: the marker at its first
// point toggled, the object bar applied and the builder run inside the view's engine call.
void vertical_chain(benchmark::State& state, bool as_command) {
    Session& s = session();
    // The lines on layer 1, the dimensions on the work layer, which the object bar makes the
    // layer for new elements.
    s.ws().SetLayer(1);
    s.drawing(state.range(1));
    s.ws().layers.SetWorkLayer(kDimensionLayer);
    s.ws().SetLayer(kDimensionLayer);
    const std::int64_t count = state.range(0);
    // Up the window's middle from near its bottom to near its top, the dimension line left of it.
    const kelvo_point bottom = velmar::to_world(960, 1040);
    const kelvo_point top = velmar::to_world(960, 40);
    const kelvo_point position = velmar::to_world(900, 540);
    const double step = (top.y - bottom.y) / static_cast<double>(count);
    velmar::CDrawingWorkspace& ws = s.ws();
    int32_t status = 0;
    for (auto _ : state) {
        kelvo_point points[3] = {bottom, {bottom.x, bottom.y + step}, position};
        if (as_command) {
            ws.DrawWorldMarker(position.x, position.y, 1);
            ws.DrawWorldMarker(points[0].x, points[0].y, 1);
        }
        for (std::int64_t i = 0; i < count; ++i) {
            if (as_command) {
                ws.DrawWorldMarker(points[0].x, points[0].y, 1);
                s.view().ApplyObjectBar();
                velmar::EngineCall call(s.view());
                ws.DimensionVertical(points);
            } else {
                ws.DimensionVertical(points);
            }
            velmar::geometry::SwapPoints(points[0], points[1]);
            points[1].y = points[0].y + step;
        }
        ws.ClearWorldMarkers();
        state.PauseTiming();
        Kelvo_pick_clear(&status);
        Kelvo_pick_layer(kDimensionLayer, &status);
        int32_t parts = 0;
        Kelvo_pick_get_count(&parts, &status);
        Kelvo_pick_delete(&status);
        Kelvo_pick_clear(&status);
        if (parts != 6 * count) {
            state.SkipWithError("the chain's dimensions were not all made");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["per_dimension"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(std::to_string(count) + " dimensions beside " + std::to_string(state.range(1)) +
                   " lines");
}

void BM_VerticalChain(benchmark::State& state) {
    vertical_chain(state, false);
}
BENCHMARK(BM_VerticalChain)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1000000})
    ->Args({10000, 1000000})
    ->Unit(benchmark::kMillisecond);

// The same with the command's steps around each builder: the held chain-point markers grow with
// the chain.
void BM_VerticalChainCommand(benchmark::State& state) {
    vertical_chain(state, true);
}
BENCHMARK(BM_VerticalChainCommand)
    ->Args({250, 0})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1000000})
    ->Args({10000, 1000000})
    ->Unit(benchmark::kMillisecond);

} // namespace
