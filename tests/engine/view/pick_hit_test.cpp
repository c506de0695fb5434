// Tests of the hit search, the handle classification and snapping to the pick-type classes.
#include "engine/view/pick_hit.h"

#include "view_test_support.h"

#include "engine/view/drawing_grid.h"

#include <gtest/gtest.h>

namespace {

using namespace view_test;

TEST(HandleAt, Table) {
    const kv_rect box{0, 0, 10, 10};
    struct Case {
        kv_rect box;
        kv_point p;
        int cursor;
    };
    const Case cases[] = {
        {box, {5, 5}, 10},               // inside
        {box, {-0.5, 5}, 6},             // left band at the centre
        {box, {-0.5, 1}, 10},            // left band away from the handle
        {box, {10.5, 5}, 7},             // right band
        {box, {-0.5, -0.5}, 2},          // below left
        {box, {10.5, -0.5}, 3},          // below right
        {box, {-0.5, 10.5}, 4},          // above left
        {box, {10.5, 10.5}, 5},          // above right
        {box, {5, 10.5}, 8},             // above the centre
        {box, {5, -0.5}, 9},             // below the centre
        {box, {-1, 5}, 0},               // on the outer edge of the band: outside
        {box, {-3, 5}, 0},               // outside
        {{5, 0, 5, 10}, {4.5, -0.5}, 9}, // zero width: corners become edges
        {{5, 0, 5, 10}, {4.5, 10.5}, 8}, //
        {{5, 0, 5, 10}, {4.5, 5}, 10},   //
        {{0, 5, 10, 5}, {-0.5, 4.5}, 6}, // zero height
        {{0, 5, 10, 5}, {10.5, 5.5}, 7}, //
        {{0, 5, 10, 5}, {5, 5.5}, 10},   //
    };
    for (const Case& c : cases)
        EXPECT_EQ(pick_handle_at(c.box, c.p, 1.0), c.cursor) << c.p.x << "," << c.p.y;
}

class HitTest : public ViewTest {
protected:
    int hit(kv_point p, int skip = 0, int text = 0, kv_element** element = nullptr) {
        kv_hit_out out;
        out.element = element;
        in_pick_set = -1;
        cursor = -1;
        return pick_hit_search(f.drawing, p, out, &in_pick_set, &cursor, skip, text);
    }
    void pick(std::initializer_list<kv_element*> elements) {
        pick_clear(f.drawing);
        pick_add_list(f.drawing, list_of(elements), 0);
    }
    int in_pick_set = -1;
    int cursor = -1;
};

TEST_F(HitTest, PickedElementsFirst) {
    pick({f.polyline, f.rectangle});
    // A vertex exactly d/2 away is no vertex hit, closer it is.
    EXPECT_EQ(hit({12.5, 20}), 0);
    EXPECT_EQ(cursor, 10);
    EXPECT_EQ(in_pick_set, 1);
    EXPECT_EQ(hit({12.4, 20}), 0);
    EXPECT_EQ(cursor, 15);
    // Handles of a rectangle.
    EXPECT_EQ(hit({60, 20}), 0);
    EXPECT_EQ(cursor, 10);
    EXPECT_EQ(hit({49, 20}), 0);
    EXPECT_EQ(cursor, 6);
    kv_element* found = nullptr;
    EXPECT_EQ(hit({49, 9}, 0, 0, &found), 0);
    EXPECT_EQ(cursor, 2);
    EXPECT_EQ(found, f.rectangle);

    // Skipping the pick set: the element under the pointer, not in the pick set.
    EXPECT_EQ(hit({50.5, 20}, 1), 0);
    EXPECT_EQ(cursor, 17);
    EXPECT_EQ(in_pick_set, 0);
    // Not-changeable picked elements are passed over.
    elem_set_changeable(f.rectangle, 0);
    EXPECT_EQ(hit({50.5, 20}), 0);
    EXPECT_EQ(cursor, 17);
    EXPECT_EQ(in_pick_set, 0);
    // Hidden ones too; then nothing is there.
    elem_set_visible(f.rectangle, 0);
    EXPECT_EQ(hit({50.5, 20}), 53);
    EXPECT_EQ(cursor, 16);
    EXPECT_EQ(hit({95, 95}), 53);
    EXPECT_EQ(cursor, 16);
    EXPECT_EQ(pick_hit_search(nullptr, {0, 0}, {}, &in_pick_set, &cursor, 0, 0), 1);
}

TEST_F(HitTest, DownwardYTurnsHandlesAndReportsValues) {
    ASSERT_EQ(drawing_set_bounds(f.drawing, KV_INIT_WINDOW, 0, 100, 100, 0), 0);
    pick({f.rectangle});
    elem_set_layer(f.rectangle, 4);
    int type = 0, layer = 0;
    kv_rect box{};
    kv_hit_out out;
    out.type = &type;
    out.layer = &layer;
    out.box = &box;
    EXPECT_EQ(pick_hit_search(f.drawing, {49, 9}, out, &in_pick_set, &cursor, 0, 0), 0);
    EXPECT_EQ(cursor, 4);
    EXPECT_EQ(type, KV_RECTANGLE);
    EXPECT_EQ(layer, 4);
    // The box turned like the drawing bounds: its second y below its first.
    EXPECT_GT(box.ymin, box.ymax);
}

TEST_F(HitTest, BoxWiden) {
    kv_rect box{0, 0, 10, 10};
    EXPECT_EQ(pick_box_widen(f.drawing, &box), 1);
    EXPECT_EQ(box.xmin, -5);
    EXPECT_EQ(box.ymax, 15);
    f.drawing->snap_box = {-5, 5, 5, -5};
    box = {0, 0, 10, 10};
    pick_box_widen(f.drawing, &box);
    EXPECT_EQ(box.ymin, 5);
    EXPECT_EQ(box.ymax, 5);
}

TEST_F(HitTest, NextPoint) {
    kv_device_point device{};
    kv_point world{};
    const kv_point near_start{11, 11};
    dev_world_to_device(view, &near_start, 1, &device);
    const kv_device_point original = device;
    kv_point plain{};
    dev_device_to_world(view, &original, 1, &plain);

    ASSERT_EQ(pick_set_type(f.drawing, 0, 0xFFFFFFFFu), 0);
    EXPECT_EQ(pick_next_point(f.drawing, &device, &world), 0);
    EXPECT_EQ(world.x, plain.x);
    EXPECT_EQ(device.x, original.x);

    // Grid only: the grid point, the device point written back.
    ASSERT_EQ(drawing_set_grid(f.drawing, 0, 0, 4, 4), 0);
    pick_set_type(f.drawing, 1, KV_SNAP_GRID);
    EXPECT_EQ(pick_next_point(f.drawing, &device, &world), 0);
    kv_point grid{};
    drawing_snap_to_grid(f.drawing, plain, &grid);
    EXPECT_EQ(world.x, grid.x);
    EXPECT_EQ(world.y, grid.y);
    kv_device_point expected{};
    dev_world_to_device(view, &grid, 1, &expected);
    EXPECT_EQ(device.x, expected.x);
    EXPECT_EQ(device.y, expected.y);

    // Vertex and grid point at equal distance: the vertex, gathered first, wins.
    device = original;
    const kv_point vertex{10, 10};
    const kv_point mirrored{2 * plain.x - vertex.x, 2 * plain.y - vertex.y};
    ASSERT_EQ(drawing_set_grid(f.drawing, mirrored.x, mirrored.y, 50, 50), 0);
    pick_set_type(f.drawing, 1, KV_SNAP_VERTEX);
    EXPECT_EQ(f.drawing->pick_type, static_cast<std::uint32_t>(KV_SNAP_VERTEX | KV_SNAP_GRID));
    EXPECT_EQ(pick_next_point(f.drawing, &device, &world), 0);
    EXPECT_EQ(world.x, vertex.x);
    EXPECT_EQ(world.y, vertex.y);

    // Vertices only, nothing near: 52 with the plain point, the device point kept.
    pick_set_type(f.drawing, 0, KV_SNAP_GRID);
    const kv_point empty_place{90, 90};
    dev_world_to_device(view, &empty_place, 1, &device);
    const kv_device_point kept = device;
    EXPECT_EQ(pick_next_point(f.drawing, &device, &world), 52);
    EXPECT_EQ(device.x, kept.x);
    EXPECT_NEAR(world.x, 90, 1.0);
    EXPECT_EQ(pick_next_point(nullptr, &device, &world), 1);
}

} // namespace
