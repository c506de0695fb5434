// Tests of writing a level as a drawing file of its own, with a level column that keeps the
// reference points it was made with.
#include "engine/view/pick_select.h"

#include "element_points.h"
#include "view_test_support.h"

#include "engine/core/klv_file.h"
#include "engine/view/drawing_part.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using namespace view_test;

// The reference points of the levels made through the column below, by part.
std::map<const void*, std::vector<kv_point>>& references() {
    // Keyed by the address of the primitive. ref_new fills an entry, ref_get reads it and ref_free
    // removes it, so an entry lives as long as its primitive.
    static std::map<const void*, std::vector<kv_point>> table;
    return table;
}

// Lets box_new build the primitive, then files a copy of the points under the address box_new left
// in *out; the order matters, as there is no key before that call. With null data the entry is an
// empty vector, whatever first says.
void ref_new(void** out, void* a, std::uint16_t first, std::uint16_t second, const void* data,
             const void* name) {
    box_new(out, a, first, second, data, name);
    const auto* p = static_cast<const kv_point*>(data);
    references()[*out] =
        p != nullptr ? std::vector<kv_point>(p, p + first) : std::vector<kv_point>{};
}
// Each output is optional, so a caller can ask for the count with a null buffer and then pass one
// with room for that many points. An address without an entry reports 0 points.
void ref_get(const void* p, std::uint16_t* first, std::uint16_t* second, void* buffer, void*) {
    const auto found = references().find(p);
    const std::vector<kv_point> none;
    const std::vector<kv_point>& points = found != references().end() ? found->second : none;
    if (first != nullptr)
        *first = static_cast<std::uint16_t>(points.size());
    if (second != nullptr)
        *second = 0;
    if (buffer != nullptr)
        std::copy(points.begin(), points.end(), static_cast<kv_point*>(buffer));
}
void ref_free(void* p) {
    // Erased first, while p still names a live primitive.
    references().erase(p);
    box_free(p);
}

// Starts from a copy of the box entries and replaces three of them, so the other operations remain
// those of the box.
constexpr kv_prim_entries ref_entries = [] {
    kv_prim_entries e = box_entries;
    e.prim_new = &ref_new;
    e.prim_get = &ref_get;
    e.prim_free = &ref_free;
    return e;
}();
constexpr kv_prim_column ref_prim_column =
    prim_column_build(KV_SYMBOL, ref_entries, kv_fill::pending);

class SaveLevelTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // The table stores a pointer to the column, hence its static lifetime. From here on,
        // levels created in these tests pass through ref_new.
        tables.tables().prim[KV_SYMBOL] = &ref_prim_column;
    }
    velmar_test::TempDir dir;
};

TEST_F(SaveLevelTest, ReadBackAsAPart) {
    pick_clear(f.drawing);
    pick_add_list(f.drawing, list_of({f.line, f.rectangle}), 0);
    const kv_point refs[2] = {{40, 10}, {1, 2}};
    const kv_attribs a = attribs();
    ASSERT_EQ(pick_create_level(f.drawing, 1, 0, 3, 2, refs, &a), 0);
    kv_element* level = reinterpret_cast<kv_element*>(list_value(f.drawing->pick_set));
    // The mask set on the level comes back below as the symbol code in the head of the file.
    elem_set_mask(level, 0x1234);
    const std::string folder = dir.path().string();
    ASSERT_EQ(pick_save_level(f.drawing, folder.c_str(), "level.klv", 1), 0);
    // The level is intact.
    EXPECT_EQ(elements_of(contents(level)), (std::vector<kv_element*>{f.line, f.rectangle}));

    kv_drawing* back = drawing_new();
    ASSERT_EQ(drawing_read(back, folder.c_str(), "level.klv"), 1);
    EXPECT_EQ(list_length(back->elements), 2u);
    // The level's two reference points have become the snap points of the drawing, in the same
    // order.
    ASSERT_EQ(back->snap.count, 2);
    EXPECT_EQ(back->snap.points[0].x, 40);
    EXPECT_EQ(back->snap.points[1].y, 2);
    EXPECT_EQ(back->head.symbol_code, 0x1234);
    drawing_free(back);

    // Loaded as a part: its first reference point lands on the target.
    ASSERT_EQ(drawing_part_load(f.drawing, folder.c_str(), "level.klv", 140, 10), 0);
    const auto p = points_of(reinterpret_cast<kv_element*>(list_value(f.drawing->pick_set)));
    // The reference point (40, 10) moves to (140, 10), a shift of 100 in x and 0 in y, which takes
    // the line's start from (10, 10) to (110, 10).
    EXPECT_DOUBLE_EQ(p[0].x, 110);
    EXPECT_DOUBLE_EQ(p[0].y, 10);
}

TEST_F(SaveLevelTest, MoreReferencePointsThanSnapPointsWriteNothing) {
    pick_clear(f.drawing);
    pick_add_list(f.drawing, list_of({f.line}), 0);
    std::vector<kv_point> refs(256, kv_point{1, 1});
    const kv_attribs a = attribs();
    // Creating the level succeeds with 256 points, so the refusal below comes from saving.
    ASSERT_EQ(pick_create_level(f.drawing, 1, 0, 3, 256, refs.data(), &a), 0);
    const std::string folder = dir.path().string();
    EXPECT_EQ(pick_save_level(f.drawing, folder.c_str(), "big.klv", 0), 10);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "big.klv"));
}

} // namespace
