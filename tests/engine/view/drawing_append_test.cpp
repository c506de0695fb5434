// Appending with nothing picked after every kind of change to the top-level list: the drawing
// remembers its last node, and no change may leave that stale (a freed node, one unlinked, or one
// that is no longer last).
#include "view_test_support.h"

#include "engine/view/drawing_part.h"
#include "engine/view/pick_select.h"
#include "temp_dir.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace view_test;

using Append = DrawingTest;

// Appends the element as a new one with nothing picked; answers the top level afterwards.
std::vector<kv_element*> append(kv_drawing* d, kv_element* e) {
    pick_clear(d);
    pick_path_clear(d);
    EXPECT_EQ(drawing_insert_element(d, e), 1);
    return elements_of(d->elements);
}

void select(kv_drawing* d, std::initializer_list<kv_element*> elements) {
    pick_clear(d);
    pick_add_list(d, list_of(elements), 0);
}

TEST_F(Append, AfterEveryChangeOfTheTopLevel) {
    velmar_test::TempDir dir;
    const std::string folder = dir.path().string();
    // Each change acts on `last`, the element appended just before, so that it takes or moves
    // the node the drawing remembers as its last.
    const struct {
        const char* what;
        std::function<void(fixture&, kv_element* last)> change;
    } rows[] = {
        {"kill",
         [](fixture& t, kv_element* last) {
             select(t.drawing, {t.polyline, last});
             EXPECT_EQ(pick_kill(t.drawing), 0);
         }},
        {"delete, then delete again (destroying)",
         [](fixture& t, kv_element* last) {
             select(t.drawing, {last});
             EXPECT_EQ(pick_delete(t.drawing), 0);
             select(t.drawing, {t.line});
             EXPECT_EQ(pick_delete(t.drawing), 0);
         }},
        {"delete and undelete",
         [](fixture& t, kv_element* last) {
             select(t.drawing, {last});
             EXPECT_EQ(pick_delete(t.drawing), 0);
             EXPECT_EQ(pick_undelete(t.drawing), 0);
         }},
        {"to the front",
         [](fixture& t, kv_element* last) {
             select(t.drawing, {last, t.rectangle});
             EXPECT_EQ(pick_restack(t.drawing, 0), 0);
         }},
        {"to the back",
         [](fixture& t, kv_element*) {
             select(t.drawing, {t.line});
             EXPECT_EQ(pick_restack(t.drawing, 1), 0);
         }},
        {"moved behind another",
         [](fixture& t, kv_element* last) {
             t.drawing->buffer = list_of({last});
             select(t.drawing, {t.line});
             EXPECT_EQ(pick_move_level(t.drawing), 0);
         }},
        {"made a level",
         [](fixture& t, kv_element* last) {
             select(t.drawing, {t.polyline, last});
             EXPECT_EQ(pick_create_level(t.drawing, 0, 0, 0, 0, nullptr, nullptr), 0);
         }},
        {"a level dissolved",
         [](fixture& t, kv_element*) {
             select(t.drawing, {t.outer});
             EXPECT_EQ(pick_dissolve_level(t.drawing), 0);
         }},
        {"an empty level dissolved",
         [](fixture& t, kv_element*) {
             kv_element* empty = level({});
             append(t.drawing, empty);
             select(t.drawing, {empty});
             EXPECT_EQ(pick_dissolve_level(t.drawing), 0);
         }},
        {"copied",
         [](fixture& t, kv_element* last) {
             select(t.drawing, {last});
             EXPECT_EQ(pick_copy_translate(t.drawing, 5, 5), 0);
         }},
        {"a part loaded",
         [&folder](fixture& t, kv_element* last) {
             select(t.drawing, {last, t.line});
             ASSERT_EQ(drawing_part_save(t.drawing, folder.c_str(), "part.klv", 0, 0, 0), 0);
             pick_clear(t.drawing);
             ASSERT_EQ(drawing_part_load(t.drawing, folder.c_str(), "part.klv", 10, 10), 0);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        fixture t;
        kv_element* last = line({1, 1}, {2, 2});
        append(t.drawing, last);
        row.change(t, last);
        std::vector<kv_element*> expected = elements_of(t.drawing->elements);
        kv_element* added = line({3, 3}, {4, 4});
        expected.push_back(added);
        EXPECT_EQ(append(t.drawing, added), expected);
        // A second one goes behind the first.
        kv_element* second = line({5, 5}, {6, 6});
        expected.push_back(second);
        EXPECT_EQ(append(t.drawing, second), expected);
    }
}

} // namespace
