// A started workspace on a shown 640 x 480 surface widget (the view's kind of window), for the
// tests of what is drawn on the window and of the workspace's loops on it; mouse input sent to
// the widget as the toolkit sends it.
#pragma once

#include "workspace_support.h"

#include "app/model/feedback_overlay.h"
#include "platform/appkit/resources.h"
#include "platform/window/surface_widget.h"
#include "widget_input.h"

#include <QApplication>
#include <QImage>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <vector>

namespace model_test {

class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        velmar::res::install_resources();
        copy_workspace_fixture(start.dir.path());
        view = make_view();
        view->resize(640, 480);
        view->show();
        QApplication::processEvents();
        ws = std::make_unique<velmar::CDrawingWorkspace>();
        ASSERT_EQ(ws->InitEngine(reinterpret_cast<kelvo_window>(view->record()), view.get()), 1);
        ASSERT_EQ(ws->UpdateView(), 1);
    }
    // The widget the workspace draws on; a fixture may give a kind of its own.
    virtual std::unique_ptr<platform::wnd::SurfaceWidget> make_view() {
        return std::make_unique<platform::wnd::SurfaceWidget>();
    }
    void TearDown() override {
        if (view != nullptr)
            overlay().HideAll();
        if (ws != nullptr && ws->engine_started != 0)
            ws->ExitEngine();
        ws.reset();
        view.reset();
        // The cursors the loops loaded go with their table.
        platform::appkit::set_cursor_table({});
    }

    velmar::FeedbackOverlay& overlay() const { return *velmar::FeedbackOverlay::Of(view.get()); }
    QImage surface() const { return view->record()->surface().copy(); }
    // A line of the current drawing, drawn; nothing stays selected.
    static void add_line(double x1, double y1, double x2, double y2, uint32_t id) {
        const kelvo_point points[2] = {{x1, y1}, {x2, y2}};
        int32_t s = -1;
        ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, points, 0, nullptr, &id, &s), 0);
        Kelvo_pick_clear(&s);
        ASSERT_EQ(Kelvo_pick_id(id, 0, &s), 0);
        Kelvo_pick_draw(&s);
        Kelvo_pick_clear(&s);
    }
    static kelvo_device_point device(double x, double y) {
        kelvo_device_point p{0, 0};
        int32_t s = -1;
        Kelvo_world_to_view(x, y, &p, &s);
        return p;
    }
    // The window point of a world point.
    static QPoint at(double x, double y) {
        const kelvo_device_point p = device(x, y);
        return {p.x, p.y};
    }
    static kelvo_point world(int x, int y) {
        kelvo_point w{0.0, 0.0};
        int32_t s = -1;
        Kelvo_view_to_world(x, y, &w, &s);
        return w;
    }
    static int selected_count() {
        int32_t count = 0;
        int32_t s = -1;
        Kelvo_pick_get_count(&count, &s);
        return s == 0 ? count : 0;
    }
    // Which of the ids are selected; the selection stays.
    static std::set<uint32_t> selected_among(std::initializer_list<uint32_t> ids) {
        std::set<uint32_t> found;
        int32_t s = -1;
        int32_t selection = -1;
        if (Kelvo_pick_store(&selection, &s) != 0 || s != 0)
            return found;
        for (const uint32_t id : ids) {
            int32_t one = -1;
            Kelvo_pick_clear(&s);
            Kelvo_pick_id(id, 0, &s);
            Kelvo_pick_store(&one, &s);
            Kelvo_pick_set(selection, one, 64, &s);
            if (s == 0)
                found.insert(id);
        }
        Kelvo_pick_clear(&s);
        Kelvo_pick_restore(selection, &s);
        return found;
    }
    // A press and its release, or a move, at the widget-local point.
    void click(Qt::MouseButton button, QPoint at) const {
        velmar_test::send_mouse(view.get(), QEvent::MouseButtonPress, button, at);
        velmar_test::send_mouse(view.get(), QEvent::MouseButtonRelease, button, at);
    }
    void move(QPoint at) const {
        velmar_test::send_mouse(view.get(), QEvent::MouseMove, Qt::NoButton, at);
    }
    // The right button in the window's corner, away from the elements: it ends a loop.
    void right_click() const { click(Qt::RightButton, {5, 5}); }
    // Runs the steps one after the other from the event loop, each once the previous returned
    // (a step may open a message box, whose hook answers at once). A new script drops what is
    // left of the previous one.
    void script(std::vector<std::function<void()>> steps) {
        steps_ = std::move(steps);
        next_ = 0;
        const int run = ++script_run_;
        QTimer::singleShot(0, &context_, [this, run] { run_next(run); });
    }

    Messages messages;
    StartDir start;
    std::unique_ptr<platform::wnd::SurfaceWidget> view;
    std::unique_ptr<velmar::CDrawingWorkspace> ws;

private:
    void run_next(int run) {
        if (run != script_run_ || next_ >= steps_.size())
            return;
        steps_[next_++]();
        if (next_ < steps_.size())
            QTimer::singleShot(0, &context_, [this, run] { run_next(run); });
    }
    QObject context_; // the steps' timers end with the test
    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
    int script_run_ = 0;
};

} // namespace model_test
