// Creating lines through the exported functions of libkelvo.so against the workers on the static
// archives: the exports may cost at most a quarter more, both stay linear; and the overhead of
// the smallest export, the pick count, with the trace off.
#include "engine/core/attribs.h"
#include "engine/core/attribs_set.h"
#include "engine/core/drawing.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/view/pick.h"
#include "kelvo.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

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
    ->Arg(10000)
    ->Arg(100000)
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
        kv_drawing* d = drawing_new();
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
