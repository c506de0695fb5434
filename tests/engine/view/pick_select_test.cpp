// Tests of selecting by criteria, stored selections, the element buffer and levels.
#include "engine/view/pick_select.h"

#include "view_test_support.h"

#include "engine/core/klv_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using namespace view_test;

class SelectTest : public ViewTest {
protected:
    // Both helpers return the elements in list order, so comparing with them checks the order as
    // well as the members.
    std::vector<kv_element*> picked() const { return elements_of(f.drawing->pick_set); }
    std::vector<kv_element*> buffered() const { return elements_of(f.drawing->buffer); }
    // The pick set becomes exactly these elements in this order.
    void pick(std::initializer_list<kv_element*> elements) {
        // The path is cleared along with the set, so that a position left by an earlier selection
        // cannot steer the next operation. On the emptied set, pick_add_list with copy 0 takes
        // over the nodes of list_of, and so they are not freed here.
        pick_clear(f.drawing);
        pick_path_clear(f.drawing);
        pick_add_list(f.drawing, list_of(elements), 0);
    }
    // pick_nearest and pick_inside take device coordinates, while the elements are laid out in
    // world coordinates.
    kv_device_point device(kv_point p) const {
        kv_device_point d{};
        dev_world_to_device(view, &p, 1, &d);
        return d;
    }
    // Replaces the pick set on the way, so a test must pick again before it relies on what is
    // selected. The check is an EXPECT because a gtest ASSERT cannot be used in a function that
    // returns a value.
    int store(std::initializer_list<kv_element*> elements) {
        pick(elements);
        int id = 0;
        EXPECT_EQ(pick_store(f.drawing, &id), 0);
        return id;
    }
};

using Elements = std::vector<kv_element*>;

TEST_F(SelectTest, ByBoxAllAndId) {
    // The corners are given with the larger one first; the box still covers 0 to 45 in both
    // directions and takes the two elements that lie inside it.
    EXPECT_EQ(pick_by_box(f.drawing, 45, 45, 0, 0, 0), 0);
    EXPECT_EQ(picked(), (Elements{f.line, f.polyline}));
    pick_clear(f.drawing);
    // Mode 1 takes what overlaps; mode 0 only what lies inside.
    EXPECT_EQ(pick_by_box(f.drawing, 45, 5, 55, 15, 0), 52);
    EXPECT_EQ(pick_by_box(f.drawing, 45, 5, 55, 15, 1), 0);
    EXPECT_EQ(picked(), (Elements{f.rectangle}));

    // A refused mode leaves the pick set as it was.
    EXPECT_EQ(pick_all(f.drawing, 2), 999);
    EXPECT_EQ(picked(), (Elements{f.rectangle}));
    // A deleted element is passed over. The result also shows that mode 0 stays at the top level:
    // outer is picked, but not a, inner or b.
    elem_delete(f.polyline);
    EXPECT_EQ(pick_all(f.drawing, 0), 0);
    EXPECT_EQ(picked(), (Elements{f.line, f.rectangle, f.empty, f.outer}));
    elem_undelete(f.polyline);

    pick_clear(f.drawing);
    elem_set_id(f.b, 77);
    // The last argument limits the depth of the search. b lies in inner, which lies in outer, so
    // it is at depth 3 and limits of 1 and 2 do not reach it.
    EXPECT_EQ(pick_by_id(f.drawing, 77, 1), 52);
    EXPECT_EQ(pick_by_id(f.drawing, 77, 2), 52);
    EXPECT_EQ(pick_by_id(f.drawing, 77, 3), 0);
    EXPECT_EQ(pick_by_id(f.drawing, 77, 3), 0); // added, not toggled away
    EXPECT_EQ(picked(), (Elements{f.b}));
    EXPECT_EQ(pick_by_id(nullptr, 77, 3), 1);
}

TEST_F(SelectTest, ByName) {
    // The name is a path with one part for each level, joined by hyphens. With 0 as the last
    // argument a match is toggled, so repeating the call removes b again and reports 41, the same
    // code as for a name that is not found.
    EXPECT_EQ(pick_by_name(f.drawing, "outer-inner-b", 0), 0);
    EXPECT_EQ(picked(), (Elements{f.b}));
    EXPECT_EQ(pick_by_name(f.drawing, "outer-inner-b", 0), 41); // toggled away
    EXPECT_EQ(picked(), Elements{});
    EXPECT_EQ(pick_by_name(f.drawing, "nobody", 0), 41);

    // $PICK stands for the current pick set, so it finds nothing while that is empty. The word has
    // to match in full: $PICKx is looked up as something else and fails without touching the
    // selection.
    EXPECT_EQ(pick_by_name(f.drawing, "$PICK", 1), 41);
    pick({f.outer});
    EXPECT_EQ(pick_by_name(f.drawing, "$PICK", 1), 0);
    EXPECT_EQ(pick_by_name(f.drawing, "$PICKx", 1), 41);
    EXPECT_EQ(picked(), (Elements{f.outer}));
    // A pattern inside the picked container: the container stays picked with its matches.
    EXPECT_EQ(pick_by_name(f.drawing, "$PICK-a", 1), 0);
    EXPECT_EQ(picked(), (Elements{f.outer, f.a}));
    pick({f.line});
    // A line has no contents to search, yet the call returns 0 and the line stays picked.
    EXPECT_EQ(pick_by_name(f.drawing, "$PICK-a", 1), 0);
    EXPECT_EQ(picked(), (Elements{f.line}));

    pick_clear(f.drawing);
    EXPECT_EQ(pick_by_name(f.drawing, "outer-a", 1), 0);
    EXPECT_EQ(picked(), (Elements{f.a}));
    EXPECT_EQ(pick_by_name(f.drawing, "zz*", 1), 41);
}

TEST_F(SelectTest, NearestAndInsideToggle) {
    // World point (25, 10) lies on the line. The second call at the same spot toggles the line
    // away and still returns 0.
    const kv_device_point on_line = device({25, 10});
    EXPECT_EQ(pick_nearest(f.drawing, on_line.x, on_line.y, 1, 1), 0);
    EXPECT_EQ(picked(), (Elements{f.line}));
    EXPECT_EQ(pick_nearest(f.drawing, on_line.x, on_line.y, 1, 1), 0);
    EXPECT_EQ(picked(), Elements{});
    const kv_device_point far = device({90, 90});
    EXPECT_EQ(pick_nearest(f.drawing, far.x, far.y, 1, 1), 52);

    const kv_device_point in_rect = device({60, 20});
    EXPECT_EQ(pick_inside(f.drawing, in_rect.x, in_rect.y, 1, 1), 0);
    EXPECT_EQ(picked(), (Elements{f.rectangle}));
    // Toggling away the last picked element gives 52 here, whereas pick_nearest returned 0 in the
    // same situation.
    EXPECT_EQ(pick_inside(f.drawing, in_rect.x, in_rect.y, 1, 1), 52);
    EXPECT_EQ(picked(), Elements{});

    // Hidden elements are found only with the all flag.
    elem_set_visible(f.rectangle, 0);
    EXPECT_EQ(pick_inside(f.drawing, in_rect.x, in_rect.y, 1, 0), 52);
    EXPECT_EQ(pick_inside(f.drawing, in_rect.x, in_rect.y, 1, 1), 0);
    elem_set_visible(f.line, 0);
    pick_clear(f.drawing);
    // The line is hidden by now, so without the all flag there is nothing near the point, although
    // the position is the one that hit before.
    EXPECT_EQ(pick_nearest(f.drawing, on_line.x, on_line.y, 1, 0), 52);
    EXPECT_EQ(pick_nearest(f.drawing, on_line.x, on_line.y, 1, 1), 0);
}

TEST_F(SelectTest, ByLayerGroupAndAssociation) {
    elem_set_layer(f.b, 5);
    // With nothing picked, the layer search goes down through the hierarchy and finds b at depth
    // 3.
    EXPECT_EQ(pick_by_layer(f.drawing, 5), 0);
    EXPECT_EQ(picked(), (Elements{f.b}));
    EXPECT_EQ(pick_by_layer(f.drawing, 6), 52);

    pick_clear(f.drawing);
    elem_set_group(f.a, 3);
    EXPECT_EQ(pick_by_group(f.drawing, 3), 52); // top level only
    // With a container picked, the group search looks through its contents. The match a is put in
    // front, and outer stays picked behind it.
    pick({f.outer});
    EXPECT_EQ(pick_by_group(f.drawing, 3), 0);
    EXPECT_EQ(picked(), (Elements{f.a, f.outer}));
    // A line cannot have contents and the empty level has none, so both searches end with 52.
    pick({f.line});
    EXPECT_EQ(pick_by_group(f.drawing, 3), 52);
    pick({f.empty});
    EXPECT_EQ(pick_by_group(f.drawing, 3), 52);

    pick_clear(f.drawing);
    EXPECT_EQ(pick_by_assoz(f.drawing, 4, nullptr, 0), 52);
}

// ---- Stored selections ---------------------------------------------------------------------

TEST_F(SelectTest, StoredSelectionsTakeTheSmallestFreeId) {
    int id = 0;
    // With nothing picked no selection is stored, and the id is set to -1 instead of keeping its
    // old value.
    EXPECT_EQ(pick_store(f.drawing, &id), 50);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(store({f.line}), 1);
    EXPECT_EQ(store({f.rectangle, f.polyline}), 2);
    // Restoring gives the id free again. That is why the next store gets 1, although 2 is still in
    // use.
    EXPECT_EQ(pick_restore(f.drawing, 1), 0);
    EXPECT_EQ(picked(), (Elements{f.line}));
    EXPECT_EQ(store({f.outer}), 1);
    EXPECT_EQ(pick_restore(f.drawing, 2), 0);
    EXPECT_EQ(picked(), (Elements{f.rectangle, f.polyline}));

    EXPECT_EQ(pick_restore(f.drawing, 0), 25);
    // An unknown id also empties the pick set, which held two elements before these calls.
    EXPECT_EQ(pick_restore(f.drawing, 9), 50);
    EXPECT_EQ(picked(), Elements{});
}

TEST_F(SelectTest, RestoreDropsElementsNoLongerInTheDrawing) {
    // The selection mixes depths: b is nested, while line and rectangle are at the top level.
    // After line is deleted, the other two come back in their stored order.
    const int id = store({f.line, f.b, f.rectangle});
    pick({f.line});
    ASSERT_EQ(pick_delete(f.drawing), 0);
    EXPECT_EQ(pick_restore(f.drawing, id), 0);
    EXPECT_EQ(picked(), (Elements{f.b, f.rectangle}));

    const int only = store({f.polyline});
    pick({f.polyline});
    ASSERT_EQ(pick_delete(f.drawing), 0);
    // When no stored element is left, the result is the same 50 as for an id that does not exist.
    EXPECT_EQ(pick_restore(f.drawing, only), 50);
}

TEST_F(SelectTest, Combinations) {
    const int a = store({f.line, f.polyline, f.rectangle});
    const int b = store({f.polyline, f.rectangle, f.outer});
    struct Case {
        int mode;
        Elements expected;
    };
    // Mode 64 keeps what both selections share, here in reverse order. Mode 128 keeps what is in a
    // but not in b, which leaves line. Mode 0 joins them: the three of a, then outer as the one
    // element b adds.
    const Case cases[] = {
        {64, {f.rectangle, f.polyline}},
        {128, {f.line}},
        {0, {f.line, f.polyline, f.rectangle, f.outer}},
    };
    for (const Case& c : cases) {
        // b is in neither selection, so its absence afterwards shows that the result replaces the
        // pick set and is not added to it.
        pick({f.b});
        EXPECT_EQ(pick_set_combine(f.drawing, a, b, c.mode), 0) << c.mode;
        EXPECT_EQ(picked(), c.expected) << c.mode;
    }
    const int disjoint = store({f.empty});
    // Both failures return 56 but differ in effect: an empty intersection clears the pick set,
    // while an unknown id leaves it alone.
    EXPECT_EQ(pick_set_combine(f.drawing, a, disjoint, 64), 56);
    EXPECT_EQ(picked(), Elements{});
    pick({f.b});
    EXPECT_EQ(pick_set_combine(f.drawing, a, 42, 0), 56);
    EXPECT_EQ(picked(), (Elements{f.b}));
    // Both stay stored.
    EXPECT_EQ(pick_restore(f.drawing, a), 0);
    EXPECT_EQ(pick_restore(f.drawing, b), 0);
}

// ---- The element buffer --------------------------------------------------------------------

TEST_F(SelectTest, BufferOperations) {
    // The operations run from 0 to 6, and the values just outside that range are refused.
    EXPECT_EQ(buffer_op(f.drawing, 7), 11);
    EXPECT_EQ(buffer_op(f.drawing, -1), 11);
    EXPECT_EQ(buffer_op(nullptr, 0), 1);
    // Clear (0), paste (3) and pop (4) need something in the buffer and report 54 without it. Copy
    // (1), push (5) and append (6) need a picked element and report 52.
    for (int op : {0, 3, 4})
        EXPECT_EQ(buffer_op(f.drawing, op), 54) << op;
    for (int op : {1, 5, 6})
        EXPECT_EQ(buffer_op(f.drawing, op), 52) << op;
    EXPECT_EQ(buffer_op(f.drawing, 2), 52);

    // Copy twice, then pop: the first picked element comes back in front.
    pick({f.line, f.polyline});
    EXPECT_EQ(buffer_op(f.drawing, 1), 0);
    pick({f.rectangle});
    EXPECT_EQ(buffer_op(f.drawing, 1), 0);
    // The second copy goes in front of the first as a block, and the first keeps its own order.
    EXPECT_EQ(buffered(), (Elements{f.rectangle, f.line, f.polyline}));
    pick({f.b});
    EXPECT_EQ(buffer_op(f.drawing, 4), 0);
    // Pop moves one element, the front of the buffer, to the front of the pick set.
    EXPECT_EQ(picked(), (Elements{f.rectangle, f.b}));
    EXPECT_EQ(buffered(), (Elements{f.line, f.polyline}));

    // Paste adds in buffer order in front, skipping picked ones; the buffer stays.
    pick({f.polyline, f.b});
    EXPECT_EQ(buffer_op(f.drawing, 3), 0);
    EXPECT_EQ(picked(), (Elements{f.line, f.polyline, f.b}));
    EXPECT_EQ(buffered(), (Elements{f.line, f.polyline}));

    // Push, append, pop.
    pick({f.a, f.b});
    // Push moves the first picked element, a, to the front of the buffer. That leaves b as the
    // first picked one, which append moves to the end. Had push taken both, append would have
    // returned 52.
    EXPECT_EQ(buffer_op(f.drawing, 5), 0);
    EXPECT_EQ(buffer_op(f.drawing, 6), 0);
    EXPECT_EQ(buffered(), (Elements{f.a, f.line, f.polyline, f.b}));
    EXPECT_EQ(picked(), Elements{});
    EXPECT_EQ(buffer_op(f.drawing, 4), 0);
    EXPECT_EQ(picked(), (Elements{f.a}));

    // Swap: the buffer becomes the pick set in its order, the pick set the buffer.
    EXPECT_EQ(buffer_op(f.drawing, 2), 0);
    EXPECT_EQ(picked(), (Elements{f.line, f.polyline, f.b}));
    EXPECT_EQ(buffered(), (Elements{f.a}));
    EXPECT_EQ(buffer_op(f.drawing, 0), 0);
    EXPECT_EQ(buffered(), Elements{});
    // Swap with an empty buffer: 52, the pick set went to the buffer.
    EXPECT_EQ(buffer_op(f.drawing, 2), 52);
    EXPECT_EQ(picked(), Elements{});
    EXPECT_EQ(buffered(), (Elements{f.line, f.polyline, f.b}));
}

TEST_F(SelectTest, KilledElementsLeaveBufferAndStore) {
    // The same two elements go into the buffer and into a stored selection, so that the kill has
    // to clean up both. An entry left in either would still refer to the killed line.
    pick({f.line, f.rectangle});
    ASSERT_EQ(buffer_op(f.drawing, 1), 0);
    int id = 0;
    ASSERT_EQ(pick_store(f.drawing, &id), 0);
    pick({f.line});
    ASSERT_EQ(pick_kill(f.drawing), 0);
    EXPECT_EQ(buffered(), (Elements{f.rectangle}));
    // The kill has also taken line out of the pick set, so pasting yields rectangle alone.
    EXPECT_EQ(buffer_op(f.drawing, 3), 0);
    EXPECT_EQ(picked(), (Elements{f.rectangle}));
    EXPECT_EQ(pick_restore(f.drawing, id), 0);
    EXPECT_EQ(picked(), (Elements{f.rectangle}));
}

// ---- Levels --------------------------------------------------------------------------------

TEST_F(SelectTest, CreateLevelAtTheFirstElementsPlace) {
    const kv_attribs a = attribs();
    // Set to 1 so that the reset by a successful call can be seen at the end.
    f.drawing->unchanged = 1;
    EXPECT_EQ(pick_create_level(f.drawing, 1, 0, 5, 0, nullptr, &a), 52);
    // Picked against the drawing order, where line comes before rectangle. The level keeps the
    // pick order for its contents and takes the place of rectangle, the first picked: once line is
    // gone too, that is between polyline and empty.
    pick({f.rectangle, f.line});
    EXPECT_EQ(pick_create_level(f.drawing, 1, 0, 5, 0, nullptr, &a), 0);
    ASSERT_EQ(picked().size(), 1u);
    kv_element* made = picked()[0];
    EXPECT_EQ(elem_get_type(made), KV_SYMBOL);
    EXPECT_EQ(elem_get_id(made), 5u);
    EXPECT_EQ(elements_of(contents(made)), (Elements{f.rectangle, f.line}));
    EXPECT_EQ(elements_of(f.drawing->elements), (Elements{f.polyline, made, f.empty, f.outer}));
    EXPECT_EQ(f.drawing->unchanged, 0);

    // Nested, and two lists refused with nothing changed.
    pick({f.inner, f.a});
    EXPECT_EQ(pick_create_level(f.drawing, 1, 0, 6, 0, nullptr, &a), 0);
    kv_element* nested = picked()[0];
    // Both picked elements were in outer, so the new level is made there and becomes its sole
    // content.
    EXPECT_EQ(elements_of(contents(f.outer)), (Elements{nested}));
    EXPECT_EQ(elements_of(contents(nested)), (Elements{f.inner, f.a}));
    pick({f.polyline, f.a});
    // polyline is at the top level and a is now inside the nested level; elements from two lists
    // cannot form one level.
    EXPECT_EQ(pick_create_level(f.drawing, 1, 0, 7, 0, nullptr, &a), 8);
    EXPECT_EQ(picked(), (Elements{f.polyline, f.a}));
    EXPECT_EQ(elements_of(f.drawing->elements), (Elements{f.polyline, made, f.empty, f.outer}));
}

TEST_F(SelectTest, DissolveKeepsContentsAtTheLevelsPlace) {
    EXPECT_EQ(pick_dissolve_level(f.drawing), 52);
    int id = 0;
    // inner is put into a stored selection, the buffer and the blink list, since dissolving it has
    // to remove it from each of them.
    pick({f.inner});
    ASSERT_EQ(pick_store(f.drawing, &id), 0);
    ASSERT_EQ(buffer_op(f.drawing, 1), 0);
    ASSERT_EQ(pick_set_blinking(f.drawing, 1), 0);
    // line is not a level: it stays in place and stays picked while the two levels are dissolved.
    pick({f.line, f.inner, f.empty});
    f.drawing->unchanged = 1;
    EXPECT_EQ(pick_dissolve_level(f.drawing), 0);
    // The inner level's contents take its place in the outer level; the empty level goes.
    EXPECT_EQ(elements_of(contents(f.outer)), (Elements{f.a, f.b}));
    EXPECT_EQ(elements_of(f.drawing->elements),
              (Elements{f.line, f.polyline, f.rectangle, f.outer}));
    // In the pick set, too, inner is replaced by its content b, and the empty level vanishes
    // without a successor.
    EXPECT_EQ(picked(), (Elements{f.line, f.b}));
    EXPECT_EQ(buffered(), Elements{});
    EXPECT_EQ(f.drawing->blink_list, nullptr);
    // The stored selection held just inner, so nothing is left to restore.
    EXPECT_EQ(pick_restore(f.drawing, id), 50);
    EXPECT_EQ(f.drawing->unchanged, 0);
    // The two levels are gone, so the fixture's pointers are cleared to keep later code from using
    // them.
    f.inner = nullptr;
    f.empty = nullptr;
}

TEST_F(SelectTest, MoveLevelIntoEmptyContainersOrBesideFullOnes) {
    pick({f.empty});
    // The elements to move come from the buffer; with an empty one the call is refused with 17,
    // even though the target is suitable.
    EXPECT_EQ(pick_move_level(f.drawing), 17);
    pick({f.line, f.polyline});
    ASSERT_EQ(buffer_op(f.drawing, 1), 0);
    pick({f.empty});
    // This is a move, not a copy: the two elements leave the top level, the buffer ends up empty,
    // and what was moved becomes the pick set.
    EXPECT_EQ(pick_move_level(f.drawing), 0);
    EXPECT_EQ(elements_of(contents(f.empty)), (Elements{f.line, f.polyline}));
    EXPECT_EQ(elements_of(f.drawing->elements), (Elements{f.rectangle, f.empty, f.outer}));
    EXPECT_EQ(picked(), (Elements{f.line, f.polyline}));
    EXPECT_EQ(buffered(), Elements{});

    // An empty picture takes them as well; a full level has them after it.
    kv_element* picture = container(KV_PICTURE, {});
    f.drawing->elements = list_append(f.drawing->elements, list_of({picture}));
    pick({f.rectangle});
    ASSERT_EQ(buffer_op(f.drawing, 1), 0);
    pick({picture});
    EXPECT_EQ(pick_move_level(f.drawing), 0);
    EXPECT_EQ(elements_of(contents(picture)), (Elements{f.rectangle}));
    pick({f.line});
    ASSERT_EQ(buffer_op(f.drawing, 1), 0);
    pick({f.inner});
    EXPECT_EQ(pick_move_level(f.drawing), 0);
    // inner already holds b, so line goes after it in outer. line came from the level filled
    // above, which is left with polyline.
    EXPECT_EQ(elements_of(contents(f.outer)), (Elements{f.a, f.inner, f.line}));
    EXPECT_EQ(elements_of(contents(f.inner)), (Elements{f.b}));
    EXPECT_EQ(elements_of(contents(f.empty)), (Elements{f.polyline}));
}

TEST_F(SelectTest, MoveLevelWithTheTargetInTheBufferStaysATree) {
    // The target's ancestor is buffered: it is unlinked and appended at the top level.
    pick({f.outer, f.line});
    ASSERT_EQ(buffer_op(f.drawing, 1), 0);
    pick({f.a});
    // Placing outer beside a would put outer inside itself, and the walk below would then never
    // end.
    EXPECT_EQ(pick_move_level(f.drawing), 0);
    // Every element is reachable exactly once.
    std::vector<kv_element*> seen;
    // A std::function rather than auto, because the lambda calls itself by name.
    std::function<void(kv_list)> walk = [&](kv_list l) {
        for (; l != nullptr; l = list_next(l)) {
            kv_element* e = reinterpret_cast<kv_element*>(list_value(l));
            seen.push_back(e);
            kv_list sub = nullptr;
            if (elem_get_sublist(e, &sub, 0, 0) == 1)
                walk(sub);
        }
    };
    walk(f.drawing->elements);
    // Sorting by address brings equal pointers together, so adjacent_find detects an element that
    // was reached twice.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    // Five elements at the top level of the fixture plus a, inner and b: none was lost in the
    // move.
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(picked(), (Elements{f.outer, f.line}));
}

TEST_F(SelectTest, SaveLevelRefusals) {
    EXPECT_EQ(pick_save_level(f.drawing, "", "x.klv", 0), 52);
    // A level without contents and an element that is not a level get the same code, 48, while an
    // empty pick set gives 52.
    pick({f.empty});
    EXPECT_EQ(pick_save_level(f.drawing, "", "x.klv", 0), 48);
    pick({f.line});
    EXPECT_EQ(pick_save_level(f.drawing, "", "x.klv", 0), 48);
}

} // namespace
