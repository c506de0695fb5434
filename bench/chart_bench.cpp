// Charts at volume.
// - A curves data file of about 1,000,000 values (32,000 rows of an x token and 30 curves) read
//   by one update as a chart lays it out (256 values a curve kept): 150 MB/s or more.
// - A curves element of 100,000 points (four curves of 25,000) updated and painted into a
//   full-HD view, next to the same points as four polyline elements: at most 1.25 times.
// - A gantt diagram rebuilt from its file (100,000 bars in 1,000 rows at 200,000 bars a second
//   or more; 10,000 bars in one row at most 1.5 times that time per bar).
// - 1,000,000 values fed through the append kind into a trend of capacity 10,000 (scroll
//   direction 1, fraction 0.25): unpainted through the picked elements' stored values at
//   1,000,000 a second or more, painted through the value update of a list on a view at 200,000
//   or more.
#include "headless_view.h"

#include "engine/core/attribs.h"
#include "engine/core/attribs_set.h"
#include "engine/core/device/device_tools.h"
#include "engine/core/device/view.h"
#include "engine/core/drawing.h"
#include "engine/core/dyna.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/types/curves.h"
#include "engine/types/diagram.h"
#include "engine/types/elem_diagram.h"
#include "engine/types/graf_config.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick.h"
#include "engine/view/pick_dyna.h"
#include "platform/base/text_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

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
    velmar_bench::HeadlessView screen{1920, 1080};
    kv_drawing* drawing = nullptr;
    kv_element* trend = nullptr;

    TrendScene() {
        dev_view_resize(screen.view, KV_BUFFER_BASE);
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
        drawing_attach_view(drawing, screen.view);
        drawing_set_bounds(drawing, KV_INIT_WINDOW, 0, 0, 1920, 1080);
        elem_diagram_update_data(trend, screen.view, 0, 0, nullptr, nullptr);
        // Project the diagram before its first drawing, as a loaded drawing's update would.
        elem_update(trend, screen.view);
        drawing_clear_view(drawing);
        drawing_redraw(drawing);
        pick_add_list(drawing, list_copy(drawing->elements), 0);
    }
    ~TrendScene() {
        drawing->view = nullptr;
        drawing_free(drawing);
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

// ---- Curves ----

namespace curves_bench {

std::filesystem::path scratch() {
    auto dir = std::filesystem::temp_directory_path() / "velmar-chart-bench";
    std::filesystem::create_directories(dir);
    return dir;
}

// rows lines of an x token and `curves` values of up to four digits.
std::string data_file(const std::string& name, int rows, int curves) {
    const std::string path = (scratch() / name).string();
    std::ofstream out(path, std::ios::binary);
    std::mt19937 random(17);
    std::string line;
    for (int r = 0; r < rows; ++r) {
        line = std::to_string(r);
        for (int c = 0; c < curves; ++c) {
            line += ' ';
            line += std::to_string(random() % 1000);
        }
        line += "\n";
        out << line;
    }
    return path;
}

// A curves record of `curves` line curves over rows x positions in the box, reading every
// step-th row.
void curves_record(kv_curves_prim& p, const std::string& file, int rows, int curves, int step,
                   kv_point top_left, kv_point bottom_right) {
    p.x_span = static_cast<std::int16_t>(rows);
    p.rows = static_cast<std::int16_t>(rows);
    p.top_left = top_left;
    p.bottom_right = bottom_right;
    counted_text_assign(p.name, file.data(), static_cast<std::int32_t>(file.size()));
    p.item.resize(curves + 1);
    const kv_point tl{0.0, 1000.0};
    const kv_point br{static_cast<double>(rows), 0.0};
    p.item.items[0] = {128, 0, 0, 0, 0, 0, 0, 0, tl, br};
    for (int k = 1; k <= curves; ++k)
        p.item.items[k] = {2,  0,
                           0,  static_cast<std::int16_t>(rows / step),
                           0,  static_cast<std::int16_t>(rows),
                           0,  static_cast<std::int16_t>(step),
                           tl, br};
}

void BM_CurvesDataRead(benchmark::State& state) {
    engine_globals_reset();
    engine_globals_init();
    constexpr int rows = 32000;
    constexpr int curves = 30;
    const std::string file = data_file("read.dat", rows, curves);
    kv_curves_prim p;
    curves_record(p, file, rows, curves, 125, {0.0, 1000.0}, {1000.0, 0.0});
    kv_curves_attr a;
    kv_curves_disp d;
    curves_display_make(d, p);
    kv_matrix view{};
    geo_matrix_identity(view);
    for (auto _ : state) {
        auto in = chart_file_open(file, KV_CURVES_WHERE);
        curves_layout(d, p, a, view);
        curves_data_read(*in, d, p, a);
        benchmark::DoNotOptimize(d.item[30].values);
    }
    if (d.item[30].values != 256)
        state.SkipWithError("not 256 values a curve");
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(file)));
    engine_globals_reset();
    std::filesystem::remove_all(scratch());
}
BENCHMARK(BM_CurvesDataRead)->Unit(benchmark::kMillisecond);

constexpr int width = 1920;
constexpr int height = 1080;
constexpr int points = 25000;

kv_attribs attribs() {
    kv_attribs a{};
    a.bytes[KV_LINE_TYPE] = 1;
    a.bytes[KV_LINE_WIDTH] = 1;
    a.bytes[KV_LINE_COLOR] = 9;
    a.bytes[KV_TEXT_SIZE] = 10;
    return a;
}

struct Scene {
    velmar_bench::HeadlessView screen{width, height};
    kv_view* view = screen.view;
    kv_list list = nullptr;

    explicit Scene(bool curves) {
        dev_view_matrices_set(view, {0, 0, width, height});
        dev_view_clear(view);
        build(curves);
    }
    ~Scene() {
        elem_list_free(list);
        std::filesystem::remove_all(scratch());
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void add(kv_element* e) { list = list_push(list, reinterpret_cast<std::uintptr_t>(e)); }

    void build(bool curves) {
        const std::string file = data_file("paint.dat", points, 4);
        const kv_point tl{10.0, 1070.0};
        const kv_point br{1910.0, 10.0};
        kv_curves_prim p;
        curves_record(p, file, points, 4, 1, tl, br);
        kv_attribs a = attribs();
        char unit[8] = "";
        a.curves_unit = unit;
        if (curves) {
            attribs_curves_n_set(&a, 5);
            std::vector<double> v = {tl.x, tl.y, br.x, br.y, 1.0, 0.0, points, points, 0, points};
            for (std::int32_t k = 0; k < p.item.count; ++k) {
                const kv_curves_item& i = p.item.items[k];
                v.insert(v.end(),
                         {double(i.kind), double(i.text_count), double(i.text_width), double(i.per),
                          double(i.text_count2), double(i.rows), double(i.interval), double(i.step),
                          i.window_tl.x, i.window_tl.y, i.window_br.x, i.window_br.y});
            }
            kv_element* e = nullptr;
            elem_new(&e, KV_CURVES, 1, 0, 0, 5, static_cast<std::uint16_t>(file.size()), v.data(),
                     file.c_str(), &a);
            add(e);
            return;
        }
        // The same world points as four polylines.
        std::ifstream in(file);
        std::vector<std::vector<kv_point>> lines(4);
        double x = 0.0;
        double value = 0.0;
        for (int r = 0; r < points && in >> x; ++r) {
            for (int c = 0; c < 4 && in >> value; ++c)
                lines[c].push_back(
                    {tl.x + (br.x - tl.x) * x / points, br.y + (tl.y - br.y) * value / 1000.0});
        }
        for (const auto& line : lines) {
            kv_element* e = nullptr;
            elem_new(&e, KV_POLYLINE, 1, 0, 0, static_cast<std::uint16_t>(line.size()), 0,
                     line.data(), nullptr, &a);
            add(e);
        }
    }
};

void paint(benchmark::State& state, bool curves) {
    Scene scene(curves);
    for (auto _ : state) {
        elem_list_update(scene.list, scene.view);
        dev_elements_draw(scene.view, scene.list, KV_DRAW_ALL);
    }
    state.SetItemsProcessed(state.iterations() * 4 * points);
}

void BM_CurvesPaint100000Points(benchmark::State& state) {
    paint(state, true);
}
void BM_FourPolylinesPaint100000Points(benchmark::State& state) {
    paint(state, false);
}
BENCHMARK(BM_CurvesPaint100000Points)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourPolylinesPaint100000Points)->Unit(benchmark::kMillisecond);

} // namespace curves_bench

} // namespace
