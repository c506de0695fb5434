// Creating lines through the exported functions of libkelvo.so against the workers on the static
// archives: the exports may cost at most a quarter more, both stay linear; and the overhead of
// the smallest export, the pick count, with the trace off; pointer motions of a rubber line
// through the input-state exports against the same events given to the state workers; process
// values sent to 100,000 picked lines with a move record through the export and through its
// worker, at most a tenth more.
#include "engine/core/attribs.h"
#include "engine/core/attribs_set.h"
#include "engine/core/device/view.h"
#include "engine/core/drawing.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick.h"
#include "kelvo.h"
#include "state_bench_support.h"

#include "dyna_scene.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

kelvo_point at(std::int64_t i) {
    return {static_cast<double>(i % 1000), static_cast<double>(i / 1000)};
}

// A session with drawing 1 (no file) current.
void start() {
    Kelvo_init("none", KELVO_INIT_WINDOW, nullptr);
    Kelvo_drawing_load("", "bench.klv", 1, nullptr);
}

// Makes the lines through the exports in a fresh session, each after the calls of `before`.
template <class Before>
void export_lines(benchmark::State& state, Before before) {
    for (auto _ : state) {
        start();
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            const kelvo_point p = at(i);
            const kelvo_point line[2] = {p, {p.x + 0.5, p.y + 0.5}};
            before(i);
            Kelvo_element_new(KELVO_LINE, 2, line, 0, nullptr, nullptr, nullptr);
        }
        state.PauseTiming();
        Kelvo_exit(nullptr);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_ExportLines(benchmark::State& state) {
    export_lines(state, [](std::int64_t) {});
}
BENCHMARK(BM_ExportLines)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The program's pattern: the selection cleared before each creation, so each line goes to the
// end of the element list.
void BM_ExportLinesClearingSelection(benchmark::State& state) {
    export_lines(state, [](std::int64_t) { Kelvo_pick_clear(nullptr); });
}
BENCHMARK(BM_ExportLinesClearingSelection)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Makes the lines through the workers on a drawing and attribute record of their own, each after
// the calls of `before`.
template <class Before>
void worker_lines(benchmark::State& state, Before before) {
    using namespace kelvo;
    for (auto _ : state) {
        engine_globals_reset();
        engine_globals_init();
        kv_attribs* attribs = nullptr;
        std::array<char, 1024> info{};
        std::array<char, 8> unit{};
        std::array<char, 8> extra{};
        attribs_new(&attribs);
        attribs_set_defaults(attribs, info.data(), unit.data(), extra.data());
        // The drawing shows on a view of its own, as the session's drawings show on its root
        // view, so that each new element is projected on both sides.
        kv_view* root = nullptr;
        view_ctx_new(root);
        kv_drawing* d = drawing_new();
        drawing_attach_view(d, root);
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            const kelvo_point p = at(i);
            const kv_point line[2] = {{p.x, p.y}, {p.x + 0.5, p.y + 0.5}};
            before(i, attribs, d);
            kv_element* e = nullptr;
            elem_new(&e, KV_LINE, 0, 0, 0, 2, 0, line, nullptr, attribs);
            drawing_insert_element(d, e);
        }
        state.PauseTiming();
        drawing_free(d);
        view_ctx_free(root);
        attribs_free(&attribs);
        engine_globals_reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_WorkerLines(benchmark::State& state) {
    worker_lines(state, [](std::int64_t, kelvo::kv_attribs*, kelvo::kv_drawing*) {});
}
BENCHMARK(BM_WorkerLines)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WorkerLinesClearingSelection(benchmark::State& state) {
    worker_lines(state, [](std::int64_t, kelvo::kv_attribs*, kelvo::kv_drawing* d) {
        kelvo::pick_clear(d);
    });
}
BENCHMARK(BM_WorkerLinesClearingSelection)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ExportPickGetCount(benchmark::State& state) {
    start();
    Kelvo_pick_all(0, nullptr);
    int32_t n = 0;
    int32_t s = 0;
    for (auto _ : state) {
        Kelvo_pick_get_count(&n, &s);
        benchmark::DoNotOptimize(n);
    }
    Kelvo_exit(nullptr);
}
BENCHMARK(BM_ExportPickGetCount);

void BM_WorkerPickGetCount(benchmark::State& state) {
    using namespace kelvo;
    kv_drawing* d = drawing_new();
    int n = 0;
    for (auto _ : state) {
        pick_get_count(d, &n);
        benchmark::DoNotOptimize(n);
    }
    drawing_free(d);
}
BENCHMARK(BM_WorkerPickGetCount);

// A rubber line after a button-down, moved back and forth by 100,000 pointer motions, on the
// same full-HD view as the state workers' benchmarks: base and display buffers, crosshair on,
// snap distance 2, an empty drawing. The exports may cost at most a quarter more.
constexpr std::int64_t kMotions = 100000;

kelvo_state_event motion_event(kelvo_window window, std::uint32_t message, int x, int y) {
    const kelvo::kv_state_event e =
        state_bench::event_at(reinterpret_cast<platform::wnd::Window*>(window), message, x, y);
    return {window, e.message, e.wparam, e.lparam, e.time, e.x, e.y};
}

void BM_ExportStateMotion(benchmark::State& state) {
    using namespace state_bench;
    ensure_app();
    Kelvo_init("none", KELVO_INIT_WINDOW | KELVO_INIT_BASE_BUFFER | KELVO_INIT_CHANNEL_FLUSH,
               nullptr);
    auto* const window = reinterpret_cast<kelvo_window>(
        platform::wnd::HeadlessWindow::create({state_bench::width, state_bench::height}));
    Kelvo_drawing_load("", "bench.klv", 1, nullptr);
    Kelvo_view_form(window, nullptr);
    Kelvo_view_assign(window, nullptr);
    Kelvo_view_adapt(nullptr);
    Kelvo_drawing_set_bounds(0, 0, state_bench::width, state_bench::height, nullptr);
    Kelvo_drawing_set_snap(2, nullptr);
    std::vector<kelvo_point> world(201);
    Kelvo_state_create(nullptr, world.data(), 200, nullptr);
    Kelvo_state_configure(nullptr, nullptr);
    Kelvo_state_flag_set(kelvo::KV_SF_CROSSHAIR, 1, nullptr);
    const kelvo_state_event enter = motion_event(window, kelvo::KV_MSG_ENTER, 100, 100);
    Kelvo_state_enter(&enter, nullptr);
    Kelvo_state_init(kelvo::KV_KIND_LINE, 2, nullptr, 0, nullptr);
    const kelvo_state_event down = motion_event(window, KELVO_MSG_LEFT_DOWN, 100, 100);
    Kelvo_state_btn_down(&down, nullptr);
    const std::array<kelvo_state_event, 2> e = {motion_event(window, KELVO_MSG_MOTION, 900, 600),
                                                motion_event(window, KELVO_MSG_MOTION, 1300, 800)};
    std::size_t i = 0;
    int32_t status = 0;
    for (auto _ : state) {
        Kelvo_state_motion(&e[i], &status);
        i ^= 1;
    }
    if (status != 0)
        state.SkipWithError("motion refused");
    Kelvo_exit(nullptr);
}
BENCHMARK(BM_ExportStateMotion)->Iterations(kMotions)->Unit(benchmark::kMicrosecond);

void BM_WorkerStateMotion(benchmark::State& state) {
    state_bench::Scene scene(0);
    scene.start(kelvo::KV_KIND_LINE, 1);
    scene.motions(state);
}
BENCHMARK(BM_WorkerStateMotion)->Iterations(kMotions)->Unit(benchmark::kMicrosecond);
// The dynamics scene of dyna_update_bench.cpp built through the exports: the same lines with the
// same move record, on a full-HD headless window whose view keeps a base buffer, all picked and
// drawn once.
struct ExportDynaScene {
    std::unique_ptr<QGuiApplication> app;
    platform::wnd::Window* window = nullptr;

    explicit ExportDynaScene(std::int64_t n) : app(velmar_bench::offscreen_app()) {
        window = platform::wnd::HeadlessWindow::create({velmar_bench::width, velmar_bench::height});
        const auto w = reinterpret_cast<kelvo_window>(window);
        Kelvo_init("none", KELVO_INIT_WINDOW | KELVO_INIT_BASE_BUFFER, nullptr);
        Kelvo_drawing_load("", "bench.klv", 1, nullptr);
        Kelvo_view_form(w, nullptr);
        Kelvo_view_assign(w, nullptr);
        Kelvo_view_adapt(nullptr);
        Kelvo_drawing_set_bounds(0, 0, velmar_bench::width, velmar_bench::height, nullptr);
        const std::int64_t columns = 160;
        const double row_height =
            static_cast<double>(velmar_bench::height) * columns / static_cast<double>(n);
        const kelvo_point move[3] = {{0, 0}, {2, 0}, {0, 0}};
        for (std::int64_t i = 0; i < n; ++i) {
            const double x = static_cast<double>(i % columns) * 12.0;
            const double y = static_cast<double>(i / columns) * row_height;
            const kelvo_point line[2] = {{x, y}, {x + 10.0, y}};
            Kelvo_pick_clear(nullptr);
            Kelvo_element_new(KELVO_LINE, 2, line, 0, nullptr, nullptr, nullptr);
            Kelvo_pick_dyna_add(2, 1, move, nullptr);
        }
        Kelvo_view_draw(nullptr);
        Kelvo_pick_all(0, nullptr);
    }
    ~ExportDynaScene() { Kelvo_exit(nullptr); }
    ExportDynaScene(const ExportDynaScene&) = delete;
    ExportDynaScene& operator=(const ExportDynaScene&) = delete;
};

// Values alternating between 0 and 50: every picked line moves by a pixel and is repainted.
void BM_ExportDynaUpdate(benchmark::State& state) {
    ExportDynaScene scene(state.range(0));
    int32_t count = 0;
    Kelvo_pick_get_count(&count, nullptr);
    if (count != state.range(0))
        state.SkipWithError("not every line picked");
    double value = 0;
    for (auto _ : state) {
        value = value == 0 ? 50 : 0;
        Kelvo_pick_dyna_update(&value, 0, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExportDynaUpdate)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_WorkerDynaUpdate(benchmark::State& state) {
    velmar_bench::DynaScene scene(state.range(0), velmar_bench::MOVE);
    double value = 0;
    for (auto _ : state) {
        value = value == 0 ? 50 : 0;
        kelvo::pick_dyna_update(scene.drawing, &value, 1, 0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorkerDynaUpdate)->Arg(100'000)->Unit(benchmark::kMillisecond);
// The program's creation pattern: two attribute setters, the selection cleared and a line made,
// per line; through the exports against the same workers on the static archives. The exports
// may cost at most half as much again; both stay linear.
void BM_ExportAttributedLines(benchmark::State& state) {
    export_lines(state, [](std::int64_t i) {
        Kelvo_line_color_set(static_cast<int32_t>(i % 128), nullptr);
        Kelvo_line_type_set(static_cast<int32_t>(i % 17), nullptr);
        Kelvo_pick_clear(nullptr);
    });
}
BENCHMARK(BM_ExportAttributedLines)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_WorkerAttributedLines(benchmark::State& state) {
    using namespace kelvo;
    worker_lines(state, [](std::int64_t i, kv_attribs* attribs, kv_drawing* d) {
        int color = static_cast<int>(i % 128);
        int type = static_cast<int>(i % 17);
        attribs_color_set(attribs, &color, KV_LINE_COLOR);
        attribs_line_type_set(attribs, &type);
        pick_clear(d);
    });
}
BENCHMARK(BM_WorkerAttributedLines)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
