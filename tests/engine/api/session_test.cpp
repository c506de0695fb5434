// The C session scenario on a headless window of the shared platform library, with the window's
// surface as pixel probe.
#include "session_c.h"

#include "platform/window/window.h"
#include "temp_dir.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Matches the pixel callback of session_host, so the window comes back as an untyped context. The
// mask drops the top eight bits, so only the 24 colour bits reach the scenario.
std::uint32_t surface_pixel(void* context, std::int32_t x, std::int32_t y) {
    const auto* window = static_cast<platform::wnd::Window*>(context);
    return window->surface().pixel(x, y) & 0xffffffu;
}

TEST(Session, ScenarioInC) {
    // QGuiApplication keeps referring to argc and argv, so both must outlive app.
    int argc = 1;
    char name[] = "engine_api_tests";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    velmar_test::TempDir folder;
    platform::wnd::Window* window = platform::wnd::HeadlessWindow::create({200, 200});
    const std::filesystem::path before = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is put back before the result is
    // checked.
    std::filesystem::current_path(std::filesystem::path(VELMAR_FIXTURES) / "api");
    const std::string saved = folder.path().string() + "/";
    // The host holds a bare pointer into saved, which must therefore stay alive and unchanged
    // during the run. The window goes in twice: as the handle and as the context that
    // surface_pixel casts back.
    const session_host host{reinterpret_cast<kelvo_window>(window), saved.c_str(), &surface_pixel,
                            window};
    const int failed = session_scenario(&host);
    std::filesystem::current_path(before);
    EXPECT_EQ(failed, 0) << "step " << failed;
}

} // namespace
