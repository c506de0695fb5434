// Display and pick filters on the engine's pixels: the elements of hidden layers are neither
// drawn nor picked, and the layer filter and the kind filter keep each other's hiding.
#include "workspace_support.h"

namespace model_test {
namespace {

class FilterTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        Kelvo_line_color_set(16, nullptr);
        Kelvo_line_width_set(3, nullptr);
    }
    // New elements on a layer; each lies on its own part of the start drawing's sheet
    // (100, 50) - (300, 250), far from the others.
    void add(int32_t type, int32_t layer, std::initializer_list<kelvo_point> points) {
        const std::vector<kelvo_point> p(points);
        int32_t status = -1;
        Kelvo_layer_set(layer, nullptr);
        Kelvo_element_new(type, static_cast<int16_t>(p.size()), p.data(), 0, nullptr, nullptr,
                          &status);
        ASSERT_EQ(status, 0);
        Kelvo_pick_clear(nullptr);
    }
    kelvo_device_point device(double x, double y) const {
        kelvo_device_point d{0, 0};
        Kelvo_world_to_view(x, y, &d, nullptr);
        return d;
    }
    void redraw() {
        ASSERT_EQ(Kelvo_view_clear(nullptr), 0);
        ASSERT_EQ(Kelvo_view_draw(nullptr), 0);
        const kelvo_device_point empty = device(290.0, 240.0);
        background = pixel(empty.x, empty.y);
    }
    // Whether anything is drawn within 3 pixels of the world point.
    bool drawn(double x, double y) const {
        const kelvo_device_point d = device(x, y);
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (pixel(d.x + dx, d.y + dy) != background)
                    return true;
        return false;
    }
    // The layer of the element a click at the world point picks, -1 for none.
    int32_t picked(double x, double y) const {
        const kelvo_device_point d = device(x, y);
        int32_t status = -1;
        Kelvo_pick_clear(nullptr);
        Kelvo_pick_next_element(d.x, d.y, &status);
        int32_t layer = -1;
        if (status == 0)
            Kelvo_pick_get_layer(&layer, nullptr);
        Kelvo_pick_clear(nullptr);
        return layer;
    }

    std::uint32_t background = 0;
};

TEST_F(FilterTest, HiddenLayerIsNeitherDrawnNorPicked) {
    add(KELVO_LINE, 3, {{120.0, 100.0}, {280.0, 100.0}});
    add(KELVO_LINE, 4, {{120.0, 200.0}, {280.0, 200.0}});
    struct Row {
        const char* what;
        std::vector<int> visible; // empty: all
        bool layer3, layer4;
    };
    const Row rows[] = {
        {"most layers visible, layer 3 hidden", {}, false, true},
        {"only layer 3 visible", {3}, true, false},
        {"only layer 4 visible", {4}, false, true},
        {"all visible again", {}, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ws->layers.SetAllVisible(row.visible.empty() ? 1 : 0);
        for (const int layer : row.visible)
            ws->layers.SetVisible(layer, 1);
        if (row.visible.empty() && !row.layer3)
            ws->layers.SetVisible(3, 0);
        ws->ApplyLayerFilter();
        redraw();
        EXPECT_EQ(drawn(200.0, 100.0), row.layer3);
        EXPECT_EQ(drawn(200.0, 200.0), row.layer4);
        EXPECT_EQ(picked(200.0, 100.0) == 3, row.layer3);
        EXPECT_EQ(picked(200.0, 200.0) == 4, row.layer4);
    }
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(FilterTest, HiddenKindsAndHiddenLayersKeepEachOther) {
    add(KELVO_POLYGON, 2, {{120.0, 60.0}, {180.0, 60.0}, {180.0, 90.0}, {120.0, 90.0}});
    add(KELVO_POLYLINE, 2, {{120.0, 140.0}, {180.0, 140.0}, {180.0, 160.0}});
    add(KELVO_LINE, 5, {{220.0, 140.0}, {280.0, 140.0}});
    const auto check = [&](bool polygon, bool polyline, bool line) {
        redraw();
        EXPECT_EQ(drawn(150.0, 60.0), polygon);
        EXPECT_EQ(drawn(150.0, 140.0), polyline);
        EXPECT_EQ(drawn(250.0, 140.0), line);
    };

    // The area flag hides polygons (and rectangles), never polylines.
    ws->display_kinds[1] = 0;
    ws->ApplyKindFilter();
    check(false, true, true);
    {
        SCOPED_TRACE("the layer filter's show all keeps the hidden kind hidden");
        ws->layers.SetVisible(5, 0);
        ws->ApplyLayerFilter();
        check(false, true, false);
    }
    {
        SCOPED_TRACE("the kind filter keeps the hidden layer hidden");
        ws->display_kinds[1] = 1;
        ws->ApplyKindFilter();
        check(true, true, false);
        ws->display_kinds[3] = 0; // lines
        ws->ApplyKindFilter();
        check(true, true, false);
        EXPECT_EQ(picked(250.0, 140.0), -1);
    }
    {
        SCOPED_TRACE("everything shown again");
        ws->display_kinds = {1, 1, 1, 1, 1, 1};
        ws->layers.SetVisible(5, 1);
        ws->ApplyKindFilter();
        check(true, true, true);
    }
}

} // namespace
} // namespace model_test
