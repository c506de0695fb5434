/*
 * Drives the debug output window along two paths: directly through its open and append calls, and
 * through the engine, whose init and print calls reach it by way of an installed hook. Both paths
 * give an opaque handle, which debug_window_of() turns into the window for as long as that exists.
 * The hook outlasts a single test, so it is installed before the engine opens its window and taken
 * out at the end.
 */
#include "app.h"
#include "engine/core/error_report.h"
#include "platform/window/debug_window_hook.h"
#include "platform/window/surface_widget.h"

#include <QListWidget>

#include <gtest/gtest.h>

namespace {

namespace wnd = platform::wnd;

using DebugWindowTest = ::testing::Test;

// A tool window over its parent at 0, 0, 400 pixels wide and five lines high; beyond 5,000
// lines the oldest goes; the newest line is the current one.
TEST_F(DebugWindowTest, ListWindowKeepsTheNewestLines) {
    wnd::SurfaceWidget parent;
    parent.resize(200, 100);
    parent.show();
    // The title arrives as single bytes: 0xE4 has to come out as U+00E4, not as broken UTF-8.
    void* handle = wnd::debug_window_open(parent.record(), "Kelvo Debug Output: t\xE4st", 400, 5);
    wnd::DebugListWindow* w = wnd::debug_window_of(handle);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), &parent);
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Kelvo Debug Output: t\u00e4st"));
    EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(w->width(), 400);
    const int line = QFontMetrics(w->list()->font()).height();
    EXPECT_GE(w->height(), 5 * line);
    EXPECT_LT(w->height(), 6 * line);

    for (int i = 0; i < wnd::DebugListWindow::max_lines + 3; ++i)
        wnd::debug_window_append(handle, "line " + std::to_string(i));
    EXPECT_EQ(w->list()->count(), wnd::DebugListWindow::max_lines);
    EXPECT_EQ(w->list()->item(0)->text(), "line 3");
    EXPECT_EQ(w->list()->currentRow(), wnd::DebugListWindow::max_lines - 1);
    EXPECT_EQ(w->list()->selectedItems().size(), 1);

    // The handle outlives the window.
    delete w;
    EXPECT_EQ(wnd::debug_window_of(handle), nullptr);
    wnd::debug_window_append(handle, "nobody listens");
}

// The engine's debug window goes through the installed hook.
TEST_F(DebugWindowTest, EngineHookOpensAndPrints) {
    wnd::install_debug_window_hook();
    wnd::SurfaceWidget parent;
    parent.show();
    // Starts at a value other than 0, so that the check proves the call wrote it.
    int status = -1;
    void* handle = kelvo::debug_window_init(nullptr, parent.record(), "Plan", status);
    EXPECT_EQ(status, 0);
    wnd::DebugListWindow* w = wnd::debug_window_of(handle);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Kelvo Debug Output: Plan");
    EXPECT_EQ(w->width(), 400);
    kelvo::debug_window_print("second");
    ASSERT_EQ(w->list()->count(), 2);
    EXPECT_EQ(w->list()->item(0)->text(), "debug output initialized");
    EXPECT_EQ(w->list()->item(1)->text(), "second");
    delete w;
    kelvo::debug_window_print("after the window went");
    kelvo::debug_window_hook_set(nullptr);
}

} // namespace
