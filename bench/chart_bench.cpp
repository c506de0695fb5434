// Charts at volume.
// - A curves data file of about 1,000,000 values (32,000 rows of an x token and 30 curves) read
//   by one update as a chart lays it out (256 values a curve kept): 150 MB/s or more.
// - A curves element of 100,000 points (four curves of 25,000) updated and painted into a
//   full-HD view, next to the same points as four polyline elements: at most 1.25 times.
#include "engine/core/attribs.h"
#include "engine/core/attribs_set.h"
#include "engine/core/device/device_tools.h"
#include "engine/core/device/view.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/types/curves.h"
#include "engine/types/graf_config.h"
#include "platform/base/text_file.h"
#include "platform/window/window.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace kelvo;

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
        for (int c = 0; c < curves; ++c)
            line += " " + std::to_string(random() % 1000);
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
    std::unique_ptr<QGuiApplication> app;
    platform::wnd::Window* window = nullptr;
    kv_view* view = nullptr;
    kv_list list = nullptr;

    explicit Scene(bool curves) {
        static int argc = 1;
        static char name[] = "chart_bench";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        engine_globals_reset();
        engine_globals_init();
        window = platform::wnd::HeadlessWindow::create({width, height});
        view_ctx_new(view);
        dev_view_form(view, window, "/nonexistent");
        dev_view_assign(view, window);
        dev_view_matrices_set(view, {0, 0, width, height});
        dev_view_clear(view);
        build(curves);
    }
    ~Scene() {
        elem_list_free(list);
        view_ctx_free(view);
        engine_globals_reset();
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

} // namespace
