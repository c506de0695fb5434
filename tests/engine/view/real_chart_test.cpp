// Charts and curves elements under the selection machinery on the built-in columns: the element
// data copied only into buffers with room enough, a picked chart giving no diagram data.
#include "../types/chart_support.h"

#include "engine/core/drawing.h"
#include "engine/view/pick.h"
#include "engine/view/pick_props.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace chart_test;

class RealCharts : public ::testing::Test {
protected:
    void SetUp() override {
        engine_globals_reset();
        ASSERT_EQ(engine_globals_init(), 0);
        drawing = drawing_new();
    }
    void TearDown() override {
        drawing_free(drawing);
        engine_globals_reset();
    }
    void pick(kv_element* e) {
        drawing->elements =
            list_append(drawing->elements, list_push(nullptr, reinterpret_cast<std::uintptr_t>(e)));
        pick_clear(drawing);
        pick_add_list(drawing, list_push(nullptr, reinterpret_cast<std::uintptr_t>(e)), 0);
    }
    // Inquires into a buffer of n points (filled with -7) and 512 characters.
    int inquire(int n) {
        points.assign(static_cast<std::size_t>(n), kv_point{-7, -7});
        text.assign(512, 'x');
        second = 0;
        return pick_inquire_element(drawing, &type, &id, &mask, &count, &second, points.data(), n,
                                    text.data(), &needed);
    }

    kv_drawing* drawing = nullptr;
    velmar_test::TempDir dir_;
    velmar_test::CurrentDir in_dir_{dir_.path()};
    int type = 0;
    int count = -1;
    int second = 0;
    std::uint32_t id = 0;
    std::uint32_t mask = 0;
    std::vector<kv_point> points;
    std::vector<char> text;
    kv_data_room needed{};
};

TEST_F(RealCharts, InquiryCopiesOnlyIntoRoomEnough) {
    // A chart's data: ten doubles (five points) and its name.
    chart_spec s;
    s.kind = 1;
    const std::string name = "inquired";
    kv_element* chart = make_chart(name, s).release();
    ASSERT_NE(chart, nullptr);
    pick(chart);
    EXPECT_EQ(inquire(4), 0);
    EXPECT_EQ(count, 3) << "the kind its configuration gave";
    EXPECT_EQ(needed.points, 5);
    EXPECT_EQ(needed.bytes, static_cast<int>(name.size()) + 1);
    EXPECT_EQ(points[3].x, -7);
    EXPECT_EQ(text[0], '\0');
    EXPECT_EQ(inquire(5), 1);
    EXPECT_EQ(type, KV_GRAF);
    EXPECT_EQ(points[0].x, 0.0);
    EXPECT_EQ(points[0].y, 100.0);
    EXPECT_EQ(points[2].x, 2.0) << "curves";
    EXPECT_EQ(points[2].y, 10.0) << "points";
    EXPECT_STREQ(text.data(), name.c_str());

    // No diagram: no data through the chart.
    double values[4] = {1, 2, 3, 4};
    int got = -1;
    EXPECT_EQ(pick_update_data(drawing, 0, 2, values, nullptr), 0);
    EXPECT_EQ(pick_get_data(drawing, 0, 4, &got, values, 0), 0);
    EXPECT_EQ(got, 0);

    // A curves element of 3 items: ten doubles and twelve per item (23 points).
    curves_spec c;
    c.curves = 2;
    c.file = "curves.dat";
    kv_element* curves = make_curves(c).release();
    ASSERT_NE(curves, nullptr);
    pick(curves);
    EXPECT_EQ(inquire(22), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(needed.points, 23);
    EXPECT_EQ(points[21].x, -7);
    EXPECT_EQ(inquire(23), 1);
    EXPECT_EQ(points[22].y, 0.0) << "item 2's min value";
    EXPECT_EQ(points[5].x, 128.0) << "item 0's kind";
    EXPECT_STREQ(text.data(), "curves.dat");
}

TEST_F(RealCharts, InquiryOfAChartWithoutNameBytes) {
    // A chart whose name holds no bytes at all answers the empty text.
    kv_element* chart = make_chart("unnamed").release();
    ASSERT_NE(chart, nullptr);
    static_cast<kv_graf_prim*>(chart->prim)->name.clear();
    pick(chart);
    EXPECT_EQ(inquire(5), 1);
    EXPECT_EQ(type, KV_GRAF);
    EXPECT_EQ(needed.bytes, 1);
    EXPECT_STREQ(text.data(), "");
}

} // namespace
