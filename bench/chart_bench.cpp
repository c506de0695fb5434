// Charts and diagrams: a gantt diagram rebuilt from its file (100,000 bars in 1,000 rows at
// 200,000 bars a second or more; 10,000 bars in one row at most 1.5 times that time per bar),
// and 1,000,000 values fed through the append kind into a trend of capacity 10,000 (scroll
// direction 1, fraction 0.25): unpainted through the picked elements' stored values at
// 1,000,000 a second or more, painted through the value update of a list on a view at 200,000
// or more.
#include "engine/core/attribs.h"
#include "engine/core/device/view.h"
#include "engine/core/drawing.h"
#include "engine/core/dyna.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/types/diagram.h"
#include "engine/types/elem_diagram.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick.h"
#include "engine/view/pick_dyna.h"
#include "platform/window/window.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace kelvo;
namespace fs = std::filesystem;

// A gantt file of n bars spread over the rows, each bar 5 time units, in a temporary folder.
struct GanttFile {
    fs::path dir;
    std::string name;
    GanttFile(std::int64_t bars, std::int64_t rows) {
        std::string pattern = (fs::temp_directory_path() / "velmar-chart-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        dir = pattern;
        name = (dir / "bars.dat").string();
        std::FILE* f = std::fopen(name.c_str(), "w");
        const std::int64_t per_row = bars / rows;
        for (std::int64_t i = 0; i < bars; ++i) {
            const std::int64_t row = i % rows + 1;
            const std::int64_t start = (i / rows) * 1000 / per_row;
            std::fprintf(f, "%lld %lld %lld %lld \"b%lld\"\n", static_cast<long long>(row),
                         static_cast<long long>(start), static_cast<long long>(start + 5),
                         static_cast<long long>(i % 3 + 1), static_cast<long long>(i));
        }
        std::fclose(f);
    }
    ~GanttFile() { fs::remove_all(dir); }
};

// Rebuilds the gantt diagram's plane from its file, as each update does.
void gantt_rebuild(benchmark::State& state, std::int64_t bars, std::int64_t rows) {
    engine_globals_reset();
    engine_globals_init();
    const GanttFile file(bars, rows);
    const double parameters[14] = {0, 1000, 1000, 0, 1, 1, 1, 0, 0, 1, 1000, double(rows), 0, 0};
    kv_attribs a{};
    a.bytes[26] = 3;
    a.bytes[KV_TEXT_SIZE] = 10;
    kv_element* e = nullptr;
    elem_new(&e, KV_DIAGRAM, 0, 0, 0, 0, static_cast<std::uint16_t>(file.name.size()), parameters,
             file.name.c_str(), &a);
    if (e == nullptr)
        std::abort();
    auto& d = *static_cast<kv_diagram_prim*>(elem_get_prim(e));
    const auto& entries = *static_cast<const kv_diagram_attr*>(elem_get_attr(e));
    for (auto _ : state)
        diagram_planes_from_files(d, entries, nullptr);
    state.SetItemsProcessed(state.iterations() * bars);
    elem_free(e);
    engine_globals_reset();
}

void BM_GanttRebuild100kBarsIn1000Rows(benchmark::State& state) {
    gantt_rebuild(state, 100'000, 1'000);
}
BENCHMARK(BM_GanttRebuild100kBarsIn1000Rows)->Unit(benchmark::kMillisecond);

void BM_GanttRebuild10kBarsInOneRow(benchmark::State& state) {
    gantt_rebuild(state, 10'000, 1);
}
BENCHMARK(BM_GanttRebuild10kBarsInOneRow)->Unit(benchmark::kMillisecond);

// A full-HD view over a trend of capacity 10,000 (one plane, scroll direction 1, fraction 0.25)
// with an append-kind record, picked alone and drawn once.
struct TrendScene {
    std::unique_ptr<QGuiApplication> app;
    platform::wnd::Window* window = nullptr;
    kv_view* view = nullptr;
    kv_drawing* drawing = nullptr;
    kv_element* trend = nullptr;

    TrendScene() {
        static int argc = 1;
        static char name[] = "chart_bench";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (QGuiApplication::instance() == nullptr)
            app = std::make_unique<QGuiApplication>(argc, argv);
        engine_globals_reset();
        engine_globals_init();
        window = platform::wnd::HeadlessWindow::create({1920, 1080});
        view_ctx_new(view);
        dev_view_form(view, window, "/nonexistent");
        dev_view_assign(view, window);
        dev_view_resize(view, KV_BUFFER_BASE);
        drawing = drawing_new();
        const double parameters[14] = {100, 1000, 1800, 100, 1, 1, 2, 0, 1, 0.25, 1, 10'000, 1, 1};
        kv_attribs a{};
        a.bytes[26] = 1;
        a.bytes[KV_LINE_TYPE] = 1;
        a.bytes[KV_LINE_COLOR] = 1;
        elem_new(&trend, KV_DIAGRAM, 0, 0, 0, 0, 0, parameters, nullptr, &a);
        if (trend == nullptr || elem_dyna_add(trend, KV_DYNA_APPEND, 0, nullptr) == 0)
            std::abort();
        drawing->elements = list_push(nullptr, reinterpret_cast<std::uintptr_t>(trend));
        drawing_attach_view(drawing, view);
        drawing_set_bounds(drawing, KV_INIT_WINDOW, 0, 0, 1920, 1080);
        elem_diagram_update_data(trend, view, 0, 0, nullptr, nullptr);
        drawing_clear_view(drawing);
        drawing_redraw(drawing);
        pick_add_list(drawing, list_copy(drawing->elements), 0);
    }
    ~TrendScene() {
        view_ctx_free(view);
        drawing->view = nullptr;
        drawing_free(drawing);
        engine_globals_reset();
    }
    TrendScene(const TrendScene&) = delete;
    TrendScene& operator=(const TrendScene&) = delete;
};

constexpr std::int64_t FEED = 1'000'000;

// Values stored and projected without painting.
void BM_TrendFeedUnpainted(benchmark::State& state) {
    TrendScene scene;
    for (auto _ : state) {
        for (std::int64_t i = 0; i < FEED; ++i) {
            const double value = 100.0 + static_cast<double>(i % 800);
            pick_dyna_set_value(scene.drawing, &value, 1, 0);
        }
    }
    state.SetItemsProcessed(state.iterations() * FEED);
}
BENCHMARK(BM_TrendFeedUnpainted)->Unit(benchmark::kMillisecond)->Iterations(1);

// Values painted through the value update of the list on the view: each new segment, and the
// diagram anew at each scroll.
void BM_TrendFeedPainted(benchmark::State& state) {
    TrendScene scene;
    for (auto _ : state) {
        for (std::int64_t i = 0; i < FEED; ++i) {
            const double value = 100.0 + static_cast<double>(i % 800);
            dyna_update_list(scene.drawing, scene.drawing->pick_set, &value, 1, 0);
        }
    }
    state.SetItemsProcessed(state.iterations() * FEED);
}
BENCHMARK(BM_TrendFeedPainted)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
