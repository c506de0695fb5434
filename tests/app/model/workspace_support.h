// What the drawing workspace tests share: a started workspace on a full-HD headless window, in a
// temporary copy of the fixture start directory (INIT/CONFIG, INIT/colors.txt and the start
// drawing "dummy" with the extents (100, 50) - (300, 250)), with its message boxes recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/model/drawing_workspace.h"
#include "app/res/resource_ids.h"
#include "include/kelvo.h"
#include "model_support.h"
#include "platform/window/window.h"

namespace model_test {

inline const std::filesystem::path kWorkspaceFixture =
    std::filesystem::path(VELMAR_FIXTURES) / "model" / "workspace";

// Copies the fixture start directory into folder.
inline void copy_workspace_fixture(const std::filesystem::path& folder) {
    std::filesystem::copy(kWorkspaceFixture, folder,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

// An 8-bit BMP of the size, every pixel palette entry 0 (red).
inline std::string red_bmp(int width, int height) {
    const int row = (width + 3) / 4 * 4;
    const int palette = 256 * 4;
    const int offset = 14 + 40 + palette;
    const int size = offset + row * height;
    std::string b;
    auto le = [&b](long long v, int n) {
        for (int i = 0; i < n; ++i)
            b += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    b += "BM";
    le(size, 4);
    le(0, 4);
    le(offset, 4);
    le(40, 4);
    le(width, 4);
    le(height, 4);
    le(1, 2);
    le(8, 2);
    le(0, 4);
    le(row * height, 4);
    le(2835, 4);
    le(2835, 4);
    le(256, 4);
    le(0, 4);
    le(0x00ff0000, 4); // entry 0: red (blue, green, red, 0)
    // Entry 1 white: the engine paints the area outside an image with the entry nearest to the
    // background, which must not be the image's red.
    le(0x00ffffff, 4);
    b.append(static_cast<std::size_t>(palette - 8), '\0');
    b.append(static_cast<std::size_t>(row * height), '\0');
    return b;
}

// The selected element's association, "<none>" when it has none.
inline std::string selected_assoz(int number) {
    int32_t flags = 0;
    const void* data = nullptr;
    int32_t length = 0;
    int32_t s = -1;
    Kelvo_pick_get_assoz(number, &flags, &data, &length, &s);
    if (s != 0 || length <= 0)
        return "<none>";
    return {static_cast<const char*>(data), static_cast<std::size_t>(length)};
}

class WorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        velmar::res::install_resources();
        copy_workspace_fixture(start.dir.path());
        window = platform::wnd::HeadlessWindow::create({1920, 1080});
        ws = std::make_unique<velmar::CDrawingWorkspace>();
        ASSERT_EQ(ws->InitEngine(handle(), nullptr), 1);
    }
    void TearDown() override {
        if (ws != nullptr && ws->engine_started != 0)
            ws->ExitEngine();
        ws.reset();
    }
    kelvo_window handle() const { return reinterpret_cast<kelvo_window>(window); }
    // Selects the element of the id alone and reads it into the record.
    void read_element(uint32_t id) {
        int32_t s = -1;
        Kelvo_pick_clear(&s);
        ASSERT_EQ(Kelvo_pick_id(id, 0, &s), 0) << "id " << id;
        ws->InquirePicked(1);
    }
    static int selected_count() {
        int32_t count = 0;
        int32_t s = -1;
        Kelvo_pick_get_count(&count, &s);
        return s == 0 ? count : 0;
    }
    static std::string assoz(int number) { return selected_assoz(number); }
    // The colour of a pixel of the window's surface (0xRRGGBB).
    std::uint32_t pixel(int x, int y) const { return window->surface().pixel(x, y) & 0xffffffu; }

    Messages messages;
    StartDir start;
    platform::wnd::Window* window = nullptr;
    std::unique_ptr<velmar::CDrawingWorkspace> ws;
};

} // namespace model_test
