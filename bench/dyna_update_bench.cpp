// Process values sent to 100,000 short lines (about 10 pixels each) over a full-HD view with a
// base buffer, through the picked elements' update as the host sends them: a value that changes
// nothing must take less than 10 ms, a value that recolours every line (colour kind) or moves every
// line (move kind) less than 100 ms, a blink step that switches every line less than 100 ms; the
// time per element at 100,000 lines at most 1.5 times that at 10,000. Saving and loading such a
// drawing with a colour and a move record on every line is measured as the drawing-file benchmark
// measures plain lines.
#include "engine/core/attribs.h"
#include "engine/core/device/device_tools.h"
#include "engine/core/device/view.h"
#include "engine/core/drawing.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/core/klv_file.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick.h"
#include "engine/view/pick_dyna.h"

#include "headless_view.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace kelvo;

constexpr int width = 1920;
constexpr int height = 1080;

enum kinds : int { COLOUR = 1, MOVE = 2, BLINK = 4 };

// The view over a drawing of n lines of 10 units on a grid filling the view, each with the
// records asked for; all lines picked, drawn once.
struct DynaScene : velmar_bench::HeadlessView {
    kv_drawing* drawing = nullptr;

    DynaScene(std::int64_t n, int with) : HeadlessView(width, height) {
        dev_view_resize(view, KV_BUFFER_BASE);
        drawing = make_drawing(n, with);
        drawing_attach_view(drawing, view);
        drawing_set_bounds(drawing, KV_INIT_WINDOW, 0, 0, width, height);
        drawing_clear_view(drawing);
        drawing_redraw(drawing);
        pick_add_list(drawing, list_copy(drawing->elements), 0);
    }
    ~DynaScene() {
        drawing->view = nullptr;
        drawing_free(drawing);
    }
    DynaScene(const DynaScene&) = delete;
    DynaScene& operator=(const DynaScene&) = delete;

    static kv_drawing* make_drawing(std::int64_t n, int with) {
        kv_drawing* d = drawing_new();
        kv_attribs a{};
        a.bytes[KV_LINE_TYPE] = 1;
        a.bytes[KV_LINE_COLOR] = 1;
        const std::int64_t columns = 160;
        const double row_height = static_cast<double>(height) * columns / static_cast<double>(n);
        kv_list_node* last = nullptr;
        for (std::int64_t i = 0; i < n; ++i) {
            const double x = static_cast<double>(i % columns) * 12.0;
            const double y = static_cast<double>(i / columns) * row_height;
            const kv_point points[2] = {{x, y}, {x + 10.0, y}};
            kv_element* e = nullptr;
            elem_new(&e, KV_LINE, 1, 0, 0, 2, 0, points, nullptr, &a);
            if ((with & COLOUR) != 0) {
                const kv_point ranges[4] = {{0, 50}, {2, 0}, {50, 100}, {4, 0}};
                elem_dyna_add(e, KV_DYNA_COLOR, 2, ranges);
            }
            if ((with & MOVE) != 0) {
                const kv_point move[3] = {{0, 0}, {2, 0}, {0, 0}};
                elem_dyna_add(e, KV_DYNA_MOVE, 1, move);
            }
            if ((with & BLINK) != 0) {
                const kv_point range[2] = {{0, 100}, {1, 0}};
                elem_dyna_add(e, KV_DYNA_BLINK, 1, range);
            }
            last = list_insert_after(last, reinterpret_cast<std::uintptr_t>(e));
            if (d->elements == nullptr)
                d->elements = last;
        }
        return d;
    }

    void send(double value) { pick_dyna_update(drawing, &value, 1, 0); }
};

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
