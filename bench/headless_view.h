// The benchmarks' view on a headless window: a Qt application on the offscreen platform (made
// here unless one exists, and ended with the view), the engine's globals started afresh, a
// headless window of the given size and a view formed on it and assigned to it. The view is freed
// and the globals reset when it goes; what a benchmark builds over it (lists, drawings) must be
// freed before that, so a scene holds it as its first member.
#pragma once

#include "bench_session.h"
#include "engine/core/device/view.h"
#include "engine/core/engine_globals.h"
#include "platform/window/window.h"

#include <QGuiApplication>

#include <memory>

namespace velmar_bench {

struct HeadlessView {
    std::unique_ptr<QGuiApplication> app;
    platform::wnd::Window* window = nullptr;
    kelvo::kv_view* view = nullptr;

    HeadlessView(int width, int height) : app(offscreen_app()) {
        kelvo::engine_globals_reset();
        kelvo::engine_globals_init();
        window = platform::wnd::HeadlessWindow::create({width, height});
        kelvo::view_ctx_new(view);
        kelvo::dev_view_form(view, window, "/nonexistent");
        kelvo::dev_view_assign(view, window);
    }
    ~HeadlessView() {
        kelvo::view_ctx_free(view);
        kelvo::engine_globals_reset();
    }
    HeadlessView(const HeadlessView&) = delete;
    HeadlessView& operator=(const HeadlessView&) = delete;
};

} // namespace velmar_bench
