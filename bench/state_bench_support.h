// What the input state benchmarks share: a full-HD headless view with base and display buffers
// over a drawing of short lines spread evenly over it, an input state on that view, and window
// events for it.
#pragma once

#include "engine/core/attribs.h"
#include "engine/core/device/view.h"
#include "engine/core/drawing.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/view/drawing_view.h"
#include "engine/view/state.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace state_bench {

using namespace kelvo;
namespace gdi = platform::gdi;
namespace wnd = platform::wnd;

inline constexpr int width = 1920;
inline constexpr int height = 1080;

inline void ensure_app() {
    static int argc = 1;
    static char name[] = "state_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
}

// n short lines on a grid of the given step from (x0, y0), appended after the node (the new last
// node is answered); columns per row as given.
inline kv_list_node* append_lines(kv_list& list, kv_list_node* last, std::int64_t n,
                                  std::int64_t columns, double step, double x0, double y0) {
    kv_attribs a{};
    a.bytes[KV_LINE_TYPE] = 1;
    a.bytes[KV_LINE_COLOR] = 1;
    for (std::int64_t i = 0; i < n; ++i) {
        const double x = x0 + static_cast<double>(i % columns) * step;
        const double y = y0 + static_cast<double>(i / columns) * step;
        const kv_point points[2] = {{x, y}, {x + step / 2, y + step / 3}};
        kv_element* e = nullptr;
        elem_new(&e, KV_LINE, 1, 0, 0, 2, 0, points, nullptr, &a);
        last = list_insert_after(last, reinterpret_cast<std::uintptr_t>(e));
        if (list == nullptr)
            list = last;
    }
    return last;
}

// n short lines spread evenly over the view's world.
inline kv_drawing* drawing_of_lines(std::int64_t n) {
    kv_drawing* d = drawing_new();
    const auto columns =
        static_cast<std::int64_t>(std::sqrt(static_cast<double>(n) * width / height)) + 1;
    append_lines(d->elements, nullptr, n, columns,
                 static_cast<double>(width) / static_cast<double>(columns), 0.0, 0.0);
    return d;
}

inline kv_state_event event_at(wnd::Window* w, std::uint32_t message, int x, int y) {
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

    void send(std::uint32_t message, int x, int y) {
        const kv_state_event e = event_at(window, message, x, y);
        state_dispatch(state, drawing, &e);
    }
    void press(int x, int y) { send(KV_MSG_LEFT_DOWN, x, y); }
    // Starts the kind's figure: a line or ellipse from one press, a polyline of 100 points.
    void start(int kind, int points) {
        state_init(state, kind, 2, nullptr, 0);
        press(100, 100);
        for (int i = 1; i < points; ++i)
            press(100 + 17 * i % 1700, 100 + 7 * i % 900);
    }
    // Motions between two points, one after the other.
    void motions(benchmark::State& s, kv_device_point a = {900, 600},
                 kv_device_point b = {1300, 800}) {
        const std::array<kv_state_event, 2> e = {event_at(window, KV_MSG_MOTION, a.x, a.y),
                                                 event_at(window, KV_MSG_MOTION, b.x, b.y)};
        std::size_t i = 0;
        for (auto _ : s) {
            state_motion(state, drawing, &e[i]);
            i ^= 1;
        }
    }
};

} // namespace state_bench
