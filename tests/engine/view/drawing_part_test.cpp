// Tests of saving the picked elements as a part and loading a part at a target point.
#include "engine/view/drawing_part.h"

#include "element_points.h"
#include "view_test_support.h"

#include "engine/core/klv_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace view_test;

// Saves the picked elements as a part file, loads that file at another target point and compares
// the points, the pick set and the return codes. The part files go into a temporary folder kept
// per test, so a load reads what the same test wrote. A successful load adds the part's elements
// to the drawing and leaves them as the pick set, which is how the tests get hold of the loaded
// element.
class PartTest : public ViewTest {
protected:
    velmar_test::TempDir dir;
    std::string folder() const { return dir.path().string(); }
};

TEST_F(PartTest, SavedAndLoadedElsewhere) {
    // Saving with nothing picked is refused with 52, so the line is picked explicitly before the
    // real saves.
    EXPECT_EQ(drawing_part_save(f.drawing, folder().c_str(), "part.klv", 10, 20, 0), 52);
    pick_clear(f.drawing);
    pick_add_list(f.drawing, list_of({f.line}), 0);
    // Marked as unchanged first, so that a save which altered the source would show up in the
    // check after the loop.
    f.drawing->unchanged = 1;
    for (int format : {0, 1, 2}) {
        const std::string name = "part" + std::to_string(format) + ".klv";
        ASSERT_EQ(drawing_part_save(f.drawing, folder().c_str(), name.c_str(), 10, 20, format), 0);
    }
    // The source is unchanged.
    EXPECT_EQ(f.drawing->unchanged, 1);
    EXPECT_EQ(elements_of(f.drawing->pick_set), (std::vector<kv_element*>{f.line}));
    EXPECT_EQ(f.drawing->snap.count, 0);
    EXPECT_EQ(points_of(f.line)[0].x, 10);

    for (int format : {0, 1, 2}) {
        const std::string name = "part" + std::to_string(format) + ".klv";
        // Counted anew in each round, because every successful load leaves one more element in the
        // drawing.
        const std::size_t before = list_length(f.drawing->elements);
        // The part was saved with reference point (10, 20) and is loaded at (110, 20), so it
        // shifts by (100, 0): the start goes from (10, 10) to (110, 10).
        ASSERT_EQ(drawing_part_load(f.drawing, folder().c_str(), name.c_str(), 110, 20), 0);
        EXPECT_EQ(list_length(f.drawing->elements), before + 1);
        ASSERT_EQ(list_length(f.drawing->pick_set), 1u);
        kv_element* loaded = reinterpret_cast<kv_element*>(list_value(f.drawing->pick_set));
        EXPECT_NE(loaded, f.line);
        const auto p = points_of(loaded);
        ASSERT_EQ(p.size(), 2u);
        EXPECT_DOUBLE_EQ(p[0].x, 110);
        EXPECT_DOUBLE_EQ(p[0].y, 10);
        EXPECT_DOUBLE_EQ(p[1].x, 140);
    }
    EXPECT_EQ(points_of(f.line)[0].x, 10);
}

// A file written by drawing_write has no reference point from a part save, so the centre of the
// elements goes to the target. The box from (0, 0) to (10, 10) has its centre at (5, 5); loading
// at (50, 50) shifts it by 45, giving 45 and 55.
TEST_F(PartTest, WithoutSnapPointsCentredAndNotChangeableMovesAlong) {
    kv_drawing* source = drawing_new();
    kv_element* e = view_test::line({0, 0}, {10, 10});
    elem_set_changeable(e, 0);
    source->elements = list_of({e});
    ASSERT_EQ(drawing_write(source, folder().c_str(), "plain.klv", 0), 0);
    drawing_free(source);

    ASSERT_EQ(drawing_part_load(f.drawing, folder().c_str(), "plain.klv", 50, 50), 0);
    kv_element* loaded = reinterpret_cast<kv_element*>(list_value(f.drawing->pick_set));
    EXPECT_EQ(elem_get_changeable(loaded), KV_STATE_NOT_CHANGEABLE);
    const auto p = points_of(loaded);
    EXPECT_DOUBLE_EQ(p[0].x, 45);
    EXPECT_DOUBLE_EQ(p[0].y, 45);
    EXPECT_DOUBLE_EQ(p[1].x, 55);
}

TEST_F(PartTest, RefusalsChangeNothing) {
    kv_drawing* empty = drawing_new();
    ASSERT_EQ(drawing_write(empty, folder().c_str(), "empty.klv", 1), 0);
    drawing_free(empty);
    // Holds the element pointers in order, so a replaced or reordered element would fail the
    // comparison as well as an added one.
    const auto before = elements_of(f.drawing->elements);
    EXPECT_EQ(drawing_part_load(f.drawing, folder().c_str(), "missing.klv", 0, 0), 2);
    EXPECT_EQ(drawing_part_load(f.drawing, folder().c_str(), "empty.klv", 0, 0), 52);
    EXPECT_EQ(elements_of(f.drawing->elements), before);
    EXPECT_EQ(drawing_part_load(nullptr, folder().c_str(), "empty.klv", 0, 0), 1);
    EXPECT_EQ(drawing_part_save(nullptr, folder().c_str(), "x.klv", 0, 0, 0), 1);
}

} // namespace
