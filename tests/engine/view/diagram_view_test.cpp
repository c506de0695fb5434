// Diagrams on a headless view with the built-in container types: a trend fed through the append
// kind grows, paints its new segment, scrolls and fills; values stored without painting; the
// data operations of the picked element on real diagrams; gantt bars and labels painted.
#include "view_test_support.h"

#include "../types/diagram_support.h"

#include "engine/core/dyna.h"
#include "engine/types/diagram.h"
#include "engine/types/type_columns.h"
#include "engine/types/type_room.h"
#include "engine/view/pick_dyna.h"
#include "engine/view/pick_props.h"

#include <vector>

namespace {

using namespace view_test;
using diagram_test::entry_record;
using diagram_test::gantt_block;
using diagram_test::trend_block;

class DiagramView : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // The fixture's levels belong to the test columns: they go before the built-in
        // containers come back.
        elem_list_free(f.drawing->elements);
        f.drawing->elements = nullptr;
        tables.tables().attr[KV_SYMBOL] = &kv_symbol_attr_column;
        tables.tables().prim[KV_SYMBOL] = &kv_symbol_prim_column;
        tables.tables().attr[KV_PICTURE] = &kv_picture_attr_column;
        tables.tables().prim[KV_PICTURE] = &kv_picture_prim_column;
    }
    // A trend over (10, 10)-(90, 90) with two planes of black lines (colour 1), its curves made,
    // an append-kind record, in the drawing and picked alone.
    kv_element* fed_trend(int capacity, int dirs) {
        kv_element* e = diagram_test::diagram_new(trend_block({10, 10, 90, 90}, 2, capacity, dirs),
                                                  "", entry_record(2, 0, 1));
        EXPECT_NE(e, nullptr);
        f.drawing->elements = list_append(f.drawing->elements, list_of({e}));
        EXPECT_EQ(elem_dyna_add(e, KV_DYNA_APPEND, 0, nullptr), 1);
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(elem_diagram_update_data(e, view, j, 0, nullptr, nullptr), 0);
        pick({e});
        redraw();
        return e;
    }
    int feed(double value, int plane = 0) { return pick_dyna_update(f.drawing, &value, 1, plane); }
    std::vector<double> plane_values(kv_element* e, int plane) {
        return diagram_test::trend_values(e, plane);
    }
};

TEST_F(DiagramView, AFedTrendGrowsPaintsItsNewSegmentScrollsAndFills) {
    // Capacity 5 over 80 units: points at x 10, 30, 50, 70, 90.
    kv_element* e = fed_trend(5, 1);
    EXPECT_EQ(feed(20), 0);
    EXPECT_EQ(feed(20), 0);
    EXPECT_EQ(at({20, 20}), black);
    EXPECT_EQ(at({40, 20}), white); // not yet reached
    EXPECT_EQ(feed(20), 0);
    EXPECT_EQ(at({40, 20}), black);
    EXPECT_EQ(feed(20), 0);
    EXPECT_EQ(feed(20), 0);
    EXPECT_EQ(at({85, 20}), black);
    EXPECT_EQ(plane_values(e, 0).size(), 15U);
    // Past the right edge: the window moves by 20, the first point goes, the new one comes in at
    // the right edge; the diagram is painted anew without the old line's end.
    EXPECT_EQ(feed(80), 24);
    EXPECT_EQ(plane_values(e, 0).size(), 15U);
    EXPECT_EQ(plane_values(e, 0)[13], 80.0);
    EXPECT_EQ(at({85, 20}), white);
    EXPECT_EQ(at({60, 20}), black);
    EXPECT_EQ(at({80, 50}), black); // on the rising segment from (70, 20) to (90, 80)

    // Word 1 feeds plane 1.
    EXPECT_EQ(feed(50, 1), 0);
    EXPECT_EQ(plane_values(e, 1), (std::vector<double>{30, 50, 0})); // its window moved too
}

TEST_F(DiagramView, WithoutScrollBitsATrendFillsUp) {
    kv_element* e = fed_trend(3, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(feed(40), 0);
    EXPECT_EQ(feed(40), 23);
    EXPECT_EQ(plane_values(e, 0).size(), 9U);
}

TEST_F(DiagramView, SetValueStoresWithoutPainting) {
    kv_element* e = fed_trend(5, 1);
    double value = 30;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pick_dyna_set_value(f.drawing, &value, 1, 0), 0);
    EXPECT_EQ(at({20, 30}), white);
    EXPECT_EQ(plane_values(e, 0), (std::vector<double>{10, 30, 0, 30, 30, 0, 50, 30, 0}));
    // A full redraw shows what was stored; a scroll only projects again.
    redraw();
    EXPECT_EQ(at({20, 30}), black);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pick_dyna_set_value(f.drawing, &value, 1, 0), i < 2 ? 0 : 24);
    redraw();
    EXPECT_EQ(at({85, 30}), black);
}

TEST_F(DiagramView, AppendHandsTheValueToAGrowingElement) {
    // A diagram takes the value as a point; a line with the append kind is only redrawn.
    kv_element* growing = fed_trend(2, 0);
    kv_element* plain = make(KV_LINE, {{10, 95}, {30, 95}});
    f.drawing->elements = list_append(f.drawing->elements, list_of({plain}));
    ASSERT_EQ(elem_dyna_add(plain, KV_DYNA_APPEND, 0, nullptr), 1);
    double value = 3.5;
    EXPECT_EQ(elem_dyna_set_value(growing, &value, 1, 0, 0), KV_DYNA_GREW);
    EXPECT_EQ(elem_dyna_set_value(plain, &value, 1, 0, 0), KV_DYNA_CHANGED);
    kv_list list = list_of({growing, plain});
    EXPECT_EQ(dyna_update_list(f.drawing, list, &value, 1, 0), 0);
    EXPECT_EQ(dyna_update_list(f.drawing, list, &value, 1, 0), 0);
    EXPECT_EQ(dyna_update_list(f.drawing, list, &value, 1, 0), 23);
    list_free(list);
    EXPECT_EQ(plane_values(growing, 0), (std::vector<double>{10, 3.5, 0, 90, 3.5, 0}));
    EXPECT_EQ(at({20, 95}), black);
}

TEST_F(DiagramView, DataOperationsOfThePickedDiagram) {
    kv_element* gantt = diagram_test::diagram_new(gantt_block({10, 10, 90, 50}, 1, 0, 100, 1, 2),
                                                  "", entry_record(1, 2));
    kv_element* trend = diagram_test::diagram_new(trend_block({10, 60, 90, 90}, 1, 4));
    ASSERT_NE(gantt, nullptr);
    ASSERT_NE(trend, nullptr);
    f.drawing->elements = list_append(f.drawing->elements, list_of({gantt, trend}));
    const double bars[] = {1, 0, 50, 1, 2, 50, 100, 1};
    const char* labels[] = {"A", ""};
    const double points[] = {0, 1, 0, 5, 2, 0};
    double out[12] = {};
    int count = -1;

    EXPECT_EQ(pick_update_data(f.drawing, 0, 2, bars, labels), 52);
    pick({gantt});
    EXPECT_EQ(pick_update_data(f.drawing, 0, 2, bars, labels), 0);
    EXPECT_EQ(pick_get_data(f.drawing, 0, 4, &count, out, 0), 0);
    EXPECT_EQ(count, 0);
    redraw();
    // Row 1 from x 10 to 50, row 2 from 50 to 90, red bars.
    EXPECT_EQ(at({15, 40}), red);
    EXPECT_EQ(at({85, 20}), red);
    EXPECT_EQ(at({85, 40}), white);
    kv_element* plane = diagram_test::plane_of(gantt, 0);
    const std::vector<kv_element*> shown = diagram_test::contents_of(plane);
    ASSERT_EQ(shown.size(), 2U);
    kv_rect first{};
    elem_bounds(shown[0], view, &first);
    EXPECT_EQ(first.xmin, 50.0);                               // row 2 first
    EXPECT_EQ(diagram_test::contents_of(shown[0]).size(), 1U); // without label
    EXPECT_EQ(diagram_test::contents_of(shown[1]).size(), 2U);

    pick({trend});
    EXPECT_EQ(pick_update_data(f.drawing, 0, 2, points, nullptr), 0);
    EXPECT_EQ(pick_get_data(f.drawing, 0, 4, &count, out, 0), 0);
    EXPECT_EQ(std::vector<double>(out, out + 3 * count), (std::vector<double>{0, 1, 0, 5, 2, 0}));
    // Room for one point: one point.
    EXPECT_EQ(pick_get_data(f.drawing, 0, 1, &count, out, 0), 0);
    EXPECT_EQ(count, 1);
}

TEST_F(DiagramView, InquiringAPickedDiagramNeedsRoomForSevenPoints) {
    kv_element* e =
        diagram_test::diagram_new(trend_block({10, 10, 90, 90}, 1, 8), "trend data.dat");
    ASSERT_NE(e, nullptr);
    f.drawing->elements = list_append(f.drawing->elements, list_of({e}));
    pick({e});
    int type = -1;
    int count = 0;
    int second = 0;
    kv_data_room needed{};
    std::vector<kv_point> points(7, kv_point{-1, -1});
    char text[KV_DATA_TEXT_ROOM] = {};
    // Six points are too few: nothing is copied.
    EXPECT_EQ(pick_inquire_element(f.drawing, &type, nullptr, nullptr, &count, &second,
                                   points.data(), 6, text, &needed),
              0);
    EXPECT_EQ(needed.points, 7);
    EXPECT_EQ(points[0].x, -1.0);
    EXPECT_EQ(pick_inquire_element(f.drawing, &type, nullptr, nullptr, &count, &second,
                                   points.data(), 7, text, &needed),
              1);
    EXPECT_EQ(type, KV_DIAGRAM);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(std::string(text), "trend data.dat");
    EXPECT_EQ(points[5].y, 8.0); // parameter 11: the capacity
}

TEST_F(DiagramView, BackBufferAndClipping) {
    // A gantt diagram through its back buffer with a filled background: entry 1 (red) styles
    // the bars, the last entry (blue) fills the background.
    kv_attribs a = entry_record(2, 2);
    kv_element* gantt = diagram_test::diagram_new(
        gantt_block({10, 10, 90, 50}, 1, 0, 100, 1, 1, KV_DIAGRAM_BACK_BUFFER | KV_DIAGRAM_FILLED),
        "", a);
    ASSERT_NE(gantt, nullptr);
    a.bytes[25] = 1;
    a.bytes[KV_FILL_COLOR] = 4;
    elem_attr_set(gantt, &a);
    // A trend whose second point lies far outside its box: the line is cut at the box.
    kv_element* trend =
        diagram_test::diagram_new(trend_block({10, 60, 50, 90}, 1, 2), "", entry_record(1, 0, 1));
    ASSERT_NE(trend, nullptr);
    f.drawing->elements = list_append(f.drawing->elements, list_of({gantt, trend}));
    const double bar[] = {1, 0, 50, 1};
    const char* label[] = {""};
    ASSERT_EQ(elem_diagram_update_data(gantt, view, 0, 1, bar, label), 0);
    const double points[] = {10, 75, 0, 90, 75, 0};
    ASSERT_EQ(elem_diagram_update_data(trend, view, 0, 2, points, nullptr), 0);
    elem_list_update(f.drawing->elements, view);
    redraw();
    EXPECT_EQ(at({30, 30}), red);
    EXPECT_EQ(at({70, 30}), blue);
    EXPECT_EQ(at({30, 75}), black);
    EXPECT_EQ(at({70, 75}), white);
}

} // namespace
