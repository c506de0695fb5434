// Element lists hold up to a million elements; these walks must stay linear (or n log n) in them.
#include "engine/core/list.h"

#include <benchmark/benchmark.h>

#include <cstdint>

using namespace kelvo;

namespace {

kv_list make_list(std::int64_t n) {
    kv_list l = nullptr;
    for (std::int64_t i = n; i > 0; --i)
        l = list_push(l, static_cast<std::uintptr_t>(i));
    return l;
}

// Every k-th value of 1..n, as a second list.
kv_list every_kth(std::int64_t n, std::int64_t k) {
    kv_list l = nullptr;
    for (std::int64_t i = n; i > 0; i -= k)
        l = list_push(l, static_cast<std::uintptr_t>(i));
    return l;
}

void BM_PushAndFree(benchmark::State& state) {
    for (auto _ : state)
        list_free(make_list(state.range(0)));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PushAndFree)->Range(1 << 10, 1 << 20)->Complexity(benchmark::oN);

void BM_CopyReverse(benchmark::State& state) {
    kv_list l = make_list(state.range(0));
    for (auto _ : state) {
        kv_list c = list_reverse(list_copy(l));
        benchmark::DoNotOptimize(c);
        list_free(c);
    }
    list_free(l);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CopyReverse)->Range(1 << 10, 1 << 20)->Complexity(benchmark::oN);

// A selection of half the elements, checked against the element list.
void BM_ContainsAll(benchmark::State& state) {
    kv_list l = make_list(state.range(0));
    kv_list s = every_kth(state.range(0), 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(list_contains_all(l, s));
    list_free(s);
    list_free(l);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ContainsAll)->Range(1 << 10, 1 << 20)->Complexity(benchmark::oNLogN);

// Merging a tenth of the elements into one container.
void BM_ReplaceMembers(benchmark::State& state) {
    kv_list s = every_kth(state.range(0), 10);
    for (auto _ : state) {
        state.PauseTiming();
        kv_list l = make_list(state.range(0));
        state.ResumeTiming();
        l = list_replace_members(l, s, 0);
        state.PauseTiming();
        list_free(l);
        state.ResumeTiming();
    }
    list_free(s);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReplaceMembers)->Range(1 << 10, 1 << 20)->Complexity(benchmark::oNLogN);

} // namespace
