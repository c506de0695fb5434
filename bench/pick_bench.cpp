// Selections over drawings of up to a million elements: picking by rectangle and by layer, the
// nearest element, sorting the picked elements into drawing order, restacking them, and deleting
// many picked elements (which destroys the ones deleted before). Every one must stay linear in the
// drawing.
#include "engine/core/attribs.h"
#include "engine/core/drawing.h"
#include "engine/core/elem_search.h"
#include "engine/core/element.h"
#include "engine/core/spatial_index.h"
#include "engine/view/pick.h"

#include <benchmark/benchmark.h>

#include <cstdint>

using namespace kelvo;

namespace {

// A drawing of n short lines on a grid of 1000 columns, alternating between layers 1 and 2.
kv_drawing* make_drawing(std::int64_t n) {
    kv_drawing* d = drawing_new();
    kv_attribs a{};
    a.bytes[KV_LINE_TYPE] = 1;
    a.bytes[KV_LINE_COLOR] = 1;
    kv_list_node* last = nullptr;
    for (std::int64_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i % 1000);
        const double y = static_cast<double>(i / 1000);
        const kv_point points[2] = {{x, y}, {x + 0.5, y + 0.5}};
        kv_element* e = nullptr;
        elem_new(&e, KV_LINE, static_cast<std::uint16_t>(1 + (i % 2)), 0, 0, 2, 0, points, nullptr,
                 &a);
        last = list_insert_after(last, reinterpret_cast<std::uintptr_t>(e));
        if (d->elements == nullptr)
            d->elements = last;
    }
    return d;
}

// The lower half of the drawing.
kv_rect lower_half(std::int64_t n) {
    return {-1.0, -1.0, 1001.0, static_cast<double>(n / 1000) / 2.0};
}

void BM_SelectInRect(benchmark::State& state) {
    kv_drawing* d = make_drawing(state.range(0));
    const kv_rect box = lower_half(state.range(0));
    for (auto _ : state) {
        kv_list l = elem_list_select_in_rect(d->elements, nullptr, box, 1);
        benchmark::DoNotOptimize(l);
        list_free(l);
    }
    drawing_free(d);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SelectInRect)->Range(1 << 14, 1 << 20)->Complexity(benchmark::oN);

void BM_SelectLayerAndPick(benchmark::State& state) {
    kv_drawing* d = make_drawing(state.range(0));
    for (auto _ : state) {
        pick_add_list(d, elem_list_select_layer(d->elements, nullptr, 2, 20, 0, 0), 1);
        pick_clear(d);
    }
    drawing_free(d);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SelectLayerAndPick)->Range(1 << 14, 1 << 20)->Complexity(benchmark::oN);

void BM_FindNearest(benchmark::State& state) {
    kv_drawing* d = make_drawing(state.range(0));
    const kv_point p{500.2, static_cast<double>(state.range(0) / 2000)};
    for (auto _ : state) {
        kv_rect box{p.x - 5, p.y - 5, p.x + 5, p.y + 5};
        double best = 1e30;
        benchmark::DoNotOptimize(
            elem_list_find_nearest(d->elements, nullptr, &box, p, &best, 20, 0));
    }
    drawing_free(d);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindNearest)->Range(1 << 14, 1 << 20)->Complexity(benchmark::oN);

// The grid of element bounds made again after an edit it cannot follow in place (a relinked list,
// say): the first search after the edit walks the list (the grid is not asked), the second one
// makes the grid and takes its candidates.
void BM_GridAfterEdit(benchmark::State& state) {
    kv_drawing* d = make_drawing(state.range(0));
    const kv_rect area{499.0, 200.0, 502.0, 203.0};
    for (auto _ : state) {
        elem_note_edit();
        benchmark::DoNotOptimize(drawing_candidates(d, area).candidates);
        benchmark::DoNotOptimize(drawing_candidates(d, area).candidates);
    }
    drawing_free(d);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GridAfterEdit)
    ->Range(1 << 14, 1 << 20)
    ->Arg(100000)
    ->Arg(1000000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// The click after moving one element: the move, and the grid brought up to date in place
// for the candidates of the next search there.
void BM_GridAfterMove(benchmark::State& state) {
    kv_drawing* d = make_drawing(state.range(0));
    const kv_rect area{499.0, 200.0, 502.0, 203.0};
    benchmark::DoNotOptimize(drawing_candidates(d, area).candidates);
    benchmark::DoNotOptimize(drawing_candidates(d, area).candidates);
    kv_list_node* node = d->elements;
    for (int i = 0; i < 200500 && list_next(node) != nullptr; ++i)
        node = list_next(node);
    auto* moving = reinterpret_cast<kv_element*>(list_value(node));
    double dx = 0.75;
    for (auto _ : state) {
        elem_translate(moving, {dx, 0.0});
        dx = -dx;
        const kv_elem_source source = drawing_candidates(d, area);
        if (source.candidates == nullptr)
            state.SkipWithError("the grid was not brought up to date");
        benchmark::DoNotOptimize(source.candidates);
    }
    drawing_free(d);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GridAfterMove)
    ->Range(1 << 14, 1 << 20)
    ->Arg(100000)
    ->Arg(1000000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// The click after drawing a new line, the one drawn before having been killed: the grid follows
// the unlinking and freeing (a pass over its elements) and the line added at the end.
void BM_GridAfterAppend(benchmark::State& state) {
    kv_drawing* d = make_drawing(state.range(0));
    const kv_rect area{499.0, 200.0, 502.0, 203.0};
    benchmark::DoNotOptimize(drawing_candidates(d, area).candidates);
    benchmark::DoNotOptimize(drawing_candidates(d, area).candidates);
    kv_list_node* last = drawing_elements_last(d);
    kv_attribs a{};
    a.bytes[KV_LINE_TYPE] = 1;
    const kv_point points[2] = {{500.0, 201.0}, {501.5, 202.5}};
    for (auto _ : state) {
        kv_element* e = nullptr;
        elem_new(&e, KV_LINE, 1, 0, 0, 2, 0, points, nullptr, &a);
        drawing_elements_add(d, reinterpret_cast<std::uintptr_t>(e));
        const kv_elem_source source = drawing_candidates(d, area);
        if (source.candidates == nullptr)
            state.SkipWithError("the grid was not brought up to date");
        benchmark::DoNotOptimize(source.candidates);
        drawing_elements_unlinking(d, reinterpret_cast<std::uintptr_t>(e));
        list_drop_next(last);
        d->elements_end = last;
        elem_free(e);
    }
    drawing_free(d);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GridAfterAppend)
    ->Range(1 << 14, 1 << 20)
    ->Arg(100000)
    ->Arg(1000000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// Half the drawing picked in reverse order, sorted into drawing order and put on top.
void BM_SortAndRestack(benchmark::State& state) {
    kv_drawing* d = make_drawing(state.range(0));
    for (auto _ : state) {
        pick_add_list(d, elem_list_select_layer(d->elements, nullptr, 1, 20, 0, 0), 0);
        pick_sort_view(d, 1);
        pick_restack(d, 1);
        pick_clear(d);
    }
    drawing_free(d);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortAndRestack)->Range(1 << 14, 1 << 20)->Complexity(benchmark::oN);

// Deleting one half, then the other: the second deletion destroys the first half.
void BM_DeleteMany(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        kv_drawing* d = make_drawing(state.range(0));
        state.ResumeTiming();
        pick_add_list(d, elem_list_select_layer(d->elements, nullptr, 1, 20, 0, 0), 0);
        pick_delete(d);
        pick_add_list(d, elem_list_select_layer(d->elements, nullptr, 2, 20, 0, 0), 0);
        pick_delete(d);
        state.PauseTiming();
        drawing_free(d);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DeleteMany)->Range(1 << 14, 1 << 20)->Complexity(benchmark::oN)->Iterations(3);

} // namespace
