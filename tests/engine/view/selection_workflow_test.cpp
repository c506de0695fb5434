// The selection machinery end to end on a headless view, with the engine's own element columns
// (levels are real KV_SYMBOL containers): picking by box, name pattern and nearest point, stored
// selections and the element buffer, editing through pick points, snapping, parts written and
// loaded into another drawing, a font laid out as cells and saved back, and a level written with
// its reference points and loaded back as a part.
#include "element_points.h"
#include "view_test_support.h"

#include "engine/core/klv_file.h"
#include "engine/core/vfont.h"
#include "engine/view/drawing_font.h"
#include "engine/view/drawing_part.h"
#include "engine/view/pick_hit.h"
#include "engine/view/pick_points.h"
#include "engine/view/pick_props.h"
#include "engine/view/pick_select.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace view_test;
using Elements = std::vector<kv_element*>;
using Points = std::vector<kv_point>;

bool same(const Points& a, const Points& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](kv_point p, kv_point q) { return p.x == q.x && p.y == q.y; });
}

// The view of the view tests over a drawing of its own, dispatching through the built-in
// operation tables instead of the test containers.
class Workflow : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // The fixture drawing holds test containers: freed while their columns are installed.
        // Whatever is made from here on is freed with the built-in columns (the test columns'
        // holder outlives the drawing).
        drawing_free(f.drawing);
        op_tables_replace_for_test(nullptr);
        d = f.drawing = drawing_new();
        ASSERT_EQ(drawing_attach_view(d, view), 1);
        ASSERT_EQ(drawing_set_bounds(d, KV_INIT_WINDOW, 0, 0, 100, 100), 0);
    }

    // The sheet: a line, a polyline, a circle and a text at the top level, and the level "group"
    // holding the lines "a" and "b".
    void sheet() {
        edge = named(line({10, 10}, {40, 10}), "edge");
        path = named(make(KV_POLYLINE, {{10, 20}, {25, 35}, {40, 20}}), "path");
        ring = named(make(KV_CIRCLE, {{70, 20}, {75, 20}}), "ring");
        const kv_attribs look = attribs();
        const double text_at[5] = {60, 85, 0, 1, 11}; // position, angle, factor, alignment
        EXPECT_EQ(elem_new(&label, KV_TEXT, 1, 0, 0, 0, 2, text_at, "AB", &look), 1);
        named(label, "label");
        a = named(line({10, 60}, {30, 60}), "a");
        b = named(line({10, 70}, {30, 70}), "b");
        group = level({a, b}, "group");
        d->elements = list_of({edge, path, ring, label, group});
    }

    Elements picked() const { return elements_of(d->pick_set); }
    Elements buffered() const { return elements_of(d->buffer); }
    kv_device_point device(kv_point p) const {
        kv_device_point out{};
        dev_world_to_device(view, &p, 1, &out);
        return out;
    }
    std::string folder() const { return dir.path().string(); }

    velmar_test::TempDir dir;
    kv_drawing* d = nullptr;
    kv_element* edge = nullptr;
    kv_element* path = nullptr;
    kv_element* ring = nullptr;
    kv_element* label = nullptr;
    kv_element* a = nullptr;
    kv_element* b = nullptr;
    kv_element* group = nullptr;
};

TEST_F(Workflow, PickedStoredBufferedRestoredEditedSnappedAndSavedAsALevel) {
    sheet();
    // By box: what lies inside the lower left quarter.
    ASSERT_EQ(pick_by_box(d, 0, 0, 45, 45, 0), 0);
    EXPECT_EQ(picked(), (Elements{edge, path}));
    int first = 0;
    ASSERT_EQ(pick_store(d, &first), 0);
    EXPECT_EQ(first, 1);

    // By name and pattern: the level by its name, "b" inside the picked level, the text by a
    // pattern; then the circle nearest to a point on its rim.
    pick_clear(d);
    ASSERT_EQ(pick_by_name(d, "group", 0), 0);
    ASSERT_EQ(pick_by_name(d, "$PICK-b", 1), 0);
    ASSERT_EQ(pick_by_name(d, "lab*", 1), 0);
    const kv_device_point rim = device({75, 20});
    ASSERT_EQ(pick_nearest(d, rim.x, rim.y, 1, 0), 0);
    const Elements second_set = picked();
    EXPECT_EQ(second_set, (Elements{ring, label, group, b}));
    int second = 0;
    ASSERT_EQ(pick_store(d, &second), 0);
    EXPECT_EQ(second, 2);

    // Buffered, then the first selection restored and the buffer pasted over it.
    ASSERT_EQ(buffer_op(d, 1), 0);
    EXPECT_EQ(buffered(), second_set);
    ASSERT_EQ(pick_restore(d, first), 0);
    EXPECT_EQ(picked(), (Elements{edge, path}));

    // Edited through pick points: the path's apex moved up, the edge's right end set lower.
    ASSERT_EQ(pick_point(d, 26, 34, 0), 0);
    ASSERT_EQ(pick_points_move(d, 0, 10), 0);
    EXPECT_TRUE(same(points_of(path), {{10, 20}, {25, 45}, {40, 20}}));
    ASSERT_EQ(pick_points_clear(d), 0);
    ASSERT_EQ(pick_points(d, 35, 5, 45, 15, 1), 0);
    std::array<kv_point, 4> held{};
    int count = 0;
    ASSERT_EQ(pick_points_get(d, held.data(), 4, &count), 0);
    ASSERT_EQ(count, 1);
    EXPECT_TRUE(same({held[0]}, {{40, 10}}));
    ASSERT_EQ(pick_points_set(d, 40, 5), 0);
    EXPECT_TRUE(same(points_of(edge), {{10, 10}, {40, 5}}));
    EXPECT_TRUE(same(points_of(a), {{10, 60}, {30, 60}}));

    ASSERT_EQ(buffer_op(d, 3), 0);
    EXPECT_EQ(picked(), (Elements{ring, label, group, b, edge, path}));
    EXPECT_EQ(buffered(), second_set);
    // Restoring took selection 1 out of the store: the next store gets id 1 again, and a
    // restored selection is gone from the store.
    int again = 0;
    ASSERT_EQ(pick_store(d, &again), 0);
    EXPECT_EQ(again, 1);
    ASSERT_EQ(pick_restore(d, second), 0);
    EXPECT_EQ(picked(), second_set);
    EXPECT_EQ(pick_restore(d, second), 50);

    // Snapped: a device point near the moved apex goes to the vertex, and is written back as the
    // vertex's own device point.
    ASSERT_EQ(pick_set_type(d, 0, 0xFFFFFFFFu), 0);
    ASSERT_EQ(pick_set_type(d, 1, KV_SNAP_VERTEX), 0);
    kv_device_point pointer = device({26, 44});
    kv_point world{};
    ASSERT_EQ(pick_next_point(d, &pointer, &world), 0);
    EXPECT_EQ(world.x, 25);
    EXPECT_EQ(world.y, 45);
    const kv_device_point vertex = device({25, 45});
    EXPECT_EQ(pointer.x, vertex.x);
    EXPECT_EQ(pointer.y, vertex.y);

    // The edited elements made a level with the snapped point as its reference point, written
    // with pick_save_level and loaded back as a part with that point on (75, 45).
    pick_clear(d);
    ASSERT_EQ(pick_by_box(d, 0, 0, 45, 50, 0), 0);
    EXPECT_EQ(picked(), (Elements{edge, path}));
    const kv_attribs look = attribs();
    ASSERT_EQ(pick_create_level(d, 1, 0, 9, 1, &world, &look), 0);
    kv_element* made = picked().at(0);
    EXPECT_EQ(elem_get_type(made), KV_SYMBOL);
    EXPECT_EQ(elements_of(contents(made)), (Elements{edge, path}));
    EXPECT_EQ(elements_of(d->elements), (Elements{made, ring, label, group}));
    ASSERT_EQ(pick_set_mask(d, 0x2Au), 0);
    ASSERT_EQ(pick_save_level(d, folder().c_str(), "level.klv", 1), 0);

    kv_drawing* file = drawing_new();
    ASSERT_EQ(drawing_read(file, folder().c_str(), "level.klv"), 1);
    EXPECT_EQ(file->head.symbol_code, 0x2A);
    ASSERT_EQ(file->snap.count, 1);
    EXPECT_TRUE(same({file->snap.points[0]}, {{25, 45}}));
    drawing_free(file);

    ASSERT_EQ(drawing_part_load(d, folder().c_str(), "level.klv", 75, 45), 0);
    const Elements loaded = picked();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_TRUE(same(points_of(loaded[0]), {{60, 10}, {90, 5}}));
    EXPECT_TRUE(same(points_of(loaded[1]), {{60, 20}, {75, 45}, {90, 20}}));
    EXPECT_EQ(list_length(d->elements), 6u);
    // The level is intact.
    EXPECT_EQ(elements_of(contents(made)), (Elements{edge, path}));
    EXPECT_TRUE(same(points_of(path), {{10, 20}, {25, 45}, {40, 20}}));
}

TEST_F(Workflow, PartSavedAndLoadedIntoAnotherDrawing) {
    sheet();
    pick({ring, group});
    d->unchanged = 1;
    for (int format : {0, 1, 2}) {
        SCOPED_TRACE(format);
        const std::string name = "part" + std::to_string(format) + ".klv";
        ASSERT_EQ(drawing_part_save(d, folder().c_str(), name.c_str(), 70, 20, format), 0);

        kv_drawing* other = drawing_new();
        ASSERT_EQ(drawing_part_load(other, folder().c_str(), name.c_str(), 20, 50), 0);
        // The circle's centre lands on the target, the level's contents move by the same offset.
        const Elements loaded = elements_of(other->elements);
        ASSERT_EQ(loaded.size(), 2u);
        EXPECT_EQ(list_length(other->pick_set), 2u);
        EXPECT_EQ(elem_get_type(loaded[0]), KV_CIRCLE);
        EXPECT_TRUE(same(points_of(loaded[0]), {{20, 50}, {25, 50}}));
        ASSERT_EQ(elem_get_type(loaded[1]), KV_SYMBOL);
        const Elements inside = elements_of(contents(loaded[1]));
        ASSERT_EQ(inside.size(), 2u);
        EXPECT_TRUE(same(points_of(inside[0]), {{-40, 90}, {-20, 90}}));
        EXPECT_TRUE(same(points_of(inside[1]), {{-40, 100}, {-20, 100}}));
        drawing_free(other);
    }
    // The source is untouched.
    EXPECT_EQ(d->unchanged, 1);
    EXPECT_EQ(picked(), (Elements{ring, group}));
    EXPECT_TRUE(same(points_of(ring), {{70, 20}, {75, 20}}));
    EXPECT_TRUE(same(points_of(a), {{10, 60}, {30, 60}}));
}

bool same_glyph(const kv_vglyph* x, const kv_vglyph* y) {
    return x != nullptr && y != nullptr && x->advance == y->advance &&
           x->stroke_points == y->stroke_points && x->points == y->points;
}

TEST_F(Workflow, FontCellsEditedAndSavedBackReadable) {
    const std::string fixtures = velmar_test::fixture("view").string();
    ASSERT_EQ(drawing_font_load(d, fixtures.c_str(), "cells.txt"), 0);
    std::unique_ptr<kv_vfont> original;
    ASSERT_GT(vfont_read_asc(original, fixtures, "cells.txt"), 0);

    // Glyph 19 copied into the empty cell of code 65: its strokes picked by the cell's box (the
    // frames are not pickable) and copied by the offset between the two cell origins.
    const kv_point cell19{50, 1800};
    const kv_point cell65{1250, 1500};
    ASSERT_EQ(pick_by_box(d, cell19.x - 30, cell19.y - 30, cell19.x + 100, cell19.y + 100, 0), 0);
    EXPECT_EQ(list_length(d->pick_set), 2u);
    ASSERT_EQ(pick_copy_translate(d, cell65.x - cell19.x, cell65.y - cell19.y), 0);
    // The "H" made taller: its upper right corner moved up through a pick point.
    const kv_point cell72{2300, 1500};
    pick_clear(d);
    ASSERT_EQ(pick_points(d, cell72.x + 25, cell72.y + 35, cell72.x + 35, cell72.y + 45, 0), 0);
    ASSERT_EQ(list_length(d->pick_set), 1u);
    ASSERT_EQ(pick_points_move(d, 0, 10), 0);

    ASSERT_EQ(drawing_font_save(d, folder().c_str(), "edited.bin", 1), 0);
    std::unique_ptr<kv_vfont> back;
    ASSERT_GT(vfont_read_bin(back, folder(), "edited.bin"), 0);
    EXPECT_EQ(back->slot_count, 255);
    EXPECT_EQ(back->glyphs[0], nullptr);
    EXPECT_TRUE(same_glyph(back->glyphs[19].get(), original->glyphs[19].get()));
    EXPECT_TRUE(same_glyph(back->glyphs[65].get(), original->glyphs[19].get()));
    ASSERT_NE(back->glyphs[72], nullptr);
    EXPECT_EQ(back->glyphs[72]->points, (std::vector<std::int8_t>{0, 0, 30, 0, 30, 50, 0, 40}));
    // The size is that of the edited "H".
    EXPECT_EQ(back->height, 50);
    EXPECT_EQ(back->width, 30);
}

} // namespace
