// The fixture of the in-process export tests: a started session whose drawing 1 (empty, bounds
// 0..100) shows on the view of a 100 x 100 headless window.
#pragma once

#include "engine/api/session.h"
#include "engine/core/engine_globals.h"
#include "engine/core/error_report.h"
#include "kelvo.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace api_test {

inline const std::string kConfig = std::string(VELMAR_FIXTURES) + "/api/config";
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class HeadlessSessionTest : public ::testing::Test {
protected:
    void SetUp() override { start(0); }
    void TearDown() override {
        kelvo::session_reset();
        kelvo::debug_window_hook_set(nullptr);
        kelvo::engine_globals_reset();
    }
    // Starts the session anew, in window mode with the flags given; the window is kept.
    void start(int32_t flags) {
        kelvo::session_reset();
        kelvo::engine_globals_reset();
        ASSERT_EQ(Kelvo_init(kConfig.c_str(), KELVO_INIT_WINDOW | flags, nullptr), 0);
        if (window == nullptr)
            window = platform::wnd::HeadlessWindow::create({100, 100});
        EXPECT_EQ(Kelvo_drawing_load("", "missing.klv", 1, nullptr), 2);
        EXPECT_EQ(Kelvo_view_form(win(), nullptr), 0);
        EXPECT_EQ(Kelvo_view_assign(win(), nullptr), 0);
        EXPECT_EQ(Kelvo_view_adapt(nullptr), 0);
        EXPECT_EQ(Kelvo_drawing_set_bounds(0, 0, 100, 100, nullptr), 0);
    }
    kelvo_window win() const { return reinterpret_cast<kelvo_window>(window); }

    platform::wnd::Window* window = nullptr;
};

} // namespace api_test
