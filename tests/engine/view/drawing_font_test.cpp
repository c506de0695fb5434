// Tests of laying a vector font out as character cells.
#include "engine/view/drawing_font.h"

#include "element_points.h"
#include "view_test_support.h"

#include "engine/core/element_types.h"
#include "engine/core/engine_globals.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using namespace view_test;

class FontTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        drawing_free(f.drawing);
        f.drawing = drawing_new();
        ASSERT_EQ(drawing_attach_view(f.drawing, view), 1);
    }
};

TEST_F(FontTest, CellsLaidOutUpToCode255) {
    const std::string dir = velmar_test::fixture("view").string();
    ASSERT_EQ(drawing_font_load(f.drawing, dir.c_str(), "cells.txt"), 0);
    EXPECT_EQ(f.drawing->pick_set, nullptr);
    EXPECT_EQ(f.drawing->head.bounds.xmax, 2970);
    EXPECT_EQ(f.drawing->head.bounds.ymax, 2100);
    std::map<std::uint32_t, kv_element*> frames;
    std::vector<kv_element*> strokes;
    kv_element* after19 = nullptr;
    kv_element* previous = nullptr;
    for (kv_element* e : elements_of(f.drawing->elements)) {
        if (elem_get_pickable(e) == KV_STATE_NOT_PICKABLE) {
            frames[elem_get_id(e)] = e;
        } else {
            strokes.push_back(e);
            EXPECT_EQ(elem_get_type(e), KV_POLYGON);
            if (previous != nullptr && elem_get_id(previous) == 19 && after19 == nullptr)
                after19 = e;
        }
        previous = e;
    }
    ASSERT_EQ(frames.size(), 256u);
    EXPECT_EQ(frames.rbegin()->first, 255u);
    // Code 19 starts the second row at (50, 1800).
    const auto frame = points_of(frames[19]);
    ASSERT_EQ(frame.size(), 5u);
    EXPECT_EQ(frame[0].x, 20);
    EXPECT_EQ(frame[0].y, 1800);
    EXPECT_EQ(frame[4].x, 50);
    EXPECT_EQ(frame[4].y, 1770);
    EXPECT_EQ(elem_get_type(frames[19]), KV_POLYLINE);
    ASSERT_NE(after19, nullptr);
    EXPECT_GE(strokes.size(), 3u);
    bool found = false;
    for (kv_element* s : strokes) {
        const auto p = points_of(s);
        if (p.size() == 3 && p[0].x == 50 && p[0].y == 1810 && p[2].x == 70 && p[2].y == 1830)
            found = true;
    }
    EXPECT_TRUE(found);
}

TEST_F(FontTest, UnreadableFontIsReported) {
    velmar_test::TempDir dir;
    EXPECT_EQ(drawing_font_load(f.drawing, dir.path().string().c_str(), "none.txt"), 21);
    EXPECT_EQ(engine_globals().error.code, 7);
    EXPECT_EQ(f.drawing->elements, nullptr);
    EXPECT_EQ(drawing_font_load(nullptr, "", "none.txt"), 1);
}

} // namespace
