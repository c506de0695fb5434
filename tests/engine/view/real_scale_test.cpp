// Scales under the selection machinery on the built-in columns: the hit search near the axis and
// on a label, pick points of the straight and the arc form, the text attribute over a scale.
#include "../types/scale_support.h"

#include "engine/core/drawing.h"
#include "engine/core/engine_globals.h"
#include "engine/view/pick.h"
#include "engine/view/pick_hit.h"
#include "engine/view/pick_points.h"
#include "engine/view/pick_props.h"
#include "engine/view/util_attr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace scale_test;

class RealScales : public ::testing::Test {
protected:
    void SetUp() override {
        engine_globals_reset();
        ASSERT_EQ(engine_globals_init(), 0);
        drawing = drawing_new();
        // A straight scale along x from (0, 0) to (100, 0), ticks and labels above (h = 10, the
        // labels 25 above the axis), and an arc scale about (200, 0) from (240, 0) to (200, 40).
        scale_spec s;
        s.side = 1;
        s.text_size = 100;
        s.title = "Titel";
        straight = make_scale(s).release();
        scale_spec a;
        a.type = 1;
        a.p0 = {200, 0};
        a.p1 = {240, 0};
        a.p2 = {200, 40};
        arc = make_scale(a).release();
        const kv_attribs t = attribs_with({{KV_TEXT_SIZE, 10}});
        const double place[6] = {0, -50, 0, 1, 11, 0};
        ASSERT_EQ(elem_new(&text, KV_TEXT, 1, 0, 0, 3, 3, place, "abc", &t), 1);
        for (kv_element* e : {straight, arc, text})
            drawing->elements = list_append(
                drawing->elements, list_push(nullptr, reinterpret_cast<std::uintptr_t>(e)));
    }
    void TearDown() override {
        drawing_free(drawing);
        engine_globals_reset();
    }
    void pick(std::initializer_list<kv_element*> elements) {
        pick_clear(drawing);
        kv_list list = nullptr;
        for (kv_element* e : elements)
            list = list_append(list, list_push(nullptr, reinterpret_cast<std::uintptr_t>(e)));
        pick_add_list(drawing, list, 0);
    }
    kv_element* hit(kv_point p) {
        kv_element* found = nullptr;
        kv_hit_out out;
        out.element = &found;
        int in_pick_set = 0;
        int cursor = 0;
        return pick_hit_search(drawing, p, out, &in_pick_set, &cursor, 1, 0) == 0 ? found : nullptr;
    }

    kv_drawing* drawing = nullptr;
    kv_element* straight = nullptr;
    kv_element* arc = nullptr;
    kv_element* text = nullptr;
};

TEST_F(RealScales, HitsNearTheAxisOnly) {
    EXPECT_EQ(hit({50, 2}), straight);
    EXPECT_EQ(hit({50, 28}), nullptr) << "a label is not the scale";
    EXPECT_EQ(hit({200 + 40 * KV_SQRT_HALF, 40 * KV_SQRT_HALF + 1}), arc);
    EXPECT_EQ(hit({200, 0}), nullptr) << "the centre is not on the arc";
}

TEST_F(RealScales, PickPointsOfBothForms) {
    pick({straight, arc});
    EXPECT_EQ(pick_point(drawing, 100, 0, 0), 0) << "the axis end";
    EXPECT_EQ(pick_point(drawing, 200, 40, 0), 0) << "the arc's end point";
    EXPECT_EQ(pick_point(drawing, 200, 0, 0), 0) << "the arc's centre";
    // The straight form's third point is the step between ticks, no place in the drawing.
    const kv_point step = record(straight).p[2];
    EXPECT_EQ(pick_point(drawing, step.x, step.y + 100, 0), 52);
}

TEST_F(RealScales, TextAttributeOverAScale) {
    pick({straight});
    drawing->unchanged = 1;
    char value[] = "neu";
    EXPECT_EQ(util_attr_set(drawing, 38, nullptr, 0, value, 0), 0);
    EXPECT_EQ(counted_text_view(record(straight).title), "Titel");
    EXPECT_EQ(drawing->unchanged, 0);
    char out[64] = "x";
    int count = sizeof out;
    EXPECT_EQ(util_attr_get(drawing, 38, nullptr, &count, out, 0), 0);
    EXPECT_EQ(count, 0);

    pick({text, straight});
    count = sizeof out;
    EXPECT_EQ(util_attr_get(drawing, 38, nullptr, &count, out, 0), 51);
}

// A scale's data is ten points whatever its type, and its title: the caller's buffers must hold
// both, or nothing is copied.
TEST_F(RealScales, InquiryCopiesOnlyIntoRoomEnough) {
    int type = 0;
    int count = -1;
    int second = 0;
    std::uint32_t id = 0;
    std::uint32_t mask = 0;
    std::vector<char> text(512, 'x');
    kv_data_room needed{};
    pick({straight});
    auto inquire = [&](std::vector<kv_point>& points) {
        second = 0;
        return pick_inquire_element(drawing, &type, &id, &mask, &count, &second, points.data(),
                                    static_cast<int>(points.size()), text.data(), &needed);
    };
    std::vector<kv_point> four(4, kv_point{-7, -7});
    EXPECT_EQ(inquire(four), 0);
    EXPECT_EQ(count, 0) << "the scale type";
    EXPECT_EQ(second, 5);
    EXPECT_EQ(needed.points, 10);
    EXPECT_EQ(needed.bytes, 6);
    EXPECT_EQ(four[0].x, -7);
    EXPECT_EQ(text[0], '\0');
    std::vector<kv_point> ten(10);
    EXPECT_EQ(inquire(ten), 1);
    EXPECT_STREQ(text.data(), "Titel");
    EXPECT_EQ(ten[1].x, 100.0);
    EXPECT_EQ(ten[8].x, 100.0) << "the last value";

    // A title of 600 bytes does not fit the 512-byte buffer.
    scale_spec s;
    s.title = std::string(600, 't');
    kv_element* long_title = make_scale(s).release();
    drawing->elements = list_append(
        drawing->elements, list_push(nullptr, reinterpret_cast<std::uintptr_t>(long_title)));
    pick({long_title});
    EXPECT_EQ(inquire(ten), 0);
    EXPECT_EQ(second, 600);
    EXPECT_EQ(needed.bytes, 601);
    EXPECT_EQ(text[0], '\0');
}

} // namespace
