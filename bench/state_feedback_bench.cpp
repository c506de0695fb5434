// The cost of one pointer motion of the input state machine on a full-HD view over 10,000 and
// 1,000,000 lines, with the crosshair on: a rubber line, a 100-point polyline band and an
// ellipse band. Without snapping (pick type 0) a motion must not depend on the drawing's size
// and should cost at most about three times the drawing layer drawing that band and crosshair
// twice; with the default pick type it should cost little more than the one snap search
// (pick_next_point) it makes.
#include "engine/core/attribs.h"
#include "engine/core/device/view.h"
#include "engine/core/drawing.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick_hit.h"
#include "engine/view/state.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace kelvo;
namespace gdi = platform::gdi;
namespace wnd = platform::wnd;

constexpr int width = 1920;
constexpr int height = 1080;

void ensure_app() {
    static int argc = 1;
    static char name[] = "state_feedback_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
}

// n short lines spread evenly over the view's world.
kv_drawing* drawing_of_lines(std::int64_t n) {
    kv_drawing* d = drawing_new();
    kv_attribs a{};
    a.bytes[KV_LINE_TYPE] = 1;
    a.bytes[KV_LINE_COLOR] = 1;
    const auto columns =
        static_cast<std::int64_t>(std::sqrt(static_cast<double>(n) * width / height)) + 1;
    const double step = static_cast<double>(width) / static_cast<double>(columns);
    kv_list_node* last = nullptr;
    for (std::int64_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i % columns) * step;
        const double y = static_cast<double>(i / columns) * step;
        const kv_point points[2] = {{x, y}, {x + step / 2, y + step / 3}};
        kv_element* e = nullptr;
        elem_new(&e, KV_LINE, 1, 0, 0, 2, 0, points, nullptr, &a);
        last = list_insert_after(last, reinterpret_cast<std::uintptr_t>(e));
        if (d->elements == nullptr)
            d->elements = last;
    }
    return d;
}

kv_state_event event_at(wnd::Window* w, std::uint32_t message, int x, int y) {
    const auto lparam = static_cast<std::int32_t>((static_cast<std::uint32_t>(y) << 16) |
                                                  static_cast<std::uint32_t>(x & 0xFFFF));
    return {w, message, 0, lparam, 0, x, y};
}

// A view on a headless window over the drawing, and an input state on it.
struct Scene {
    wnd::Window* window = nullptr;
    kv_view* view = nullptr;
    kv_drawing* drawing = nullptr;
    kv_state* state = nullptr;
    std::vector<kv_point> world;

    explicit Scene(std::int64_t lines) {
        ensure_app();
        engine_globals_reset();
        engine_globals_init();
        window = wnd::HeadlessWindow::create({width, height});
        view_ctx_new(view);
        dev_view_form(view, window, "/nonexistent");
        dev_view_assign(view, window);
        dev_view_resize(view, KV_BUFFER_BASE | KV_BUFFER_DISPLAY);
        drawing = drawing_of_lines(lines);
        drawing_attach_view(drawing, view);
        drawing_set_bounds(drawing, KV_INIT_WINDOW, 0, 0, width, height);
        drawing_set_snap(drawing, 2);
        world.assign(201, kv_point{});
        state_create(state, nullptr, window, 0, world.data(), 200);
        view_ctx_state_set(view, state);
        state_configure(state, drawing, nullptr);
        state_flag_set(state, KV_SF_CROSSHAIR, 1);
        const kv_state_event in = event_at(window, KV_MSG_ENTER, 100, 100);
        state_enter(state, drawing, &in);
    }
    ~Scene() {
        state_destroy(state);
        view_ctx_free(view);
        drawing->view = nullptr;
        drawing_free(drawing);
        engine_globals_reset();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void press(int x, int y) {
        const kv_state_event e = event_at(window, KV_MSG_LEFT_DOWN, x, y);
        state_btn_down(state, drawing, &e);
    }
    // Starts the kind's figure: a line or ellipse from one press, a polyline of 100 points.
    void start(int kind, int points) {
        state_init(state, kind, 2, nullptr, 0);
        press(100, 100);
        for (int i = 1; i < points; ++i)
            press(100 + 17 * i % 1700, 100 + 7 * i % 900);
    }
    // Motions between two far points, so every band changes.
    void motions(benchmark::State& s) {
        const std::array<kv_state_event, 2> e = {event_at(window, KV_MSG_MOTION, 900, 600),
                                                 event_at(window, KV_MSG_MOTION, 1300, 800)};
        std::size_t i = 0;
        for (auto _ : s) {
            state_motion(state, drawing, &e[i]);
            i ^= 1;
        }
    }
};

void motion_bench(benchmark::State& s, int kind, int points, std::uint32_t pick_type) {
    Scene scene(s.range(0));
    pick_set_type(scene.drawing, 0, 0xFFFFFFFFu);
    pick_set_type(scene.drawing, 1, pick_type);
    scene.start(kind, points);
    scene.motions(s);
    s.SetComplexityN(s.range(0));
}

void BM_MotionLine(benchmark::State& s) {
    motion_bench(s, KV_KIND_LINE, 1, 0);
}
void BM_MotionPolyline100(benchmark::State& s) {
    motion_bench(s, KV_KIND_POLYLINE, 100, 0);
}
void BM_MotionEllipse(benchmark::State& s) {
    motion_bench(s, KV_KIND_ELLIPSE, 1, 0);
}
// With the default pick type (grid and vertices): one snap search per motion.
void BM_MotionLineDefaultPickType(benchmark::State& s) {
    motion_bench(s, KV_KIND_LINE, 1, KV_PICK_TYPE_DEFAULT);
}
BENCHMARK(BM_MotionLine)->Arg(10'000)->Arg(1'000'000);
BENCHMARK(BM_MotionPolyline100)->Arg(10'000)->Arg(1'000'000);
BENCHMARK(BM_MotionEllipse)->Arg(10'000)->Arg(1'000'000);
BENCHMARK(BM_MotionLineDefaultPickType)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// The snap search alone at the same points.
void BM_PickNextPoint(benchmark::State& s) {
    Scene scene(s.range(0));
    const std::array<kv_device_point, 2> at = {kv_device_point{900, 600}, {1300, 800}};
    std::size_t i = 0;
    for (auto _ : s) {
        kv_device_point d = at[i];
        kv_point w{};
        benchmark::DoNotOptimize(pick_next_point(scene.drawing, &d, &w));
        i ^= 1;
    }
}
BENCHMARK(BM_PickNextPoint)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// The drawing layer alone: the band and the crosshair drawn twice in not-xor on the window's
// context (away and back), as a motion does.
void draw_bench(benchmark::State& s, int kind) {
    Scene scene(10);
    gdi::Dc* dc = scene.window->dc();
    std::vector<gdi::Point> polyline(100);
    for (int i = 0; i < 100; ++i)
        polyline[static_cast<std::size_t>(i)] = {100 + 17 * i % 1700, 100 + 7 * i % 900};
    const std::array<gdi::Point, 2> at = {gdi::Point{900, 600}, {1300, 800}};
    std::size_t i = 0;
    for (auto _ : s) {
        const gdi::Point p = at[i];
        i ^= 1;
        const int rop = gdi::set_rop2(dc, gdi::RopNotXor);
        for (int twice = 0; twice < 2; ++twice) {
            gdi::move_to(dc, 0, p.y);
            gdi::line_to(dc, width, p.y);
            gdi::move_to(dc, p.x, 0);
            gdi::line_to(dc, p.x, height);
            if (kind == KV_KIND_LINE) {
                gdi::move_to(dc, 100, 100);
                gdi::line_to(dc, p.x, p.y);
            } else if (kind == KV_KIND_ELLIPSE) {
                gdi::ellipse(dc, 100, 100, p.x, p.y);
            } else {
                polyline.back() = p;
                gdi::polyline(dc, polyline);
            }
        }
        gdi::set_rop2(dc, rop);
    }
}
void BM_DrawLineBandTwice(benchmark::State& s) {
    draw_bench(s, KV_KIND_LINE);
}
void BM_DrawPolylineBandTwice(benchmark::State& s) {
    draw_bench(s, KV_KIND_POLYLINE);
}
void BM_DrawEllipseBandTwice(benchmark::State& s) {
    draw_bench(s, KV_KIND_ELLIPSE);
}
BENCHMARK(BM_DrawLineBandTwice);
BENCHMARK(BM_DrawPolylineBandTwice);
BENCHMARK(BM_DrawEllipseBandTwice);

} // namespace
