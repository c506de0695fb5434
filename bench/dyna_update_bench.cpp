// Process values sent to 100,000 short lines (about 10 pixels each) over a full-HD view with a
// base buffer, through the picked elements' update as the host sends them: a value that changes
// nothing must take less than 10 ms, a value that recolours every line (colour kind) or moves every
// line (move kind) less than 100 ms, a blink step that switches every line less than 100 ms; the
// time per element at 100,000 lines at most 1.5 times that at 10,000. Saving and loading such a
// drawing with a colour and a move record on every line is measured as the drawing-file benchmark
// measures plain lines.
#include "engine/core/engine_globals.h"
#include "engine/core/klv_file.h"

#include "dyna_scene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace kelvo;
using namespace velmar_bench;

// The two drawing sizes, for the time per element at each.
void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

void per_element(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

// The same value again: every kind answers that nothing changed.
void BM_ValueChangingNothing(benchmark::State& state) {
    DynaScene scene(state.range(0), COLOUR | MOVE);
    scene.send(25);
    for (auto _ : state)
        scene.send(25);
    per_element(state);
}
BENCHMARK(BM_ValueChangingNothing)->Apply(sizes);

// Values alternating between a and b.
void alternate(benchmark::State& state, int with, double a, double b) {
    DynaScene scene(state.range(0), with);
    double value = a;
    for (auto _ : state) {
        value = value == a ? b : a;
        scene.send(value);
    }
    per_element(state);
}

// Values from one colour range to the other: every line recoloured and repainted.
void BM_ValueRecolouringEveryLine(benchmark::State& state) {
    alternate(state, COLOUR, 25, 75);
}
BENCHMARK(BM_ValueRecolouringEveryLine)->Apply(sizes);

// Values moving every line back and forth by a pixel.
void BM_ValueMovingEveryLine(benchmark::State& state) {
    alternate(state, MOVE, 0, 50);
}
BENCHMARK(BM_ValueMovingEveryLine)->Apply(sizes);

// Blink steps of rate 1: every step after the first switches every line.
void BM_BlinkStepSwitchingEveryLine(benchmark::State& state) {
    DynaScene scene(state.range(0), BLINK);
    scene.send(50);
    drawing_dyna_blink_init(scene.drawing);
    drawing_dyna_blink(scene.drawing);
    for (auto _ : state)
        drawing_dyna_blink(scene.drawing);
    per_element(state);
}
BENCHMARK(BM_BlinkStepSwitchingEveryLine)->Apply(sizes);

// Saving and loading the drawing with a colour and a move record on every line.
void BM_SaveAndLoadWithRecords(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "velmar-dyna-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    engine_globals_reset();
    engine_globals_init();
    kv_drawing* d = DynaScene::make_drawing(state.range(0), COLOUR | MOVE);
    const int format = static_cast<int>(state.range(1));
    for (auto _ : state) {
        drawing_write(d, pattern.c_str(), "d.klv", format);
        kv_drawing* back = drawing_new();
        drawing_read(back, pattern.c_str(), "d.klv");
        drawing_free(back);
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(fs::file_size(fs::path(pattern) / "d.klv")));
    per_element(state);
    drawing_free(d);
    fs::remove_all(pattern);
    engine_globals_reset();
}
BENCHMARK(BM_SaveAndLoadWithRecords)
    ->Args({100'000, KV_FORMAT_ASCII})
    ->Args({100'000, KV_FORMAT_BINARY})
    ->Args({100'000, KV_FORMAT_COMPACT})
    ->Unit(benchmark::kMillisecond);

} // namespace
