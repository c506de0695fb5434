// Tests of the grid settings and the "Grid" element, rounding to the grid, the fixed snap points
// and the display filter of a drawing.
#include "engine/view/drawing_grid.h"

#include "view_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using namespace view_test;

class GridTest : public ViewTest {
protected:
    // The elements of the background list named "Grid".
    int grid_elements() const {
        int n = 0;
        for (kv_list l = f.drawing->background; l != nullptr; l = list_next(l))
            if (elem_name_equals(at(l, 0), "Grid", 4) == 1)
                ++n;
        return n;
    }
    kv_element* grid() const { return elem_list_find_path_name(f.drawing->background, "Grid"); }
    // The grid element's frame: origin, x-axis point, y-axis point and (step x, step y).
    std::array<kv_point, 4> frame() const {
        std::array<kv_point, 4> out{};
        std::uint16_t first = 0;
        std::uint16_t second = 0;
        EXPECT_EQ(elem_get(grid(), nullptr, nullptr, nullptr, &first, &second, out.data(), nullptr),
                  1);
        return out;
    }
    int style() const {
        std::uint16_t second = 0;
        std::array<kv_point, 4> out{};
        elem_get(grid(), nullptr, nullptr, nullptr, nullptr, &second, out.data(), nullptr);
        return second;
    }
    static kv_element* at(kv_list l, int) { return reinterpret_cast<kv_element*>(list_value(l)); }
};

TEST(GridRounding, HalvesGoAwayFromZeroOnTheStepsAsSet) {
    kv_drawing* d = drawing_new();
    struct Case {
        kv_point origin, step, in, out;
    };
    const Case cases[] = {
        {{0, 0}, {5, 5}, {7.5, -7.5}, {10, -10}},  {{0, 0}, {5, 5}, {2.4, 0}, {0, 0}},
        {{0, 0}, {1, 1}, {2.5, -2.5}, {3, -3}},    {{1, 2}, {5, 10}, {3.4, 7.1}, {1, 12}},
        {{1, 2}, {5, 10}, {-1.6, -3.1}, {-4, -8}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(drawing_set_grid(d, c.origin.x, c.origin.y, c.step.x, c.step.y), 0);
        kv_point out{};
        EXPECT_EQ(drawing_snap_to_grid(d, c.in, &out), 1);
        EXPECT_DOUBLE_EQ(out.x, c.out.x) << c.in.x;
        EXPECT_DOUBLE_EQ(out.y, c.out.y) << c.in.y;
    }
    // The steps as set are used, not the coarsened ones: a wide drawing changes nothing.
    d->head.bounds = {0, 0, 100000, 100000};
    d->grid.shown = 1;
    ASSERT_EQ(drawing_set_grid(d, 0, 0, 5, 5), 0);
    kv_point out{};
    drawing_snap_to_grid(d, {7.4, 12.6}, &out);
    EXPECT_DOUBLE_EQ(out.x, 5);
    EXPECT_DOUBLE_EQ(out.y, 15);
    drawing_free(d);
}

TEST(GridSettings, RefusalsLeaveEverythingAsItWas) {
    kv_drawing* d = drawing_new();
    EXPECT_EQ(drawing_set_grid(nullptr, 0, 0, 1, 1), 1);
    EXPECT_EQ(drawing_set_grid(d, 3, 4, 0, 5), 33);
    EXPECT_EQ(drawing_set_grid(d, 3, 4, 5, -1), 33);
    kv_point origin{}, steps{};
    EXPECT_EQ(drawing_get_grid(d, &origin, &steps), 0);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(steps.x, 5);
    EXPECT_EQ(steps.y, 5);

    EXPECT_EQ(drawing_set_grid_style(d, -1, 2, -1), 0);
    EXPECT_EQ(d->grid.color, 1);
    EXPECT_EQ(d->grid.type, 2);
    EXPECT_EQ(d->grid.limit, 100);
    EXPECT_EQ(drawing_set_grid_style(d, -1, -1, -1), 10);
    EXPECT_EQ(d->grid.type, 2);
    EXPECT_EQ(drawing_set_grid_style(d, 7, -1, 50), 0);
    EXPECT_EQ(d->grid.color, 7);
    EXPECT_EQ(d->grid.limit, 50);
    // Not shown: nothing is built.
    EXPECT_EQ(d->background, nullptr);
    EXPECT_EQ(grid_element_build(d), 0);
    drawing_free(d);
}

TEST_F(GridTest, OneGridElementCoarsenedForTheBounds) {
    ASSERT_EQ(drawing_set_bounds(f.drawing, KV_INIT_WINDOW, 0, 0, 2970, 2100), 0);
    EXPECT_EQ(drawing_show_grid(f.drawing, 1, KV_INIT_WINDOW), 0);
    EXPECT_EQ(f.drawing->grid.shown, 1);
    ASSERT_NE(grid(), nullptr);
    // Square steps stay square: the larger of 30 (x) and 25 (y).
    EXPECT_EQ(frame()[3].x, 30);
    EXPECT_EQ(frame()[3].y, 30);

    ASSERT_EQ(drawing_set_grid(f.drawing, 1, 2, 5, 10), 0);
    // x: 2970 / 500 + 0.999 gives 6; y: 2100 / 1000 + 0.999 gives 3; independent.
    EXPECT_EQ(frame()[3].x, 30);
    EXPECT_EQ(frame()[3].y, 30);
    ASSERT_EQ(drawing_set_grid(f.drawing, 1, 2, 5, 5), 0);
    ASSERT_EQ(drawing_set_grid_style(f.drawing, 0x1203, 2, 1000), 0);
    EXPECT_EQ(frame()[3].x, 5);
    EXPECT_EQ(style(), 2);
    kv_attribs a{};
    elem_attr_get(grid(), &a);
    EXPECT_EQ(a.bytes[KV_LINE_TYPE], 2);
    EXPECT_EQ(a.bytes[KV_LINE_COLOR], 3);
    EXPECT_EQ(a.bytes[KV_LINE_WIDTH], 0);

    // New bounds rebuild the grid element. A downward y axis: the corners use the smaller and the
    // larger y; the origin moves them.
    ASSERT_EQ(drawing_set_bounds(f.drawing, KV_INIT_WINDOW, 0, 2100, 2970, 0), 0);
    const auto fr = frame();
    EXPECT_EQ(fr[0].x, 1);
    EXPECT_EQ(fr[0].y, 2);
    EXPECT_EQ(fr[1].x, 2971);
    EXPECT_EQ(fr[1].y, 2);
    EXPECT_EQ(fr[2].x, 1);
    EXPECT_EQ(fr[2].y, 2102);
    EXPECT_EQ(grid_elements(), 1);
    EXPECT_EQ(list_length(f.drawing->background), 1u);
}

TEST_F(GridTest, ShowingAndHiding) {
    EXPECT_EQ(drawing_show_grid(f.drawing, 1, 0), 11);
    // Nothing was built yet and a grid that is not shown is not built.
    EXPECT_EQ(drawing_show_grid(f.drawing, 0, KV_INIT_WINDOW), 33);
    EXPECT_EQ(f.drawing->background, nullptr);
    EXPECT_EQ(drawing_show_grid(f.drawing, 1, KV_INIT_WINDOW), 0);
    EXPECT_EQ(elem_is_shown(grid()), 1);
    EXPECT_EQ(drawing_show_grid(f.drawing, 0, KV_INIT_WINDOW), 0);
    EXPECT_EQ(elem_is_shown(grid()), 0);
    EXPECT_EQ(f.drawing->grid.shown, 0);
    // On value 2 shows the element but records the grid as not shown.
    EXPECT_EQ(drawing_show_grid(f.drawing, 2, KV_INIT_WINDOW), 0);
    EXPECT_EQ(elem_is_shown(grid()), 1);
    EXPECT_EQ(f.drawing->grid.shown, 0);
    EXPECT_EQ(grid_elements(), 1);
}

TEST_F(GridTest, DeviceToWorldRoundsOnlyWithTheGridBit) {
    ASSERT_EQ(drawing_set_grid(f.drawing, 0, 0, 10, 10), 0);
    kv_point exact{12, 13};
    kv_device_point dev{};
    dev_world_to_device(view, &exact, 1, &dev);
    kv_device_point d = dev;
    kv_point w{};
    f.drawing->pick_type = 0;
    EXPECT_EQ(drawing_view_to_world_grid(f.drawing, &d, &w), 0);
    EXPECT_NEAR(w.x, 12, 1.0);
    EXPECT_EQ(d.x, dev.x);
    f.drawing->pick_type = 2;
    EXPECT_EQ(drawing_view_to_world_grid(f.drawing, &d, &w), 0);
    EXPECT_EQ(w.x, 10);
    EXPECT_EQ(w.y, 10);
    kv_device_point expected{};
    dev_world_to_device(view, &w, 1, &expected);
    EXPECT_EQ(d.x, expected.x);
    EXPECT_EQ(d.y, expected.y);
}

TEST(SnapPoints, AddGetRemove) {
    kv_drawing* d = drawing_new();
    int count = 10;
    kv_point out[300]{};
    EXPECT_EQ(drawing_get_snappoints(d, &count, out), 7);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(drawing_remove_snappoints(d), 7);

    d->unchanged = 1;
    const kv_point first[3] = {{1, 1}, {2, 2}, {3, 3}};
    ASSERT_EQ(drawing_add_snappoints(d, 3, first), 0);
    EXPECT_EQ(d->unchanged, 0);
    const kv_point more[2] = {{4, 4}, {5, 5}};
    ASSERT_EQ(drawing_add_snappoints(d, 2, more), 0);
    count = 10;
    EXPECT_EQ(drawing_get_snappoints(d, &count, out), 0);
    ASSERT_EQ(count, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(out[i].x, i + 1);
    count = 2;
    EXPECT_EQ(drawing_get_snappoints(d, &count, out), 0);
    EXPECT_EQ(count, 2);
    count = 0;
    EXPECT_EQ(drawing_get_snappoints(d, &count, out), 7);
    EXPECT_EQ(count, 0);

    // The count is one byte: the 256th point and a negative count are refused, nothing changes.
    std::vector<kv_point> many(250, kv_point{9, 9});
    ASSERT_EQ(drawing_add_snappoints(d, 250, many.data()), 0);
    EXPECT_EQ(d->snap.count, 255);
    EXPECT_EQ(drawing_add_snappoints(d, 1, more), 7);
    EXPECT_EQ(drawing_add_snappoints(d, -1, more), 7);
    EXPECT_EQ(d->snap.count, 255);
    EXPECT_EQ(d->snap.points[0].x, 1);

    d->unchanged = 1;
    EXPECT_EQ(drawing_remove_snappoints(d), 0);
    EXPECT_EQ(d->snap.count, 0);
    EXPECT_EQ(d->snap.points, nullptr);
    EXPECT_EQ(d->unchanged, 0);
    EXPECT_EQ(drawing_show_snappoints(d), 7);
    ASSERT_EQ(drawing_add_snappoints(d, 1, first), 0);
    EXPECT_EQ(drawing_show_snappoints(d), 102);
    drawing_free(d);
}

TEST_F(GridTest, SnapPointMarkIsADottedSquare) {
    redraw();
    drawing_flush_view(f.drawing, KV_INIT_WINDOW);
    const kv_point p{40, 60};
    ASSERT_EQ(drawing_add_snappoints(f.drawing, 1, &p), 0);
    ASSERT_EQ(drawing_show_snappoints(f.drawing), 0);
    kv_device_point d{};
    dev_world_to_device(view, &p, 1, &d);
    const gdi::Color mark = dev_color_get(view, 1);
    const QImage& image = window->surface();
    for (int y = 0; y <= 4; ++y)
        for (int x = 0; x <= 4; ++x) {
            const bool dot = (x % 2 == 0 && y % 2 == 0) && (x == 0 || x == 4 || y == 0 || y == 4);
            EXPECT_EQ(pixel(image, d.x + x, d.y + y) == mark, dot) << x << "," << y;
        }
}

// ---- Display filter ------------------------------------------------------------------------

bool hidden(const kv_element* e) {
    return elem_is_shown(e) == 0;
}

TEST_F(GridTest, FilterBeforeTheFirstSetAndRefusals) {
    int action = 9, mode = 9, type = 9, layer = 9, group = 9, name = 9;
    std::uint32_t mask = 0;
    EXPECT_EQ(drawing_get_filter(f.drawing, &action, &mode, &type, &layer, &group, &name, &mask),
              0);
    EXPECT_EQ((std::array{action, mode, type, layer, group, name}),
              (std::array{0, 0, -1, -1, -1, -1}));
    EXPECT_EQ(mask, 0xFFFFFFFFu);

    const std::array<std::array<int, 4>, 6> bad = {{
        {-2, -1, -1, -1},    // type
        {-1, 32000, -1, -1}, // layer
        {-1, -2, -1, -1},    // layer
        {-1, -1, 32000, -1}, // group
        {-1, -1, -1, -2},    // name condition
        {65535, -1, -1, -1}, // a type that does not fit its field
    }};
    for (const auto& b : bad) {
        EXPECT_EQ(drawing_set_filter(f.drawing, -1, 64, b[0], b[1], b[2], b[3], 0xFFFFFFFFu), 10);
        EXPECT_EQ(f.drawing->filter.mode, 0);
    }
    EXPECT_EQ(hidden(f.line), false);
    EXPECT_EQ(drawing_set_filter(nullptr, -1, 64, -1, -1, -1, -1, 0), 1);

    ASSERT_EQ(drawing_set_filter(f.drawing, 16, 128, 3, 31999, 12, 5, 0x10), 0);
    EXPECT_EQ(drawing_get_filter(f.drawing, &action, &mode, &type, &layer, &group, &name, &mask),
              0);
    EXPECT_EQ((std::array{action, mode, type, layer, group, name}),
              (std::array{16, 128, 3, 31999, 12, 5}));
    EXPECT_EQ(mask, 0x10u);
}

TEST_F(GridTest, FilterReachesTwentyLevelsAndNoFurther) {
    // A chain of 21 nested levels; the line on layer 7 sits in the innermost.
    kv_element* deep = make(KV_LINE, {{1, 1}, {2, 2}}, 1, 7);
    kv_element* shallow = make(KV_LINE, {{1, 1}, {2, 2}}, 1, 7);
    kv_element* masked0 = make(KV_LINE, {{1, 1}, {2, 2}}, 1, 7);
    kv_element* chain = deep;
    for (int i = 0; i < 20; ++i)
        chain = level({chain});
    // At 20 levels the line is in the contents of the 20th container: reached.
    kv_element* reach = make(KV_LINE, {{1, 1}, {2, 2}}, 1, 7);
    kv_element* chain19 = reach;
    for (int i = 0; i < 19; ++i)
        chain19 = level({chain19});
    f.drawing->elements =
        list_append(f.drawing->elements, list_of({chain, chain19, shallow, masked0}));
    f.drawing->unchanged = 1;

    ASSERT_EQ(drawing_set_filter(f.drawing, -1, 64, -1, 7, -1, -1, 0xFFFFFFFFu), 0);
    EXPECT_TRUE(hidden(shallow));
    EXPECT_TRUE(hidden(masked0)); // mask 0 only escapes a restricted filter mask
    EXPECT_TRUE(hidden(reach));
    EXPECT_FALSE(hidden(deep));
    EXPECT_FALSE(hidden(f.line)); // layer 1
    EXPECT_EQ(f.drawing->unchanged, 1);

    // Mode 128 with show: everything off layer 7 is hidden, layer 7 stays as it is.
    ASSERT_EQ(drawing_set_filter(f.drawing, 1, 128, -1, 7, -1, -1, 0xFFFFFFFFu), 0);
    EXPECT_TRUE(hidden(f.line));
    EXPECT_TRUE(hidden(f.b));
    EXPECT_TRUE(hidden(shallow));

    // Elements made later are not filtered.
    kv_element* later = make(KV_LINE, {{1, 1}, {2, 2}}, 1, 3);
    f.drawing->elements = list_append(f.drawing->elements, list_of({later}));
    EXPECT_FALSE(hidden(later));
}

} // namespace
