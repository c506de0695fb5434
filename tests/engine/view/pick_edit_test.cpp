// Deleting, destroying, restacking, moving, aligning and copying the picked elements, and the
// references other structures keep to elements that are freed.
#include "view_test_support.h"

namespace {

using namespace view_test;

std::uintptr_t lv(kv_list list) {
    return reinterpret_cast<std::uintptr_t>(list);
}

class Edit : public DrawingTest {
protected:
    kv_rect bounds(const kv_element* e) const {
        kv_rect r{};
        elem_bounds(e, nullptr, &r);
        return r;
    }
};

TEST_F(Edit, DeleteAndUndelete) {
    EXPECT_EQ(pick_delete(d()), 52);
    EXPECT_EQ(pick_undelete(d()), 54);
    pick({f.line, f.rectangle});
    d()->unchanged = 1;
    EXPECT_EQ(pick_delete(d()), 0);
    EXPECT_EQ(drawing_status_get(d()), 13);
    EXPECT_EQ(elem_exists(f.line), 0);
    EXPECT_EQ(elem_is_shown(f.rectangle), 0);
    EXPECT_EQ(elem_get_pickable(f.rectangle), 2);
    EXPECT_EQ(d()->pick_set, nullptr); // top-level elements: nothing stays picked
    EXPECT_EQ(top().size(), 5u);       // still linked
    d()->unchanged = 1;
    EXPECT_EQ(pick_undelete(d()), 0);
    EXPECT_EQ(drawing_status_get(d()), 0); // the unchanged flag is left alone
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.line, f.rectangle}));
    EXPECT_EQ(elem_get_state(f.line) & (KV_STATE_SHOWN | KV_STATE_PICKABLE), 5);
    EXPECT_EQ(pick_undelete(d()), 54);
}

TEST_F(Edit, DeleteTwiceThenUndeleteAndDeleteInsideALevel) {
    pick({f.line});
    EXPECT_EQ(pick_delete(d()), 0);
    pick({f.rectangle});
    EXPECT_EQ(pick_delete(d()), 0); // destroys the line
    EXPECT_EQ(top(), (std::vector<kv_element*>{f.polyline, f.rectangle, f.empty, f.outer}));
    EXPECT_EQ(elements_of(d()->undelete), (std::vector<kv_element*>{f.rectangle}));
    EXPECT_EQ(pick_undelete(d()), 0);
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.rectangle}));
    EXPECT_EQ(elem_exists(f.rectangle), 1);

    // Inside a level the level stays picked.
    pick({f.b});
    EXPECT_EQ(pick_delete(d()), 0);
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.inner}));
    EXPECT_EQ(elem_exists(f.b), 0);
}

TEST_F(Edit, KillFreesWhatItFindsAndNothingElse) {
    EXPECT_EQ(pick_kill(d()), 0); // nothing picked
    kv_element* stray = line({0, 0}, {1, 1});
    pick({f.polyline, stray, f.b});
    EXPECT_EQ(pick_kill(d()), 0);
    EXPECT_EQ(d()->pick_set, nullptr);
    EXPECT_EQ(top(), (std::vector<kv_element*>{f.line, f.rectangle, f.empty, f.outer}));
    EXPECT_EQ(contents(f.inner), nullptr);
    EXPECT_EQ(drawing_status_get(d()), 13);
    elem_free(stray); // not in the hierarchy: left alone
}

TEST_F(Edit, Restack) {
    EXPECT_EQ(pick_restack(d(), 1), 52);
    pick({f.polyline});
    EXPECT_EQ(pick_restack(d(), 1), 0);
    EXPECT_EQ(top().back(), f.polyline);
    EXPECT_EQ(pick_restack(d(), 0), 0);
    EXPECT_EQ(top().front(), f.polyline);
    // Several at once, as one after the other would: to the back in pick-set order, to the
    // front in reverse.
    pick({f.line, f.rectangle});
    pick_restack(d(), 1);
    EXPECT_EQ(top(), (std::vector<kv_element*>{f.polyline, f.empty, f.outer, f.line, f.rectangle}));
    pick_restack(d(), 0);
    EXPECT_EQ(top(), (std::vector<kv_element*>{f.rectangle, f.line, f.polyline, f.empty, f.outer}));
    // Inside a level.
    pick({f.a});
    pick_restack(d(), 1);
    EXPECT_EQ(elements_of(contents(f.outer)), (std::vector<kv_element*>{f.inner, f.a}));
    // Not inside a picture.
    kv_element* p1 = line({0, 0}, {1, 0});
    kv_element* p2 = line({0, 0}, {2, 0});
    kv_element* picture = container(KV_PICTURE, {p1, p2});
    d()->elements = list_append(d()->elements, list_of({picture}));
    pick({p1});
    EXPECT_EQ(pick_restack(d(), 1), 0);
    EXPECT_EQ(elements_of(contents(picture)), (std::vector<kv_element*>{p1, p2}));
}

TEST_F(Edit, AlignTable) {
    kv_element* r1 = rect({0, 0}, {10, 10});
    kv_element* r2 = rect({20, 30}, {24, 32});
    kv_element* ref = rect({50, 50}, {70, 60});
    d()->elements = list_append(d()->elements, list_of({r1, r2, ref}));
    struct row {
        int code;
        kv_rect r1; // r1 afterwards
    };
    const std::vector<row> rows = {
        {1, {50, 0, 60, 10}}, {2, {60, 0, 70, 10}},  {3, {55, 0, 65, 10}}, {4, {0, 50, 10, 60}},
        {8, {0, 50, 10, 60}}, {12, {0, 50, 10, 60}}, {5, {0, 0, 10, 10}},
    };
    for (const row& r : rows) {
        elem_change(r1, 0, 0, 2, 0, std::vector<kv_point>{{0, 0}, {10, 10}}.data(), nullptr);
        pick({r1, r2, ref});
        d()->unchanged = 1;
        EXPECT_EQ(pick_align(d(), r.code), 0) << r.code;
        EXPECT_EQ(drawing_status_get(d()), 13) << r.code;
        const kv_rect b = bounds(r1);
        EXPECT_DOUBLE_EQ(b.xmin, r.r1.xmin) << r.code;
        EXPECT_DOUBLE_EQ(b.ymin, r.r1.ymin) << r.code;
        EXPECT_DOUBLE_EQ(b.xmax, r.r1.xmax) << r.code;
        if (r.code == 3) { // every other element is centred on the reference too
            EXPECT_DOUBLE_EQ(bounds(r2).xmin + bounds(r2).xmax, 120);
        }
    }
    // A not-changeable element stays; one picked element: nothing moves, still modified.
    elem_set_changeable(r2, KV_STATE_NOT_CHANGEABLE);
    const kv_rect before = bounds(r2);
    pick({r2, ref});
    EXPECT_EQ(pick_align(d(), 1), 0);
    EXPECT_DOUBLE_EQ(bounds(r2).xmin, before.xmin);
    pick({r1});
    d()->unchanged = 1;
    EXPECT_EQ(pick_align(d(), 1), 0);
    EXPECT_EQ(drawing_status_get(d()), 13);
    kv_vector offset{};
    EXPECT_EQ(pick_align_offset({0, 0, 1, 1}, {0, 0, 1, 1}, &offset, 5), 11);
}

TEST_F(Edit, MoveTransformAndCopy) {
    elem_set_changeable(f.polyline, KV_STATE_NOT_CHANGEABLE);
    pick({f.line, f.polyline});
    EXPECT_EQ(pick_translate(d(), 5, 1), 0);
    EXPECT_DOUBLE_EQ(bounds(f.line).xmin, 15);
    EXPECT_DOUBLE_EQ(bounds(f.polyline).xmin, 10);
    kv_matrix m{};
    geo_matrix_translation(m, -5, -1);
    EXPECT_EQ(pick_transform(d(), m), 0);
    EXPECT_DOUBLE_EQ(bounds(f.line).xmin, 10);
    EXPECT_EQ(pick_config(d()), 0);

    // Copies go to the end of the element list, moved, not picked.
    named(f.a, "a");
    pick({f.polyline, f.a, f.line});
    d()->unchanged = 1;
    EXPECT_EQ(pick_copy_translate(d(), 0, 100), 0);
    const std::vector<kv_element*> all = top();
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.polyline, f.a, f.line}));
    EXPECT_DOUBLE_EQ(bounds(all[5]).ymin, 160); // the copy of "a", without its name
    EXPECT_EQ(all[5]->name_length, 0);
    EXPECT_DOUBLE_EQ(bounds(all[6]).ymin, 110);
    EXPECT_EQ(drawing_status_get(d()), 13);
    geo_matrix_translation(m, 100, 0);
    EXPECT_EQ(pick_copy_transform(d(), m), 0);
    EXPECT_EQ(top().size(), 9u);

    // Only a not-changeable element: no copy, the unchanged flag stays.
    pick({f.polyline});
    d()->unchanged = 1;
    EXPECT_EQ(pick_copy_translate(d(), 1, 1), 0);
    EXPECT_EQ(top().size(), 9u);
    EXPECT_EQ(drawing_status_get(d()), 0);
    pick_clear(d());
    for (auto* op : {&pick_config, &pick_update, &pick_draw_handles, &pick_undraw})
        EXPECT_EQ(op(d()), 52);
    EXPECT_EQ(pick_translate(d(), 1, 1), 52);
    EXPECT_EQ(pick_copy_transform(d(), m), 52);
}

// ---- References to freed elements ------------------------------------------------------------

TEST_F(Edit, KillingADeletedElementPickedAgain) {
    pick({f.line});
    ASSERT_EQ(pick_delete(d()), 0);
    pick_toggle_element(d(), f.line, 0); // the deleted element picked again
    EXPECT_EQ(pick_kill(d()), 0);
    EXPECT_EQ(d()->undelete, nullptr); // it left the undelete list when it was freed
    EXPECT_EQ(top().size(), 4u);
    pick({f.rectangle});
    EXPECT_EQ(pick_delete(d()), 0);
    EXPECT_EQ(pick_undelete(d()), 0);
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.rectangle}));

    // Deleting it while it is also the last deleted one: destroyed, nothing left to undelete.
    pick({f.polyline});
    ASSERT_EQ(pick_delete(d()), 0);
    pick_toggle_element(d(), f.polyline, 0);
    EXPECT_EQ(pick_delete(d()), 0);
    EXPECT_EQ(d()->pick_set, nullptr);
    EXPECT_EQ(pick_undelete(d()), 54);
    EXPECT_EQ(top().size(), 3u);
}

TEST_F(Edit, KillingALevelLetsGoOfEverythingInside) {
    kv_list other = list_of({f.line});
    d()->blink_list = list_of({f.a, f.line});
    d()->buffer = list_of({f.a, f.line, f.a});
    d()->pick_store = list_keyed_set(nullptr, lv(list_of({f.a})), 1);
    d()->pick_store = list_keyed_set(d()->pick_store, lv(list_of({f.line, f.a})), 2);
    d()->pick_store = list_keyed_set(d()->pick_store, lv(other), 3);
    pick({f.outer, f.a});
    kv_list points = elem_points(f.a, nullptr);
    pick_point_entry_add(d(), f.a, reinterpret_cast<kv_point*>(list_value(points)));
    pick_point_entry_add(d(), f.line, nullptr);
    list_free(points);
    ASSERT_EQ(pick_path_build(d(), KV_PICK_DEPTH, 0, 0), 1);
    EXPECT_EQ(pick_kill(d()), 0);
    EXPECT_EQ(top(), (std::vector<kv_element*>{f.line, f.polyline, f.rectangle, f.empty}));
    EXPECT_EQ(elements_of(d()->blink_list), (std::vector<kv_element*>{f.line}));
    EXPECT_EQ(elements_of(d()->buffer), (std::vector<kv_element*>{f.line}));
    EXPECT_EQ(list_keyed_find(d()->pick_store, 1), 0u); // held only "a": gone with its id
    EXPECT_EQ(elements_of(reinterpret_cast<kv_list>(list_keyed_find(d()->pick_store, 2))),
              (std::vector<kv_element*>{f.line}));
    EXPECT_EQ(list_keyed_find(d()->pick_store, 3), lv(other));
    ASSERT_EQ(list_length(d()->pick_points), 1u);
    EXPECT_EQ(reinterpret_cast<kv_pick_point*>(list_value(d()->pick_points))->element, f.line);
    EXPECT_EQ(d()->pick_path, nullptr);

    // The one rule on its own: the element and its contents leave all structures.
    d()->undelete = list_of({f.empty});
    pick({f.empty, f.line});
    pick_purge_element(d(), f.empty);
    EXPECT_EQ(d()->undelete, nullptr);
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.line}));
}

TEST_F(Edit, RestackThenWalkAndKillThenInsert) {
    pick({f.rectangle});
    ASSERT_EQ(pick_path_build(d(), KV_PICK_DEPTH, 0, 0), 1);
    ASSERT_EQ(pick_restack(d(), 1), 0);
    EXPECT_EQ(d()->pick_path, nullptr);
    int type = 0;
    std::uint32_t mask = 0;
    int depth = 0;
    EXPECT_EQ(pick_prev(d(), &type, &mask, &depth), 0);
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.outer}));
    int kind = 0;
    EXPECT_EQ(pick_inquire(d(), &depth, &type, &mask, &kind), 0);
    EXPECT_EQ(depth, 1);

    // After a kill the path is gone; an insertion goes to the end of the element list.
    pick({f.b});
    ASSERT_EQ(pick_path_build(d(), KV_PICK_DEPTH, 0, 0), 1);
    ASSERT_EQ(pick_kill(d()), 0);
    kv_element* n = line({1, 1}, {2, 2});
    EXPECT_EQ(drawing_insert_element(d(), n), 1);
    EXPECT_EQ(top().back(), n);
    EXPECT_EQ(d()->pick_depth, 1);
}

} // namespace
